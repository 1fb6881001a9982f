// Every page of every function of the demo cabs: opened, taken over
// unchanged, one value changed; the saved file differs from the demo file in
// that value only.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <filesystem>
#include <sstream>

#include "MeldungsMitschnitt.h"
#include "DemoKopie.h"
#include "TempDir.h"
#include "cab/ui/FstEditorForm.h"
#include "cab/ui/FstEditorSeiten.h"
#include "input_sound/sound/ui/SoundBearbeitenFrame.h"
#include "foundation/RovuVerzeichnisse.h"
#include "ui/EditorTestHilfen.h"

namespace {

std::vector<std::string> Zeilen(const std::string& text) {
  std::vector<std::string> z;
  std::istringstream s(text);
  for (std::string zeile; std::getline(s, zeile);) z.push_back(zeile);
  return z;
}

// The edit of a field: a line edit of that name or the edit of an editable choice.
QLineEdit* Eingabe(QWidget& seiten, const QString& feld) {
  for (QLineEdit* l : seiten.findChildren<QLineEdit*>(feld)) return l;
  for (QComboBox* c : seiten.findChildren<QComboBox*>(feld)) {
    if (c->isEditable()) return c->lineEdit();
  }
  return nullptr;
}

struct TFall {
  const char* datei;
  const char* knoten;    // tree caption of the function changed; empty: none
  const char* feld;      // its field
  const char* wert;
  const char* erwartet;  // the attribute as the saved file holds it
};

class DemoFstEditor : public ::testing::TestWithParam<TFall> {
 protected:
  DemoFstEditor() { QtAnwendung(); }

  testsupport::DemoKopie demo_{"Fahrzeuge", "Sound"};
};

TEST_P(DemoFstEditor, EveryPageTakesOverUnchangedAndOneChangedValueIsAllThatDiffers) {
  const TFall fall = GetParam();
  testsupport::MeldungsMitschnitt meldungen;
  TFormFstEditor editor;
  const std::string name = std::string("Fahrzeuge\\Demo\\") + fall.datei;
  ASSERT_TRUE(editor.Laden(name));
  editor.show();
  // The functions, then one branch of display elements per picture.
  ASSERT_GE(editor.Baum->topLevelItemCount(), 2);
  std::vector<QTreeWidgetItem*> knotenListe;
  for (int w = 0; w < editor.Baum->topLevelItemCount(); ++w) {
    QTreeWidgetItem* wurzel = editor.Baum->topLevelItem(w);
    ASSERT_GT(wurzel->childCount(), 0);
    for (int i = 0; i < wurzel->childCount(); ++i) knotenListe.push_back(wurzel->child(i));
  }
  int seiten = 0;
  bool gefunden = !*fall.knoten;
  for (QTreeWidgetItem* knoten : knotenListe) {
    editor.Baum->setCurrentItem(knoten);
    ASSERT_GT(editor.Seiten->count(), 0) << knoten->text(0).toStdString();
    for (int s = 0; s < editor.Seiten->count(); ++s) {
      editor.Seiten->setCurrentIndex(s);
      QApplication::processEvents();
      ++seiten;
    }
    const bool diese = !gefunden && knoten->text(0) == QString::fromUtf8(fall.knoten);
    if (diese) {
      gefunden = true;
      QLineEdit* e = Eingabe(*editor.Seiten, QString::fromUtf8(fall.feld));
      ASSERT_NE(e, nullptr) << fall.feld;
      editortest::Tippen(e, QString::fromUtf8(fall.wert));
    }
    for (TKomponentenFrame* f : editor.EditorSeiten->Frames) Klick(f->ButtonUebernehmen);
    for (TFrameSoundBearbeiten* f : editor.EditorSeiten->SoundFrames) Klick(f->ButtonUebernehmen);
    // The take-over shows a new name on the function's node.
    if (diese && (std::string(fall.feld) == "Bezeichnung" || std::string(fall.feld) == "Name")) {
      EXPECT_EQ(knoten->text(0), QString::fromUtf8(fall.wert));
    }
  }
  EXPECT_GT(seiten, 0);
  EXPECT_TRUE(gefunden) << fall.knoten;
  ASSERT_TRUE(editor.Speichern());
  const auto neu = Zeilen(testsupport::readFile(demo_.path() / "Fahrzeuge/Demo" / fall.datei));
  const auto alt = Zeilen(testsupport::readFile(std::string(ROVU_DEMO) + "/Fahrzeuge/Demo/" + fall.datei));
  ASSERT_EQ(neu.size(), alt.size());
  int unterschiede = 0;
  for (size_t i = 0; i < alt.size(); ++i) {
    if (neu[i] == alt[i]) continue;
    ++unterschiede;
    EXPECT_NE(neu[i].find(fall.erwartet), std::string::npos) << alt[i] << "\n" << neu[i];
  }
  EXPECT_EQ(unterschiede, *fall.knoten ? 1 : 0);
  for (const auto& m : meldungen.Eintraege()) {
    if (m.schwere < 5) ADD_FAILURE() << int(m.schwere) << " " << m.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fuehrerstaende, DemoFstEditor,
    ::testing::Values(TFall{"Elektrolok.ftd", "", "", "", ""}, TFall{"Triebwagen.ftd", "", "", "", ""},
                      TFall{"Elektrolok.ftd", "Sander", "Bezeichnung", "Sandstreuer", "FktName=\"Sandstreuer\""},
                      TFall{"Triebwagen.ftd", "Sander", "Grafisches Schalter-Element", "Sand2",
                            "NameSchalter=\"Sand2\""},
                      TFall{"Elektrolok.ftd", "Zeit-Weg-Sifa", "Sifa-Melder", "Sifa2", "NameLM=\"Sifa2\""},
                      TFall{"Elektrolok.ftd", "Türsystem SST", "Türmelder links", "TL", "LMLi=\"TL\""},
                      TFall{"Triebwagen.ftd", "Türsystem ICE", "Seitenwahlschalter", "Tueren2",
                            "NameSchalter=\"Tueren2\""},
                      TFall{"Elektrolok.ftd", "Indusi I60", "Melder 1000Hz", "Hz1000", "LM1000Hz=\"Hz1000\""},
                      TFall{"Elektrolok.ftd", "Indusi I60", "Schalter Wachsam", "W2", "SchalterWachsam=\"W2\""},
                      TFall{"Triebwagen.ftd", "Textmelder", "Grafisches Melder-Element", "M2", "NameLM=\"M2\""},
                      TFall{"Triebwagen.ftd", "Elektronischer Schleuderschutz", "Schleuderschutz-Melder", "S2",
                            "NameLM=\"S2\""},
                      TFall{"Elektrolok.ftd", "Tacho", "Faktor", "3.5", "Faktor=\"3.5\""},
                      TFall{"Elektrolok.ftd", "Tacho", "Name", "Tachometer", "InstrName=\"Tachometer\""},
                      TFall{"Triebwagen.ftd", "Tacho", "Trägheit", "2", "Traegheit=\"2\""}),
    [](const auto& fall) {
      return std::string(fall.param.datei).substr(0, std::string(fall.param.datei).size() - 4) +
             (*fall.param.knoten ? "Geaendert" + std::to_string(fall.index) : "Unveraendert");
    });

}  // namespace

// Every page of every function of the demo cabs and of a cab with the
// computer-controlled PZB and the LZB: opened, taken over unchanged, one value
// changed; the saved file differs from the file read in that value only.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <ostream>

#include "MeldungsMitschnitt.h"
#include "DemoKopie.h"
#include "EditorSpeichern.h"
#include "FstEditorTestHilfen.h"
#include "TempDir.h"
#include "cab/ui/FstEditorForm.h"
#include "cab/ui/FstEditorSeiten.h"
#include "sound/ui/SoundBearbeitenFrame.h"
#include "foundation/RovuVerzeichnisse.h"
#include "ui/EditorTestHilfen.h"

namespace {

using fsteditortest::Eingabe;
using fsteditortest::Zeilen;

// One row drives a single edit: in the first tree node captioned knoten the field feld receives
// wert, and the line that then differs in the saved file must contain erwartet. "None" is an empty
// string, not a null pointer, since knoten and erwartet are dereferenced to test for it.
struct TFall {
  const char* datei;
  const char* knoten;    // tree caption of the function changed; empty: none
  const char* feld;      // its field
  const char* wert;
  const char* erwartet;  // the attribute as the saved file holds it; empty: the file is unchanged
  // Set only in the row that types "viel", where leaving the field with Return must bring up a
  // box. The row with 70000 leaves it false and checks just that the file stays as it was.
  bool abgelehnt = false;  // the field refuses the text in a box when it is left
};

void PrintTo(const TFall& f, std::ostream* os) {
  *os << f.datei << " / " << f.knoten << " / " << f.feld << " := " << f.wert;
}

// A cab of the test fixtures is edited in the demo copy's vehicle folder.
std::string Original(const char* datei) {
  // A fixture of this name wins over a file of the demo data. The test asks twice, for the source
  // of its working copy and for the text to compare with, so both calls must lead to the same
  // unedited file.
  const std::string fixture = std::string(ROVU_FIXTURES) + "/ftd/" + datei;
  return std::filesystem::exists(fixture) ? fixture : std::string(ROVU_DEMO) + "/Fahrzeuge/Demo/" + datei;
}

class DemoFstEditor : public ::testing::TestWithParam<TFall> {
 protected:
  DemoFstEditor() { QtAnwendung(); }

  testsupport::DemoKopie demo_{"Fahrzeuge", "Sound"};
};

TEST_P(DemoFstEditor, EveryPageTakesOverUnchangedAndOneChangedValueIsAllThatDiffers) {
  const TFall fall = GetParam();
  testsupport::MeldungsMitschnitt meldungen;
  TFormFstEditor editor;
  // Puts the file where the editor loads and saves it. A demo cab may already lie there, and
  // copy_file throws on an existing target without overwrite_existing.
  std::filesystem::copy_file(Original(fall.datei), demo_.path() / "Fahrzeuge/Demo" / fall.datei,
                             std::filesystem::copy_options::overwrite_existing);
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
  // A row without a knoten counts as found from the start, which keeps every node from being
  // edited and lets the check after the loop pass.
  bool gefunden = !*fall.knoten;
  for (QTreeWidgetItem* knoten : knotenListe) {
    editor.Baum->setCurrentItem(knoten);
    ASSERT_GT(editor.Seiten->count(), 0) << knoten->text(0).toStdString();
    for (int s = 0; s < editor.Seiten->count(); ++s) {
      editor.Seiten->setCurrentIndex(s);
      QApplication::processEvents();
      ++seiten;
    }
    // Captions need not be unique. Once gefunden is set, a later node with the same caption is
    // left alone, so a row changes one place in the file.
    const bool diese = !gefunden && knoten->text(0) == QString::fromUtf8(fall.knoten);
    if (diese) {
      gefunden = true;
      // A check box is clicked; any other field typed into.
      if (auto* haken = editor.Seiten->findChild<QCheckBox*>(QString::fromUtf8(fall.feld))) {
        Klick(haken);
      } else {
        QLineEdit* e = Eingabe(*editor.Seiten, QString::fromUtf8(fall.feld));
        ASSERT_NE(e, nullptr) << fall.feld;
        editortest::Tippen(e, QString::fromUtf8(fall.wert));
        if (fall.abgelehnt) {
          QString box;
          // The answer is set up before Return is pressed, because a modal box would keep keyClick
          // from returning until it is closed.
          testsupport::BoxBeantworten(QMessageBox::Ok, box);
          QTest::keyClick(e, Qt::Key_Return);
          EXPECT_TRUE(box.contains("keine")) << box.toStdString();
        }
      }
    }
    // Clicked for every node, edited or not, because taking over untouched pages must give back
    // the values that were read. Both lists are read again for the node now selected.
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
  const auto alt = Zeilen(testsupport::readFile(Original(fall.datei)));
  // Lines are paired by index, so an added or dropped line has to stop the test here; the lines
  // after it would be compared with the wrong partners.
  ASSERT_EQ(neu.size(), alt.size());
  int unterschiede = 0;
  for (size_t i = 0; i < alt.size(); ++i) {
    if (neu[i] == alt[i]) continue;
    ++unterschiede;
    // With an empty erwartet, find returns 0 and this passes for any line; the count below is then
    // what fails.
    EXPECT_NE(neu[i].find(fall.erwartet), std::string::npos) << alt[i] << "\n" << neu[i];
  }
  // An empty erwartet demands zero differing lines even where wert is filled, as with BRH 70000.
  // Otherwise exactly one line may differ, and a row can spell out a neighbouring attribute to
  // show it was kept: BRA="9" BRH="95" after BRH was changed.
  EXPECT_EQ(unterschiede, *fall.erwartet ? 1 : 0);
  for (const auto& m : meldungen.Eintraege()) {
    if (m.schwere < 5) ADD_FAILURE() << int(m.schwere) << " " << m.text;
  }
}

// GoogleTest needs names that are unique within a suite and free of dots. The four characters of
// ".ftd" are cut and underscores erased, so zugsicherung_editor.ftd at index 1 gives
// zugsicherungeditorGeaendert1. The unchanged case carries no index, so a suite can hold one such
// row per file.
std::string FallName(const ::testing::TestParamInfo<TFall>& fall) {
  std::string datei = fall.param.datei;
  datei = datei.substr(0, datei.size() - 4);
  std::erase(datei, '_');
  return datei + (*fall.param.knoten ? "Geaendert" + std::to_string(fall.index) : "Unveraendert");
}

// A row's position is part of its test name: the first "Sander" row has index 2 and becomes
// ElektrolokGeaendert2, so a row inserted above renames the changed cases below it.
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
    FallName);

// The computer-controlled PZB's and the LZB's pages. A BRH the file cannot
// hold, or one that is no number, leaves the file as it was.
INSTANTIATE_TEST_SUITE_P(
    Zugsicherung, DemoFstEditor,
    ::testing::Values(
        TFall{"zugsicherung_editor.ftd", "", "", "", ""},
        TFall{"zugsicherung_editor.ftd", "Indusi I60R", "Melder 500Hz", "H5", "LM500Hz=\"H5\""},
        TFall{"zugsicherung_editor.ftd", "Indusi I60R", "Melder Zugart U", "U2", "LMZugartU=\"U2\""},
        TFall{"zugsicherung_editor.ftd", "Indusi I60R", "Sprachausgabe benutzen", "", "Sprachausgabe=\"1\""},
        TFall{"zugsicherung_editor.ftd", "Indusi I60R", "Ersatzzugdaten BRH", "95", "BRA=\"9\" BRH=\"95\""},
        TFall{"zugsicherung_editor.ftd", "Indusi I60R", "Ersatzzugdaten BRA", "7", "BRA=\"7\" BRH=\"85\""},
        TFall{"zugsicherung_editor.ftd", "Indusi I60R", "Name", "PZB90", "FktName=\"PZB90\""},
        TFall{"zugsicherung_editor.ftd", "LZB80/I80", "Name", "LZB", "FktName=\"LZB\""},
        TFall{"zugsicherung_editor.ftd", "LZB80/I80", "Schalter Befehl", "B2", "SchalterBefehl=\"B2\""},
        TFall{"zugsicherung_editor.ftd", "LZB80/I80", "Melder Zugart O", "O2", "LMZugartO=\"O2\""},
        TFall{"zugsicherung_editor.ftd", "LZB80/I80", "Melder Prüfen", "P2", "LMLZBPruefen=\"P2\""},
        TFall{"zugsicherung_editor.ftd", "LZB80/I80", "Melder Ü", "U3", "LMLZBUe=\"U3\""},
        TFall{"zugsicherung_editor.ftd", "LZB80/I80", "LZB/AFB-Sollgeschw.", "A2", "InstrLZBAFBSollGeschw=\"A2\""},
        TFall{"zugsicherung_editor.ftd", "LZB80/I80", "Balken LZB-Zielweg", "W", "BalkenLZBZielweg=\"W\""},
        TFall{"zugsicherung_editor.ftd", "LZB80/I80", "Grunddaten VMZ", "200", "VMZ=\"200\" ZL=\"350\""},
        TFall{"zugsicherung_editor.ftd", "LZB80/I80", "Ersatzzugdaten ZL", "500", "VMZ=\"100\" ZL=\"500\""},
        TFall{"zugsicherung_editor.ftd", "LZB80/I80", "Melder Ende", "E2", "LMLZBEnde=\"E2\""},
        TFall{"zugsicherung_editor.ftd", "LZB80/I80", "Melder Befehl", "LB2", "LMBefehl=\"LB2\""},
        TFall{"zugsicherung_editor.ftd", "LZB80/I80", "Grunddaten BRH", "70000", ""},
        TFall{"zugsicherung_editor.ftd", "LZB80/I80", "Grunddaten BRH", "viel", "", true}),
    FallName);

}  // namespace

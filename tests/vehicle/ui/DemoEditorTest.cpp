// Every page of every demo vehicle: opened, taken over unchanged, one value
// changed; the saved file differs from the demo file in that value only.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <filesystem>
#include <sstream>

#include "EditorTestHilfen.h"
#include "MeldungsMitschnitt.h"
#include "DemoKopie.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "sound/ui/SoundBearbeitenFrame.h"
#include "vehicle/ui/AntriebDiagramm.h"
#include "vehicle/ui/FahrzeugEditorForm.h"
#include "vehicle/ui/KomponentenFrame.h"
#include "vehicle/ui/KomponentenSeiten.h"

namespace {

// Splits at the newline and drops it, so a missing newline at the end of a file makes no
// difference; a carriage return would stay in the line and count.
std::vector<std::string> Zeilen(const std::string& text) {
  std::vector<std::string> z;
  std::istringstream s(text);
  for (std::string zeile; std::getline(s, zeile);) z.push_back(zeile);
  return z;
}

// One case: which field of which component gets a new value, and how that value appears in the
// file. The two may differ in unit: 85 typed as tonnes is saved as 85000.
struct TFall {
  const char* datei;
  const char* knoten;  // start of the tree caption of the component changed
  const char* feld;    // its field
  const char* wert;
  const char* erwartet;  // the attribute as the saved file holds it
};

class DemoEditor : public ::testing::TestWithParam<TFall> {
 protected:
  // Qt's application object has to exist before the first widget is created, and each test builds
  // its editor after this constructor.
  DemoEditor() { QtAnwendung(); }

  // The editor saves into this copy, so the checked-in demo stays unchanged and can serve as the
  // reference for the comparison.
  testsupport::DemoKopie demo_{"Fahrzeuge", "Sound"};
};

TEST_P(DemoEditor, EveryPageTakesOverUnchangedAndOneChangedValueIsAllThatDiffers) {
  const TFall fall = GetParam();
  // Set up before the editor, so messages from loading are recorded too.
  testsupport::MeldungsMitschnitt meldungen;
  TFormFahrzeugEditor editor;
  const std::string name = std::string("Fahrzeuge\\Demo\\") + fall.datei;
  ASSERT_TRUE(editor.Laden(name));
  editor.show();
  QTreeWidgetItem* wurzel = editor.Baum->topLevelItem(0);
  ASSERT_NE(wurzel, nullptr);
  ASSERT_GT(wurzel->childCount(), 0);
  int seiten = 0;
  for (int i = 0; i < wurzel->childCount(); ++i) {
    QTreeWidgetItem* knoten = wurzel->child(i);
    // Selecting the tree item is what fills the page area with this component's pages; everything
    // until the next round works on these pages.
    editor.Baum->setCurrentItem(knoten);
    ASSERT_GT(editor.Seiten->count(), 0) << knoten->text(0).toStdString();
    for (int s = 0; s < editor.Seiten->count(); ++s) {
      editor.Seiten->setCurrentIndex(s);
      // Lets Qt handle the pending events, so each page is really laid out and shown before the
      // next one is selected.
      QApplication::processEvents();
      ++seiten;
    }
    // Every diagram draws.
    for (QObject* o : editor.Seiten->findChildren<QObject*>()) {
      auto* g = dynamic_cast<TFrameGrafen*>(o);
      if (!g) continue;
      for (auto* p : g->Panels) {
        QImage bild(400, 300, QImage::Format_RGB32);
        QPainter maler(&bild);
        // Only the drawing itself is exercised; the picture is not examined.
        p->OnPaint(maler);
      }
    }
    // Compares the start of the caption, because captions can go on with further text. An empty
    // start, as in the Rollgeraeusch.fzg case, matches every component.
    const bool diese = knoten->text(0).startsWith(QString::fromUtf8(fall.knoten));
    if (diese) {
      QLineEdit* e = nullptr;
      // If several fields carry the same name, the last one found is used.
      for (QLineEdit* l : editor.Seiten->findChildren<QLineEdit*>(QString::fromUtf8(fall.feld))) e = l;
      // A sound's radius field is reached through its frame when the search by name finds nothing.
      if (!e && !editor.EditorSeiten->SoundFrames.empty()) e = editor.EditorSeiten->SoundFrames[0]->EditMaxRadius;
      ASSERT_NE(e, nullptr) << fall.feld;
      editortest::Tippen(e, QString::fromUtf8(fall.wert));
    }
    // Taken over on every component, changed or not: writing back untouched fields must not alter
    // the file. It has to happen before the next tree item is selected, while these pages are
    // still the current ones.
    for (TKomponentenFrame* f : editor.EditorSeiten->Frames) Klick(f->ButtonUebernehmen);
    for (TFrameSoundBearbeiten* f : editor.EditorSeiten->SoundFrames) Klick(f->ButtonUebernehmen);
    // The take-over refreshes the tree caption (a variant names its livery).
    if (diese && std::string(fall.feld) == "Farbgebung") {
      EXPECT_TRUE(knoten->text(0).contains(QString::fromUtf8(fall.wert))) << knoten->text(0).toStdString();
    }
  }
  EXPECT_GT(seiten, 0);
  ASSERT_TRUE(editor.Speichern());
  const auto neu = Zeilen(testsupport::readFile(demo_.path() / "Fahrzeuge/Demo" / fall.datei));
  const auto alt = Zeilen(testsupport::readFile(std::string(ROVU_DEMO) + "/Fahrzeuge/Demo/" + fall.datei));
  // Lines are compared by position, so one line more or less would shift all that follow; the test
  // ends here in that case.
  ASSERT_EQ(neu.size(), alt.size());
  int unterschiede = 0;
  for (size_t i = 0; i < alt.size(); ++i) {
    if (neu[i] == alt[i]) continue;
    ++unterschiede;
    // A line that differs must hold the expected attribute, and the count afterwards makes sure
    // there is exactly one such line.
    EXPECT_NE(neu[i].find(fall.erwartet), std::string::npos) << alt[i] << "\n" << neu[i];
  }
  EXPECT_EQ(unterschiede, 1);
  // Diagnostics (5) trace the sound check; anything above them is a fault.
  for (const auto& m : meldungen.Eintraege()) {
    // Smaller numbers are the graver messages, so everything below 5 fails the test, with its text
    // in the output.
    if (m.schwere < 5) ADD_FAILURE() << int(m.schwere) << " " << m.text;
  }
}

// The last argument names each case after its file without the four characters of ".fzg", since
// GoogleTest does not allow a dot in a test name.
INSTANTIATE_TEST_SUITE_P(
    Fahrzeuge, DemoEditor,
    ::testing::Values(TFall{"Elektrolok.fzg", "Grunddaten", "Masse [t]", "85", "Masse=\"85000\""},
                      TFall{"Triebwagen.fzg", "Grunddaten", "Länge [m]", "27.5", "Laenge=\"27.5\""},
                      TFall{"Reisezugwagen.fzg", "Grunddaten", "Masse [t]", "41", "Masse=\"41000\""},
                      TFall{"Gueterwagen.fzg", "Variante (Gs 300, Gedeckter Güterwagen grau", "Farbgebung", "hellgrau",
                            "Farbgebung=\"hellgrau\""},
                      TFall{"Rollgeraeusch.fzg", "", "Max-Radius [m]", "250", "MaxRadius=\"250\""}),
    [](const auto& fall) { return std::string(fall.param.datei).substr(0, std::string(fall.param.datei).size() - 4); });

}  // namespace

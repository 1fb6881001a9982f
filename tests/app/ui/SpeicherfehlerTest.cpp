// Every save command a user reaches with a name of his choice, made to fail
// in the ways that fail for any user: each says so with the file (in a box
// also the reason) and leaves what stood there. Driven through the windows
// as a person does, the file dialogs answered.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QImage>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <string>

#include "../../foundation/ui/DialogSchritt.h"
#include "EditorSpeichern.h"
#include "Globale.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "app/ui/FahrplanEditorForm.h"
#include "app/ui/ZugEditorForm.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/DateiDialogVk.h"
#include "foundation/ui/ListBoxIcon.h"
#include "input/ui/EingabegeraeteForm.h"
#include "models/ui/LandschaftEditorForm.h"
#include "run/Fahrtenschreiber.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "run/ui/ErgebnisForm.h"
#include "run/ui/ZugdatenForm.h"
#include "track/Register.h"

namespace fs = std::filesystem;

namespace {

// A file dialog of the window answers with `ziel`, as typed into its name field.
void SpeicherdialogBeantworten(const fs::path& ziel) {
  // The answer is prepared before the click or trigger that opens the dialog, since those run
  // their handler at once. The lambda keeps its own copy of the path, and the cast reaches the
  // public QDialog::done, which QFileDialog narrows to protected; being virtual, it still runs the
  // file dialog's version.
  ImDialog<QFileDialog>([ziel](QFileDialog& d) {
    d.setOption(QFileDialog::DontConfirmOverwrite);
    d.selectFile(QString::fromStdString(ziel.string()));
    // Taken as chosen, as a desktop's own dialog hands back whatever is typed.
    static_cast<QDialog&>(d).done(QDialog::Accepted);
  });
}

// For windows whose dialog has a replaceable `Zeigen` step: the function selects the file and
// returns true as an accepted choice. The path is captured by value because the function outlives
// this call's argument.
std::function<bool(QFileDialog&)> Waehlt(const fs::path& ziel) {
  return [ziel](QFileDialog& d) {
    d.selectFile(QString::fromStdString(ziel.string()));
    return true;
  };
}

// Gives the test a writable copy of the demo data, so that saving and failing never touch
// ROVU_DEMO itself. `daten` must be declared before `datenordner_`, which is built from its path;
// members go in reverse order, so the folder outlasts the setting that points to it.
class Speicherfehler : public ::testing::Test {
 protected:
  Speicherfehler() {
    QtAnwendung();
    // Emptied before and after the test, as this global list would otherwise carry registers from
    // one test into another.
    Registerliste.clear();
    fs::copy(ROVU_DEMO, daten.path(), fs::copy_options::recursive);
  }
  ~Speicherfehler() override { Registerliste.clear(); }

  testsupport::TempDir daten;
  testsupport::Datenordner datenordner_{daten.path()};
  testsupport::ScopedRegistryFolder registry;
};

TEST_F(Speicherfehler, EverySaveCommandSaysItsFailureAndKeepsWhatStoodThere) {
  using testsupport::Fehleranzeige;
  // One row per save command: the trace text, the file name to save under, the way the failure is
  // shown, and a function that works the window. Each function builds its window and data anew, so
  // no call depends on what a failed one left behind.
  struct Befehl {
    const char* name;
    const char* datei;
    Fehleranzeige anzeige;
    std::function<void(const fs::path&)> speichern;
  };
  const Befehl befehle[] = {
      {"the train editor's \"Zugverband speichern...\"", "RB.trn.xml", Fehleranzeige::Box,
       [](const fs::path& ziel) {
         TZug zug;
         // A failed ASSERT leaves only this lambda, which must return void for that; the remaining
         // commands are still tried.
         ASSERT_EQ(zug.LadenDatei(Datenverzeichnis, "Fahrplaene\\Demo\\Demo\\RB2701.trn", nullptr), 0u);
         TZugEditorUmgebung umgebung;
         umgebung.Datenordner = Datenverzeichnis;
         ZugBearbeiten(zug, umgebung, nullptr, [&](TFormZugEditor& f) {
           f.show();
           f.Seiten->setCurrentIndex(2);
           // Set before the trigger, which asks for the file name while it runs.
           f.SaveDialogVkZugverband->Zeigen = Waehlt(ziel);
           f.Aktion("ActionFahrzeugZugverbandSpeichern")->trigger();
           return 2;
         });
       }},
      {"the results window's \"Speichern unter...\"", "fahrt.result.xml", Fehleranzeige::Box,
       [](const fs::path& ziel) {
         TFahrtenschreiber schreiber;
         TFormErgebnis form;
         form.Binden(schreiber);
         form.show();
         for (QPushButton* b : form.findChildren<QPushButton*>()) {
           // Found by its label, and the answer is prepared only on a match, so none is left over
           // for a later dialog.
           if (b->text() != QStringLiteral("Speichern unter...")) continue;
           SpeicherdialogBeantworten(ziel);
           b->click();
         }
       }},
      {"the timetable editor's \"Speichern unter...\"", "Neu.fpn", Fehleranzeige::Box,
       [](const fs::path& ziel) {
         TStwFahrplan fahrplan;
         ASSERT_EQ(fahrplan.LadenDatei(Datenverzeichnis, "Fahrplaene\\Demo\\Demo.fpn", nullptr), 0u);
         TFormFahrplanEditor f(fahrplan, nullptr, nullptr);
         f.SaveDialogVkFahrplan->Zeigen = Waehlt(ziel);
         f.Aktion("ActionSpeichernUnter")->trigger();
       }},
      {"the landscape editor's \"Speichern unter...\"", "Neu.ls3", Fehleranzeige::Box,
       [](const fs::path& ziel) {
         TFormLandschaftEditor f;
         f.show();
         ASSERT_TRUE(f.DateiOeffnen("Strecken\\Demo\\Suedtal.ls3"));
         // Replaces the window's file question with a fixed answer, whatever it passes in.
         f.DateiFragen = [ziel](const QString&, bool) { return ziel.string(); };
         f.ActionSpeichernUnter->trigger();
       }},
      {"the input window's keyboard \"Speichern...\"", "mein.keyboard.xml", Fehleranzeige::Box,
       [](const fs::path& ziel) {
         TFormEingabegeraete f;
         SpeicherdialogBeantworten(ziel);
         f.ButtonSpeichern->click();
       }},
      {"the train data window's \"Buchfahrplan speichern unter...\"", "buch.bmp", Fehleranzeige::Meldung,
       [this](const fs::path& ziel) {
         // This command needs a loaded picture first. The source lies directly in `daten`, outside
         // the folder being checked, and is filled because a new QImage holds uninitialised
         // pixels.
         QImage bild(8, 8, QImage::Format_RGB32);
         bild.fill(Qt::white);
         const fs::path quelle = daten / "quelle.bmp";
         ASSERT_TRUE(bild.save(QString::fromStdString(quelle.string())));
         TFormZugdaten f;
         f.BuchfahrplanLaden(quelle.string());
         SpeicherdialogBeantworten(ziel);
         f.ActionSpeichern->trigger();
       }},
      {"the message list's \"Speichern unter...\"", "meldungen.txt", Fehleranzeige::Meldung,
       [](const fs::path& ziel) {
         TListBoxIcon liste;
         // The action is triggered directly, so neither the list nor a menu has to be shown.
         for (QAction* a : liste.findChildren<QAction*>()) {
           if (a->text() != QStringLiteral("Speichern unter...")) continue;
           SpeicherdialogBeantworten(ziel);
           a->trigger();
         }
       }},
  };
  for (const Befehl& b : befehle) {
    // Names the command in each failure message, since all rows share the same check.
    SCOPED_TRACE(b.name);
    testsupport::SpeicherfehlerPruefen(daten / "Fahrplaene" / "Demo", b.datei, b.anzeige, b.speichern);
  }
}

}  // namespace

// Every window and dialog of the program on the screen it runs on (1280 x 1024
// and 1024 x 768, with a window manager and without): shown as the program
// shows it, its frame lies within the screen's free area, it can be made that
// small (a maximised window is no larger than the screen), and every button
// outside a scroll area is on the screen, so that a mouse reaches OK and
// Abbrechen. The mesh editor is opened the way a user reaches it, from the
// landscape editor's file dialog. What the screen showed of each window is
// kept as an artefact. The main window's commands and the windows they open
// are held against the screen by the menu test.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QDialog>
#include <QMessageBox>
#include <QScrollArea>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Artefakt.h"
#include "Bildschirm.h"
#include "LaufFenster.h"
#include "app/ui/FehlersucheForm.h"
#include "app/ui/HilfeForm.h"
#include "app/ui/InfoForm.h"
#include "app/ui/ObjektBaumForm.h"
#include "app/ui/Streckenplan2DForm.h"
#include "cab/RovuFstTextur.h"
#include "cab/ui/FstEditorForm.h"
#include "cab/ui/FstTexturBearbeitenForm.h"
#include "cab/ui/KombischalterVorschlagForm.h"
#include "foundation/ui/AutorabfrageForm.h"
#include "foundation/ui/AutostartParameterForm.h"
#include "foundation/ui/DateiInfoForm.h"
#include "foundation/ui/KategoriewahlForm.h"
#include "foundation/ui/StringGridVk.h"
#include "foundation/ui/Kennfeld2DFrame.h"
#include "input/ui/SchnellzuordnungForm.h"
#include "models/ui/ImageDirectX.h"
#include "models/ui/LandschaftEditorForm.h"
#include "models/ui/Ls3BearbeitenForm.h"
#include "models/ui/MeshEditorForm.h"
#include "models/ui/XImportForm.h"
#include "network/ui/DLRZugInfoForm.h"
#include "network/ui/RovuNetzwerkForm.h"
#include "run/ui/ErgebnisForm.h"
#include "run/ui/FahrplanWeitereEinstellungenForm.h"
#include "run/ui/FahrzeugEinstellungenForm.h"
#include "run/ui/KnotenEigenschaftenForm.h"
#include "run/ui/ZugAssistentForm.h"
#include "sound/RovuAllgSound.h"
#include "sound/ui/AllgSoundAbhaengigkeitForm.h"
#include "track/ui/SignalassistentForm.h"
#include "vehicle/ui/FahrzeugEditorForm.h"
#include "vehicle/ui/KennfeldForm.h"
#include "vehicle/ui/VorauswahlDialoge.h"

namespace {

using testsupport::Fensterverwaltung;

std::string Text(const QRect& r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
         std::to_string(r.y());
}

// Whether `knopf` lies in a scroll area's view within `fenster`: the user scrolls to it.
bool InRollflaeche(const QWidget* knopf, const QWidget* fenster) {
  for (const QWidget* w = knopf; w && w != fenster; w = w->parentWidget()) {
    const auto* flaeche = w->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) : nullptr;
    if (flaeche && flaeche->viewport() == w) return true;
  }
  return false;
}

// What is wrong with where the shown window `w` lies on its screen; empty when nothing.
std::string Befund(const QWidget& w) {
  const QRect frei = w.screen()->availableGeometry();
  const QRect aussen = w.frameGeometry();
  const QSize rahmen = aussen.size() - w.geometry().size();
  std::string fehler;
  if (!frei.contains(aussen)) fehler += " its frame " + Text(aussen) + " leaves the free area " + Text(frei) + ";";
  if (w.minimumWidth() + rahmen.width() > frei.width() || w.minimumHeight() + rahmen.height() > frei.height())
    fehler += " its minimum " + std::to_string(w.minimumWidth()) + "x" + std::to_string(w.minimumHeight()) +
              " does not fit;";
  // A message box sizes itself to its text; squeezed into a scroll area it showed a corner of it.
  if (qobject_cast<const QMessageBox*>(&w) && w.findChild<QScrollArea*>()) fehler += " its text scrolls;";
  for (const QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
    if (!b->isVisible() || b->window() != &w || InRollflaeche(b, &w)) continue;
    const QRect r(b->mapToGlobal(QPoint()), b->size());
    if (!frei.contains(r))
      fehler += " button \"" + b->text().toStdString() + "\" (" + b->objectName().toStdString() + ") at " + Text(r) +
                " is off the screen;";
  }
  return fehler;
}

class Bildschirmgroesse : public testsupport::LaufFensterTest {
 protected:
  void SetUp() override {
    QtAnwendung();
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a real window system";
    if (Fensterverwaltung() == "fehlt") GTEST_SKIP() << "the window manager could not start";
    FensterAufbauen(QSize(900, 650));
    const QSize s = fenster->screen()->size();
    bild_ = (Fensterverwaltung().empty() ? std::string("ohne_wm") : Fensterverwaltung()) + "_" +
            std::to_string(s.width()) + "x" + std::to_string(s.height());
  }

  // Waits until the window `w` is on the screen (framed, with a window
  // manager), keeps what the screen shows of it and says what is wrong.
  std::string Ansehen(QWidget& w, const std::string& name) {
    if (!QTest::qWaitForWindowExposed(&w, 30000)) return " it was never shown;";
    if (!Fensterverwaltung().empty())
      static_cast<void>(QTest::qWaitFor([&w] { return w.frameGeometry() != w.geometry(); }, 5000));
    QApplication::processEvents();
    const QImage schirm = testsupport::Bildschirm();
    schirm.copy(w.frameGeometry().intersected(schirm.rect()))
        .save(QString::fromStdString(testsupport::Artefakt("bildschirm_" + bild_ + "_" + name + ".png").string()));
    return Befund(w);
  }

  std::string bild_;
};

struct TFenster {
  const char* name;
  std::function<QWidget*(QWidget* haupt)> machen;
};

TEST_F(Bildschirmgroesse, EveryWindowFitsTheScreenWithItsButtonsInReach) {
  static TFstTexture textur;
  static TRovuAllgSoundAbhaengigkeit abhaengigkeit;
  const std::vector<TFenster> fensterliste = {
      // The notice of the first start names a folder in one long line.
      {"Hinweis",
       [](QWidget* h) {
         return new QMessageBox(QMessageBox::Information, "Rovu",
                                QString("Die Demodaten gehören zum Programm: was Sie dazu speichern, steht in Ihrem "
                                        "eigenen Ordner /home/") +
                                    QString(120, 'x') + "/.local/share/rovu/demo/.",
                                QMessageBox::Ok, h);
       }},
      {"Fehlersuche", [](QWidget* h) { return new TFormFehlersuche(h); }},
      {"Hilfe", [](QWidget* h) { return new TFormHilfe(h); }},
      {"Info", [](QWidget* h) { return new TFormInfo(h); }},
      {"ObjektBaum", [](QWidget* h) { return new TFormObjektBaum(h); }},
      {"Streckenplan2D", [](QWidget* h) { return new TFormStreckenplan2D(h); }},
      {"FstEditor", [](QWidget*) { return new TFormFstEditor; }},
      {"FstTexturBearbeiten", [](QWidget* h) { return new TFormFstTexturBearbeiten(textur, h); }},
      {"KombischalterVorschlagen", [](QWidget* h) { return new TFormKombischalterVorschlagen({"Fahren", "Bremsen"}, h); }},
      {"Autorabfrage", [](QWidget* h) { return new TFormAutorabfrage(h); }},
      {"AutostartParameter", [](QWidget* h) { return new TFormAutostartParameter(h); }},
      {"DateiInfo", [](QWidget* h) { return new TFormDateiInfo(h); }},
      {"Kategoriewahl", [](QWidget* h) { return new TFormKategoriewahl(h); }},
      {"AchsenKennlinie", [](QWidget* h) { return new TFormAchsenKennlinie(h); }},
      {"Schnellzuordnung", [](QWidget* h) { return new TFormSchnellzuordnung(h); }},
      {"TexFormat", [](QWidget* h) { return new TFormTexFormat(h); }},
      {"LandschaftEditor", [](QWidget*) { return new TFormLandschaftEditor; }},
      {"ls3Bearbeiten", [](QWidget* h) { return new TFormls3Bearbeiten(h); }},
      {"ls3VerknBearbeiten", [](QWidget* h) { return new TFormls3VerknBearbeiten(h); }},
      {"AnimationBearbeiten", [](QWidget* h) { return new TFormAnimationBearbeiten(h); }},
      {"KOAbfrage", [](QWidget* h) { return new TFormKOAbfrage(h); }},
      {"MeshEditor", [](QWidget* h) { return new TFormMeshEditor(h); }},
      {"xImport", [](QWidget* h) { return new TFormxImport(h); }},
      {"DLR_ZugInfo", [](QWidget* h) { return new TForm_DLR_ZugInfo(h); }},
      {"RovuNetzwerk", [](QWidget* h) { return new TFormRovuNetzwerk(h); }},
      {"Ergebnis", [](QWidget* h) { return new TFormErgebnis(h); }},
      {"FahrplanWeitereEinstellungen", [](QWidget* h) { return new TFormFahrplanWeitereEinstellungen(h); }},
      {"FahrzeugEinstellungen", [](QWidget* h) { return new TFormFahrzeugEinstellungen(h); }},
      {"KnotenEigenschaften", [](QWidget* h) { return new TFormKnotenEigenschaften(h); }},
      {"ZugAssistent", [](QWidget* h) { return new TFormZugAssistent(h); }},
      {"AllgSoundAbhaengigkeit", [](QWidget* h) { return new TFormRovuAllgSoundAbhaengigkeit(abhaengigkeit, h); }},
      {"Signalassistent", [](QWidget* h) { return new TFormSignalassistent(h); }},
      {"FahrzeugEditor", [](QWidget*) { return new TFormFahrzeugEditor; }},
      {"RovuKennfeld2D", [](QWidget* h) { return new TFormRovuKennfeld2D(h); }},
      {"VorauswahlDieselhydr", [](QWidget* h) { return new TFormVorauswahlDieselhydr(h); }},
      {"VorauswahlReihenschl", [](QWidget* h) { return new TFormVorauswahlReihenschl(h); }},
      {"VorauswahlDrehstrom", [](QWidget* h) { return new TFormVorauswahlDrehstrom(h); }},
  };
  std::vector<std::string> fehler;
  for (const TFenster& f : fensterliste) {
    std::unique_ptr<QWidget> w(f.machen(fenster.get()));
    // Dialogs run modal, as the program runs them; the others are shown beside the main window.
    if (qobject_cast<QDialog*>(w.get())) w->setWindowModality(Qt::ApplicationModal);
    w->show();
    const std::string befund = Ansehen(*w, f.name);
    if (!befund.empty()) fehler.push_back(std::string(f.name) + ":" + befund);
    w->hide();
  }
  // The windows the program keeps around the main window.
  const std::pair<const char*, QWidget*> programmfenster[] = {
      {"Zugdaten", zugdaten.get()},       {"Befehl", befehl.get()},           {"Stelltisch", stelltisch.get()},
      {"Zugauswahl", zugauswahl.get()}, {"Blickpunkte", blickpunkte.get()}, {"Eingabegeraete", eingabe.get()}};
  for (const auto& [name, w] : programmfenster) {
    if (qobject_cast<QDialog*>(w)) w->setWindowModality(Qt::ApplicationModal);
    w->show();
    const std::string befund = Ansehen(*w, name);
    if (!befund.empty()) fehler.push_back(std::string(name) + ":" + befund);
    w->hide();
  }
  for (const std::string& f : fehler) ADD_FAILURE() << f;
}

// The mesh editor as a user opens it: the landscape editor on a vehicle's
// landscape file, its file dialog, the first subset, "Bearbeiten". It was
// taller than the screen with OK and Abbrechen below it; its title showed the
// file as the upper-case key the program keeps it by.
TEST_F(Bildschirmgroesse, TheMeshEditorOpenedFromTheLandscapeEditorFitsAndNamesItsFile) {
  fenster->AktionAusfuehren("Action_Editor_Landschaft");
  auto* editor = fenster->findChild<TFormLandschaftEditor*>();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->DateiOeffnen("Fahrzeuge\\Demo\\Schlusslaterne.ls3"));
  std::string befund = "the mesh editor never opened";
  QString titel;
  bool abgebrochen = false;
  QTimer::singleShot(0, [&] {
    auto* d = dynamic_cast<TFormls3Bearbeiten*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    QTimer::singleShot(0, [&, d] {
      auto* m = dynamic_cast<TFormMeshEditor*>(QApplication::activeModalWidget());
      if (m) {
        befund = Ansehen(*m, "MeshEditor_Schlusslaterne");
        titel = m->windowTitle();
        // Abbrechen, clicked where the screen shows it.
        auto* abbrechen = m->findChild<QAbstractButton*>("ButtonAbbrechen");
        if (abbrechen) QTest::mouseClick(abbrechen, Qt::LeftButton);
        abgebrochen = !m->isVisible();
        if (!abgebrochen) m->reject();
      }
      QTimer::singleShot(0, d, [d] { d->ActionAbbrechen->trigger(); });
    });
    d->StringGridVkMeshes->setCurrentCell(1, 1);
    d->ActionMeshBearbeiten->trigger();
  });
  editor->ActionEigenschaften->trigger();
  EXPECT_EQ(befund, "");
  EXPECT_EQ(titel.toStdString(), "Fahrzeuge/Demo/Schlusslaterne.ls3%0");
  EXPECT_TRUE(abgebrochen);
  editor->close();
  QTest::qWait(0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

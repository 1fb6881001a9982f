// The road of a run from the main window, driven as a person would: load the
// timetable, choose the passenger train, start, wait for the train, drive it
// with the keyboard, end the run, start again with the same train.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTreeWidget>

#include "FahrtAblauf.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "app/ui/SimHauptfensterForm.h"
#include "cab/RovuFuehrerstand.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "input_sound/ui/EingabegeraeteForm.h"
#include "models/RovuModellArten.h"
#include "run/Rovu3Grafik.h"
#include "run/RovuSpielSteuerung.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "run/ui/BefehlForm.h"

namespace {

// The Linux key codes of the demo keyboard layout's driving keys.
enum : quint32 { KeyW = 17, KeyU = 22, KeyH = 35, KeyPageUp = 104 };

class Fahrt : public ::testing::Test {
 protected:
  void SetUp() override {
    QtAnwendung();
    // What the program body sets up before the windows.
    ModellArtenRegistrieren();
    FuehrerstandDiensteEinrichten();
    SimEinstellungen = new TSimEinstellungen;
    fenster = std::make_unique<TFormSimHauptfenster>();
    eingabe = std::make_unique<TFormEingabegeraete>(fenster.get());
    befehl = std::make_unique<TFormBefehl>();
    fenster->FensterSetzen(eingabe.get(), befehl.get());
    fenster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
    Datenverzeichnis = std::string(ROVU_DEMO) + "/";
    SimEinstellungen->SystemTempBenutzen = true;
    SimEinstellungen->SystemTempVerzeichnis = temp.path().string() + "/";
    // The user loads the demo keyboard layout in the input-device window.
    TTastatur& tastatur = *eingabe->Verwaltung.Tastatur;
    ASSERT_EQ(tastatur.LadenDatei(Datenverzeichnis, "_setup\\input\\Rovu-Demo.keyboard.xml", nullptr), 0u);
  }
  void TearDown() override {
    befehl.reset();
    eingabe.reset();
    fenster.reset();
    delete SimEinstellungen;
    SimEinstellungen = nullptr;
  }
  void Klicken(const QString& zugAnfang) {
    const auto treffer = fenster->TreeViewZugauswahl->findItems(zugAnfang, Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_FALSE(treffer.isEmpty());
    QTreeWidget& baum = *fenster->TreeViewZugauswahl;
    QTest::mouseClick(baum.viewport(), Qt::LeftButton, {}, baum.visualItemRect(treffer.front()).center());
  }
  TSpielSteuerung& Steuerung() { return *fenster->Grafik->Steuerung; }
  // The first departure of the train's timetable: its signal is clear then.
  static double Abfahrt(const TZug& zug) {
    for (const auto& e : zug.Fahrplan) {
      if (e->Abf > 0) return e->Abf;
    }
    return 0;
  }
  double Simsekunden() { return fenster->Grafik->Zentrale->Timer->Simzeit() * 86400.0; }
  // The main window as the keyboard's target during the run.
  void Tippen(testsupport::FahrtAblauf& a, const char* name, int qtTaste, quint32 code) {
    a.Nach(name, 0.05, [this, qtTaste, code] { testsupport::TasteSenden(*fenster, qtTaste, code, true); })
        .Nach(name, 0.25, [this, qtTaste, code] { testsupport::TasteSenden(*fenster, qtTaste, code, false); });
  }

  testsupport::ScopedRegistryFolder registry;
  testsupport::TempDir temp;
  std::unique_ptr<TFormSimHauptfenster> fenster;
  std::unique_ptr<TFormEingabegeraete> eingabe;
  std::unique_ptr<TFormBefehl> befehl;
};

TEST_F(Fahrt, ThePassengerTrainIsDrivenByKeyboardEndedAndStartedAgain) {
  fenster->FahrplanLaden(std::string(ROVU_FIXTURES) + "/app/ZweiZuege.fpn");
  Klicken(QStringLiteral("RB"));
  ASSERT_EQ(fenster->Laufzustand, LaufzustandZugGewaehlt);
  TZug* rb = fenster->GewaehlterZug;

  uint8_t zustandImLauf = 0;
  float wegAnfang = 0, wegEnde = 0, vEnde = 0;
  double simAnfang = 0, simEnde = 0;
  testsupport::FahrtAblauf ablauf([this] { QTest::keyClick(fenster.get(), Qt::Key_Escape); });
  ablauf.Nach("im Lauf", 0.3, [&] {
          zustandImLauf = fenster->Laufzustand;
          QTest::keyClick(fenster.get(), Qt::Key_F4);  // time jump until the train comes
        })
      .Wenn("Zug aufgegleist und steht", [&] { return rb->Aufgegleist() && rb->Geschwindigkeit == 0.0f; },
            [&] {
              if (Steuerung().Zeitsprung) QTest::keyClick(fenster.get(), Qt::Key_F4);
            })
      .Nach("Zeitraffer", 0.3, [&] { QTest::keyClick(fenster.get(), Qt::Key_F1); })
      .Wenn("Abfahrtzeit", [&] { return Simsekunden() >= Abfahrt(*rb) * 86400.0; }, [] {});
  Tippen(ablauf, "vorwärts", Qt::Key_PageUp, KeyPageUp);
  Tippen(ablauf, "Stromabnehmer", Qt::Key_U, KeyU);
  Tippen(ablauf, "Hauptschalter", Qt::Key_H, KeyH);
  ablauf.Nach("Fahrtbeginn", 0.1, [&] {
    simAnfang = Simsekunden();
    wegAnfang = rb->Weg;
  });
  for (int i = 0; i < 5; ++i) Tippen(ablauf, "aufschalten", Qt::Key_W, KeyW);
  ablauf.Wenn("20 s gefahren", [&] { return Simsekunden() - simAnfang >= 20; }, [&] {
    simEnde = Simsekunden();
    wegEnde = rb->Weg;
    vEnde = rb->Geschwindigkeit;
    std::fprintf(stderr, "netz %zu kraft %f weg %f br %f dyn %f mg %f hang %f roll %f ende %d zs %f\n", eingabe->Verwaltung.NetzEingaben.size(), rb->FZugkraft, rb->Weg, rb->FDruckluftbremse, rb->FDynBremse, rb->FMgBremse, rb->FHangabtrieb, rb->FRollwiderstand, rb->StreckenendeErreicht, rb->Zugsicherungsgeschwindigkeit);
    for (auto& e : eingabe->Verwaltung.NetzEingaben) std::fprintf(stderr, " ev %d %d %d\n", e.Tastaturzuordnung, e.Aktion, e.TstKommando);
    QTest::keyClick(fenster.get(), Qt::Key_Escape);
  });
  ablauf.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();

  EXPECT_TRUE(ablauf.Fertig());
  EXPECT_EQ(zustandImLauf, LaufzustandLaeuft);
  EXPECT_EQ(fenster->Laufzustand, LaufzustandBeendet);
  EXPECT_GE(simEnde - simAnfang, 20.0);
  EXPECT_GT(vEnde, 1.0f);
  EXPECT_GT(wegEnde - wegAnfang, 10.0f);
  EXPECT_TRUE(fenster->Aktion("Action_Simulation_Fortsetzen")->isEnabled());
  EXPECT_FALSE(fenster->Aktion("Action_Simulation_Start")->isEnabled());

  // "Fahrplan neu starten..." and yes: the same timetable, the route kept.
  QTimer::singleShot(0, [] {
    auto* frage = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(frage, nullptr);
    frage->button(QMessageBox::Yes)->click();
  });
  fenster->Aktion("Action_Simulation_FahrplanNeustart")->trigger();
  EXPECT_EQ(fenster->Laufzustand, LaufzustandFahrplanGeladen);
  EXPECT_FALSE(fenster->StreckeGeladen);
  Klicken(QStringLiteral("RB"));
  ASSERT_EQ(fenster->Laufzustand, LaufzustandZugGewaehlt);
  EXPECT_EQ(fenster->GewaehlterZug->Nummer, "2701");

  uint8_t zweiterLauf = 0;
  testsupport::FahrtAblauf nochmal([this] { QTest::keyClick(fenster.get(), Qt::Key_Escape); });
  nochmal.Nach("wieder im Lauf", 0.5, [&] {
    zweiterLauf = fenster->Laufzustand;
    QTest::keyClick(fenster.get(), Qt::Key_Escape);
  });
  nochmal.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();
  EXPECT_EQ(zweiterLauf, LaufzustandLaeuft);
  EXPECT_EQ(fenster->Laufzustand, LaufzustandBeendet);
  EXPECT_TRUE(fenster->StreckeGeladen);
}

}  // namespace

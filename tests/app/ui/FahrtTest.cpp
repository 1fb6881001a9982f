// The road of a run from the main window: load the timetable, choose the
// passenger train, start, drive with the keyboard, end, and start again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

#include "QtAnwendung.h"
#include "TempDir.h"
#include "app/ui/SimHauptfensterForm.h"
#include "cab/RovuFuehrerstand.h"
#include "models/RovuModellArten.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "run/Rovu3Grafik.h"
#include "run/RovuSpielSteuerung.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"

namespace {

// Runs `schritt` after `ms` milliseconds of the event loop (also inside the run's own loop).
void Spaeter(int ms, std::function<void()> schritt) { QTimer::singleShot(ms, qApp, std::move(schritt)); }

// A key as the keyboard sends it: X11 reports the Linux key code plus 8.
void Taste(QWidget& fenster, int qtTaste, Qt::KeyboardModifiers mod, quint32 linuxCode, bool gedrueckt) {
  QKeyEvent e(gedrueckt ? QEvent::KeyPress : QEvent::KeyRelease, qtTaste, mod, linuxCode + 8, 0, 0);
  QApplication::sendEvent(&fenster, &e);
}

class Fahrt : public ::testing::Test {
 protected:
  void SetUp() override {
    QtAnwendung();
    // What the program body sets up before the windows.
    ModellArtenRegistrieren();
    FuehrerstandDiensteEinrichten();
    SimEinstellungen = new TSimEinstellungen;
    fenster = std::make_unique<TFormSimHauptfenster>();
    fenster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
    Datenverzeichnis = std::string(ROVU_DEMO) + "/";
    SimEinstellungen->SystemTempBenutzen = true;
    SimEinstellungen->SystemTempVerzeichnis = temp.path().string() + "/";
  }
  void TearDown() override {
    fenster.reset();
    delete SimEinstellungen;
    SimEinstellungen = nullptr;
  }
  void PersonenzugWaehlen() {
    const auto treffer = fenster->TreeViewZugauswahl->findItems(QStringLiteral("RB"), Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_FALSE(treffer.isEmpty());
    QTest::mouseClick(fenster->TreeViewZugauswahl->viewport(), Qt::LeftButton, {},
                      fenster->TreeViewZugauswahl->visualItemRect(treffer.front()).center());
  }
  TSpielSteuerung& Steuerung() { return *fenster->Grafik->Steuerung; }

  testsupport::ScopedRegistryFolder registry;
  testsupport::TempDir temp;
  std::unique_ptr<TFormSimHauptfenster> fenster;
};

TEST_F(Fahrt, ThePassengerTrainIsDrivenByKeyboardEndedAndStartedAgain) {
  fenster->FahrplanLaden(std::string(ROVU_FIXTURES) + "/app/ZweiZuege.fpn");
  PersonenzugWaehlen();
  ASSERT_EQ(fenster->Laufzustand, LaufzustandZugGewaehlt);
  TZug* rb = fenster->GewaehlterZug;

  uint8_t zustandImLauf = 0;
  float wegAnfang = -1, wegEnde = -1, vEnde = 0;
  double simAnfang = 0, simEnde = 0;
  Spaeter(500, [&] {
    zustandImLauf = fenster->Laufzustand;
    simAnfang = fenster->Grafik->Zentrale->Timer->Simzeit();
    wegAnfang = rb->Weg;
    QTest::keyClick(fenster.get(), Qt::Key_F4);  // time jump
    for (int i = 0; i < 8; ++i) {
      Spaeter(3000 + 150 * i, [&] { Taste(*fenster, Qt::Key_8, Qt::KeypadModifier, 72, true); });
      Spaeter(3060 + 150 * i, [&] { Taste(*fenster, Qt::Key_8, Qt::KeypadModifier, 72, false); });
    }
    for (int i = 1; i < 40; ++i) Spaeter(250 * i, [&] { std::fprintf(stderr, "t sim %f z %d spitze %d fst %p v %f weg %f\n", (fenster->Grafik->Zentrale->Timer->Simzeit()-simAnfang)*86400.0, rb->Zustand, rb->Spitze != nullptr, (void*)Steuerung().Fuehrerstand(), rb->Geschwindigkeit, rb->Weg); });
    Spaeter(10000, [&] {
      wegEnde = rb->Weg;
      vEnde = rb->Geschwindigkeit;
      simEnde = fenster->Grafik->Zentrale->Timer->Simzeit();
      QTest::keyClick(fenster.get(), Qt::Key_Escape);
    });
  });
  fenster->Aktion("Action_Simulation_Start")->trigger();
  std::fprintf(stderr, "weg %f -> %f v %f sim %f s state %d\n", wegAnfang, wegEnde, vEnde, (simEnde - simAnfang) * 86400.0, rb->Zustand);
  EXPECT_EQ(zustandImLauf, LaufzustandLaeuft);
  EXPECT_EQ(fenster->Laufzustand, LaufzustandBeendet);
  EXPECT_GE((simEnde - simAnfang) * 86400.0, 20.0);
  EXPECT_GT(wegEnde - wegAnfang, 1.0f);
  EXPECT_TRUE(fenster->Aktion("Action_Simulation_Fortsetzen")->isEnabled());
}

}  // namespace

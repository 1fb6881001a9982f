// The main window driven as a person would, offscreen: its start-up, the
// placement it keeps between runs of the program, and its commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "QtAnwendung.h"
#include "TempDir.h"
#include "app/StartProtokoll.h"
#include "app/ui/Programm.h"
#include "app/ui/SimHauptfensterForm.h"
#include "foundation/RovuRegistry.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "run/StwFahrplan.h"
#include "run/ui/ZugdatenForm.h"
#include "platform/registry/Registry.h"

namespace {

// The settings object the program body would create, for one test.
struct Einstellungen {
  Einstellungen() { SimEinstellungen = new TSimEinstellungen; }
  ~Einstellungen() {
    delete SimEinstellungen;
    SimEinstellungen = nullptr;
  }
};

void ProfilSchreiben(const std::function<void(TRovuRegistry&)>& schreiben) {
  TRovuRegistry r(false, true);
  ASSERT_TRUE(r.OpenKey("Software", true) && r.OpenKey("Rovu3", true) && r.OpenKey("Rorezar", true));
  schreiben(r);
}

TEST(SimHauptfenster, ProgramStartsInOrderAndStopsWhenTheMainWindowCloses) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  std::vector<std::string> schritte;
  StartBeobachterSetzen([&](const std::string& s) {
    schritte.push_back(s);
    // Once the window shows, the user closes it.
    if (s == "Nachrichtenschleife") {
      QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* h = dynamic_cast<TFormSimHauptfenster*>(w)) {
            // The train-data window waits hidden for the first take-over.
            ASSERT_NE(h->Zugdatenfenster, nullptr);
            EXPECT_FALSE(h->Zugdatenfenster->isVisible());
            EXPECT_TRUE(h->Fahrplan->ZugdatenfensterZeigen);
            EXPECT_EQ(h->windowTitle().toStdString(), "Rovu Fahrsimulator");
            EXPECT_EQ(QApplication::applicationName().toStdString(), "Rovu Fahrsimulator");
            h->close();
          }
      });
    }
  });
  EXPECT_EQ(ProgrammAusfuehren(QtAnwendung()), 0);
  StartBeobachterSetzen({});
  const std::vector<std::string> erwartet = {
      "Programmverzeichnis",
      "Titel",
      "TMehrsprachig.Create",
      "TSimEinstellungen.Create",
      "Anwendung",
      "TFormSimHauptfenster.FormCreate",
      "TFormEingabegeraete.Create",
      "TFormBefehl.Create",
      "TFormBefehl.Hauptfenster",
      "TFormZugdaten.Create",
      "TFormSimHauptfenster.FormShow",
      "TSimEinstellungen.Initialisieren",
      "TRovu3Grafik.Create",
      "Meldungsliste",
      "TRovu3Grafik.Direct3DErzeugen",
      "FensterlayoutLaden",
      "TFormSimHauptfenster.FormShow beendet",
      "Nachrichtenschleife",
      "TFormSimHauptfenster.FormClose",
      "TSimEinstellungen.Free",
      "TFormSimHauptfenster.FormDestroy",
      "Ende",
  };
  EXPECT_EQ(schritte, erwartet);
  EXPECT_EQ(SimEinstellungen, nullptr);
}

TEST(SimHauptfenster, PlacementIsRestoredFromTheProfileAndSavedOnClose) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  Einstellungen e;
  ProfilSchreiben([](TRovuRegistry& r) {
    r.WriteInteger("Top", 120);
    r.WriteInteger("Left", 70);
    r.WriteInteger("Height", 450);
    r.WriteInteger("Width", 600);
  });
  {
    TFormSimHauptfenster fenster;
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    EXPECT_EQ(fenster.geometry(), QRect(70, 120, 600, 450));
    EXPECT_FALSE(fenster.isMaximized());
    fenster.setGeometry(40, 60, 700, 500);
    fenster.close();
  }
  TRovuRegistry r(false, false);
  ASSERT_TRUE(r.OpenKey("Software", false) && r.OpenKey("Rovu3", false) && r.OpenKey("Rorezar", false));
  EXPECT_EQ(r.ReadInteger("Top"), 60);
  EXPECT_EQ(r.ReadInteger("Left"), 40);
  EXPECT_EQ(r.ReadInteger("Height"), 500);
  EXPECT_EQ(r.ReadInteger("Width"), 700);
  EXPECT_FALSE(r.ReadBool("Maximiert"));
}

TEST(SimHauptfenster, AnEmptyProfileKeepsTheDesignedPlacementAndMaximisedComesBackMaximised) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  Einstellungen e;
  const auto geoeffnet = [] {
    TFormSimHauptfenster fenster;
    fenster.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    EXPECT_FALSE(fenster.isMaximized());
    return fenster.geometry();
  };
  const QRect entworfen = geoeffnet();
  platform::Registry(platform::RegistryRoot::CurrentUser).deleteKey("Software\\Rovu3\\Rorezar");
  // A stored height of 0 keeps the designed placement, whatever else is stored.
  ProfilSchreiben([](TRovuRegistry& r) {
    r.WriteInteger("Top", 5);
    r.WriteInteger("Left", 5);
    r.WriteInteger("Width", 300);
  });
  EXPECT_EQ(geoeffnet(), entworfen);
  ProfilSchreiben([](TRovuRegistry& r) {
    r.WriteBool("Maximiert", true);
    r.WriteInteger("Height", 300);
  });
  TFormSimHauptfenster fenster;
  fenster.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
  EXPECT_TRUE(fenster.isMaximized());
}

TEST(SimHauptfenster, CommandsFollowTheRunStateAndDeveloperCommandsAreHidden) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  Einstellungen e;
  TFormSimHauptfenster fenster;
  fenster.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
  EXPECT_EQ(fenster.Laufzustand, LaufzustandInitial);
  EXPECT_TRUE(fenster.Aktion("Action_Simulation_FahrplanOeffnen")->isEnabled());
  EXPECT_FALSE(fenster.Aktion("Action_Simulation_Start")->isEnabled());
  EXPECT_FALSE(fenster.Aktion("Action_Simulation_Ende")->isEnabled());
  for (const char* versteckt : {"Action_Hilfe_Mehrsprachig", "Action_Hilfe_Debug", "Action_Hilfe_ObjektBaum",
                                "Action_Hilfe_1000Hz", "Action_Hilfe_500Hz", "Action_Hilfe_2000Hz",
                                "Action_Hilfe_Screenshot", "Action_Konfig_DLR"})
    EXPECT_FALSE(fenster.Aktion(versteckt)->isVisible()) << versteckt;
  // With one game controller or none the assignment commands stay out of the menu.
  EXPECT_FALSE(fenster.Aktion("Action_Konfig_AutoZuordnung")->isVisible());

  // F6 hides and shows the menu bar without a run.
  fenster.MenueUmschalten();
  EXPECT_FALSE(fenster.menuBar()->isVisible());
  fenster.MenueUmschalten();
  EXPECT_TRUE(fenster.menuBar()->isVisible());

  // "Fenstergröße auf 1024x768 setzen" without a run only resizes the window.
  fenster.AktionAusfuehren("Action_Konfig_Fenstergroesse");
  EXPECT_EQ(fenster.centralWidget()->size(), QSize(1024, 768));
}

TEST(SimHauptfenster, BrowserLinksThatNameNoFileAreCommands) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  Einstellungen e;
  TFormSimHauptfenster fenster;
  fenster.show();
  // A file is followed; "zurueck" with no history only beeps; unknown words do nothing.
  testsupport::TempDir dir;
  const auto seite = dir.write("seite.htm", "<p>x</p>");
  EXPECT_TRUE(fenster.LinkAusfuehren(QString::fromStdString(seite.string())));
  EXPECT_FALSE(fenster.LinkAusfuehren(QStringLiteral("irgendwo/zurueck")));
  EXPECT_FALSE(fenster.LinkAusfuehren(QStringLiteral("unbekannt")));
  // "starten" runs "Start", which the state keeps disabled here.
  EXPECT_FALSE(fenster.LinkAusfuehren(QStringLiteral("starten")));
  EXPECT_EQ(fenster.Laufzustand, LaufzustandInitial);
}

}  // namespace

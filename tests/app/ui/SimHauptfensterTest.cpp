// The main window driven as a person would, offscreen: its start-up, the
// placement it keeps between runs of the program, and its commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QMenuBar>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "Globale.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "Warten.h"
#include "app/StartProtokoll.h"
#include "app/ui/Programm.h"
#include "app/ui/BlickpunktAuswahlForm.h"
#include "app/ui/FehlersucheForm.h"
#include "app/ui/HilfeForm.h"
#include "app/ui/InfoForm.h"
#include "app/ui/ObjektBaumForm.h"
#include "app/ui/SimHauptfensterForm.h"
#include "app/ui/StelltischForm.h"
#include "app/ui/ZugauswahlForm.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuMeldungsliste.h"
#include "foundation/RovuRegistry.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/ui/Formular.h"
#include "foundation/ui/SimEinstellungenForm.h"
#include "sound/RovuSoundVerwaltung.h"
#include "run/Rovu3Grafik.h"
#include "run/StwFahrplan.h"
#include "run/ui/ZugdatenForm.h"
#include "platform/registry/Registry.h"

namespace {

// The settings object the program body would create, for one test.
struct Einstellungen {
  TSimEinstellungen einstellungen;
  testsupport::GlobalSetzen<TSimEinstellungen*> setzen{SimEinstellungen, &einstellungen};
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
            EXPECT_TRUE(h->Sitzung.Fahrplan->ZugdatenfensterZeigen);
            EXPECT_EQ(h->windowTitle().toStdString(), "Rovu Fahrsimulator");
            EXPECT_EQ(QApplication::applicationName().toStdString(), "Rovu Fahrsimulator");
            // Qt's own buttons speak the program's language.
            QMessageBox frage(QMessageBox::Question, h->windowTitle(), QString(), QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(frage.button(QMessageBox::Yes)->text().remove('&').toStdString(), "Ja");
            EXPECT_EQ(frage.button(QMessageBox::No)->text().remove('&').toStdString(), "Nein");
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
      "TFormBlickpunktAuswahl.Create",
      "TFormZugauswahl.Create",
      "TFormStelltisch.Create",
      "TFormRovuNetzwerk.Create",
      "TFormEingabegeraete.Create",
      "TFormBefehl.Create",
      "TFormBefehl.Hauptfenster",
      "TFormZugdaten.Create",
      "TFormSimHauptfenster.FormShow",
      "Meldungsliste",
      "TSimEinstellungen.Initialisieren",
      "TFormRovuNetzwerk.FifoErzeugen",
      "TRovu3Grafik.Create",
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster, 30000));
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
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&fenster, 30000));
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
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster, 30000));
  EXPECT_TRUE(fenster.isMaximized());
}

TEST(SimHauptfenster, CommandsFollowTheRunStateAndDeveloperCommandsAreHidden) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  Einstellungen e;
  TFormSimHauptfenster fenster;
  fenster.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster, 30000));
  EXPECT_EQ(fenster.Sitzung.Laufzustand, LaufzustandInitial);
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

  // "Fenstergröße auf 1024x768 setzen" without a run only resizes the window,
  // and never beyond the screen (the offscreen screen is 800 x 600).
  fenster.AktionAusfuehren("Action_Konfig_Fenstergroesse");
  const QRect frei = fenster.screen()->availableGeometry();
  EXPECT_TRUE(frei.contains(fenster.frameGeometry())) << frei.width() << "x" << frei.height();
  if (frei.width() >= 1100 && frei.height() >= 900) {
    EXPECT_EQ(fenster.centralWidget()->size(), QSize(1024, 768));
  }
}

// Outside a run every window of the help menu opens from its command in each
// state, and the commands of a running simulation stay disabled.
TEST(SimHauptfenster, TheSmallWindowsOpenFromTheirCommandsInEveryStateOutsideARun) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  Einstellungen e;
  // The window fixes its own folders; the ones from before come back at the end.
  const testsupport::GlobalSetzen<std::string> datenordnerZurueck(Datenverzeichnis, Datenverzeichnis);
  const testsupport::GlobalSetzen<std::string> programmordnerZurueck(Programmverzeichnis, Programmverzeichnis);
  TFormSimHauptfenster fenster;
  TFormBlickpunktAuswahl blickpunkte(&fenster);
  TFormZugauswahl zugauswahl(&fenster);
  TFormStelltisch stelltisch(&fenster);
  fenster.KleineFensterSetzen(&blickpunkte, &zugauswahl, &stelltisch);
  fenster.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster, 30000));
  const testsupport::Datenordner datenordner(ROVU_DEMO);
  const testsupport::GlobalSetzen<std::string> programmordner(Programmverzeichnis, ROVU_PROGRAMMORDNER);
  SimEinstellungen->SystemTempBenutzen = true;
  testsupport::TempDir temp;
  SimEinstellungen->SystemTempVerzeichnis = temp.path().string() + "/";

  // Runs the command and closes the modal window it opens; true when that window was of type T.
  const auto oeffnet = [&fenster]<typename T>(const char* aktion, T*) {
    bool gesehen = false;
    QTimer warten;
    QObject::connect(&warten, &QTimer::timeout, [&gesehen] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible()) return;
      gesehen = dynamic_cast<T*>(d) != nullptr;
      d->reject();
    });
    warten.start(10);
    fenster.AktionAusfuehren(aktion);
    return gesehen;
  };
  const auto zustand = [&](uint8_t z) {
    if (z == LaufzustandFahrplanGeladen) fenster.Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
    if (z == LaufzustandZugGewaehlt) fenster.Sitzung.ZugWaehlen(fenster.Sitzung.Fahrplan->ZugSuchenNachNummer("2701"));
  };
  for (const uint8_t z : {LaufzustandInitial, LaufzustandFahrplanGeladen, LaufzustandZugGewaehlt}) {
    SCOPED_TRACE(static_cast<int>(z));
    zustand(z);
    ASSERT_EQ(fenster.Sitzung.Laufzustand, z);
    EXPECT_TRUE(oeffnet("Action_Hilfe_Info", static_cast<TFormInfo*>(nullptr)));
    EXPECT_TRUE(oeffnet("Action_Hilfe_Fehlersuche", static_cast<TFormFehlersuche*>(nullptr)));
    // The developer's object tree is hidden, and with it its command: it opens when called.
    EXPECT_FALSE(fenster.Aktion("Action_Hilfe_ObjektBaum")->isEnabled());
    bool baum = false;
    QTimer::singleShot(0, [&baum] {
      auto* d = dynamic_cast<TFormObjektBaum*>(QApplication::activeModalWidget());
      baum = d != nullptr;
      if (d) d->reject();
    });
    fenster.ObjektBaumZeigen();
    EXPECT_TRUE(baum);
    for (const char* imLauf : {"Action_Navigation_ZugUebernehmen", "Action_Navigation_Streckenpunkt",
                               "Action_Navigation_Streckenplan", "Action_Hilfe_Stellwerk"})
      EXPECT_FALSE(fenster.Aktion(imLauf)->isEnabled()) << imLauf;
  }
  // The train selection's tree follows the timetable.
  EXPECT_EQ(zugauswahl.TreeViewZugauswahl->topLevelItemCount(), fenster.TreeViewZugauswahl->topLevelItemCount());

  // The manual opens in the program's own help window, once made and then kept.
  // (The window classes carry no meta-object of their own: found by their C++ type.)
  const auto hilfefenster = [&fenster] {
    std::vector<TFormHilfe*> liste;
    for (QWidget* w : fenster.findChildren<QWidget*>())
      if (auto* h = dynamic_cast<TFormHilfe*>(w)) liste.push_back(h);
    return liste;
  };
  fenster.AktionAusfuehren("Action_Hilfe_Dokumentation");
  ASSERT_EQ(hilfefenster().size(), 1u);
  TFormHilfe* hilfe = hilfefenster().front();
  ASSERT_NE(hilfe, nullptr);
  EXPECT_TRUE(hilfe->isVisible());
  EXPECT_TRUE(hilfe->Geladen());
  hilfe->close();
  fenster.AktionAusfuehren("Action_Hilfe_Dokumentation");
  EXPECT_EQ(hilfefenster().size(), 1u);
  EXPECT_TRUE(hilfe->isVisible());
  hilfe->close();

  fenster.KleineFensterSetzen(nullptr, nullptr, nullptr);
}

// The graphics settings opened from the main window name the device the
// program draws with by what it is here, an OpenGL context, not by a
// Direct3D device type; the stored choice stays its index.
TEST(SimHauptfenster, TheGraphicsSettingsNameTheDeviceByWhatItIsHere) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  Einstellungen e;
  const testsupport::GlobalSetzen<std::string> datenordnerZurueck(Datenverzeichnis, Datenverzeichnis);
  // The settings dialog the program body installs.
  const testsupport::GlobalSetzen<TSimEinstellungen::TSimDialogFabrik> fabrikZurueck(
      TSimEinstellungen::SimDialogFabrik, TSimEinstellungen::SimDialogFabrik);
  TFormSimEinstellungen::AlsDialogEinsetzen();
  TFormSimHauptfenster fenster;
  fenster.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster, 30000));
  QStringList geraete;
  QTimer warten;
  QObject::connect(&warten, &QTimer::timeout, [&geraete] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible()) return;
    if (auto* liste = d->findChild<QComboBox*>(QStringLiteral("ComboBoxDevice")))
      for (int i = 0; i < liste->count(); ++i) geraete << liste->itemText(i);
    d->reject();
  });
  warten.start(10);
  fenster.AktionAusfuehren("Action_Konfig_Einstellungen");
  ASSERT_FALSE(geraete.isEmpty()) << "no device listed";
  EXPECT_EQ(geraete.front(), QStringLiteral("OpenGL"));
  for (const QString& g : geraete) EXPECT_FALSE(g.contains(QStringLiteral("HAL"))) << g.toStdString();
  EXPECT_EQ(e.einstellungen.Device, 0u);
}

// The window fitted into a screen: cut to the screen, then moved onto it.
TEST(SimHauptfenster, AWindowIsFittedIntoTheScreenItIsOn) {
  const QRect gross(0, 0, 1280, 1024);
  const QRect klein(0, 0, 800, 600);
  const QRect rechts(1280, 0, 1024, 768);  // a second screen right of the first
  const QMargins rahmen(4, 24, 4, 4);
  struct Fall {
    QRect gewuenscht;
    QMargins rahmen;
    QRect verfuegbar;
    QRect erwartet;
  } faelle[] = {
      // Fits: unchanged.
      {{50, 150, 1024, 768}, {}, gross, {50, 150, 1024, 768}},
      // Taller than the screen: cut to it with the frame, and moved up.
      {{50, 150, 1024, 768}, {}, klein, {0, 0, 800, 600}},
      {{10, 40, 1024, 768}, rahmen, klein, {4, 24, 792, 572}},
      // A stored placement beyond the right and bottom edges comes back.
      {{1200, 900, 400, 300}, {}, gross, {880, 724, 400, 300}},
      // And beyond the left and top edges.
      {{-500, -80, 400, 300}, rahmen, gross, {4, 24, 400, 300}},
      // On the second screen the second screen's area holds.
      {{1300, 10, 1200, 700}, {}, rechts, {1280, 10, 1024, 700}},
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(FensterEinpassen(f.gewuenscht, f.rahmen, f.verfuegbar), f.erwartet)
        << f.gewuenscht.x() << "," << f.gewuenscht.y() << " " << f.gewuenscht.width() << "x" << f.gewuenscht.height();
}

TEST(SimHauptfenster, AStoredPlacementLargerThanTheScreenIsRestoredWithinIt) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  Einstellungen e;
  ProfilSchreiben([](TRovuRegistry& r) {
    r.WriteInteger("Top", 300);
    r.WriteInteger("Left", -200);
    r.WriteInteger("Height", 1500);
    r.WriteInteger("Width", 2000);
  });
  TFormSimHauptfenster fenster;
  fenster.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster, 30000));
  EXPECT_TRUE(fenster.screen()->availableGeometry().contains(fenster.frameGeometry()));
}

// A machine without sound output (a server, a user without speakers) starts
// without a box to click: the report waits in the message list.
TEST(SimHauptfenster, WithoutSoundOutputTheStartReportsInTheListAndAsksNothing) {
  // No OpenAL backend of that name: the default output cannot open. Taken
  // when OpenAL is first used in the process.
  setenv("ALSOFT_DRIVERS", "keiner", 1);
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  Einstellungen e;
  std::vector<std::string> kaesten;
  WarnungsFensterSetzen([&](const std::string& text) { kaesten.push_back(text); });
  {
    TFormSimHauptfenster fenster;
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster, 30000));
    auto* sound = dynamic_cast<TSoundVerwaltung*>(fenster.Grafik()->Zentrale->SoundVerwaltung.get());
    ASSERT_NE(sound, nullptr);
    if (sound->Verfuegbar()) {
      WarnungsFensterSetzen({});
      GTEST_SKIP() << "OpenAL had already opened an output in this process";
    }
    ASSERT_NE(Meldungsliste(), nullptr);
    // A warning in the user's words, with the system's reason: no sound
    // device opened, the program goes on silent.
    const std::string erwartet = "Keine Tonausgabe: das Programm läuft ohne Ton (kein Tonausgabegerät ließ sich öffnen)";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Meldungsliste()->Text().find(erwartet) != std::string::npos; },
                                int(testsupport::kFrist.count())));
    EXPECT_TRUE(kaesten.empty()) << kaesten.front();
    const std::string text = Meldungsliste()->Text();
    EXPECT_NE(text.find(erwartet), std::string::npos) << text;
    // A warning's sign, not an error's: the program works, only silent.
    for (size_t i = 0; i < Meldungsliste()->Anzahl(); ++i)
      if (Meldungsliste()->Zeile(i).find("Keine Tonausgabe") != std::string::npos) {
        EXPECT_EQ(Meldungsliste()->Schwere(i), 2);
      }
    EXPECT_TRUE(fenster.TBXToolWindowMeldungen->isVisible());
  }
  WarnungsFensterSetzen({});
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
  EXPECT_EQ(fenster.Sitzung.Laufzustand, LaufzustandInitial);
}

}  // namespace

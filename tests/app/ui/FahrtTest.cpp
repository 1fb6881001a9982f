// The road of a run from the main window, driven as a person would: load the
// timetable, choose the passenger train, start, wait for the train, drive it
// with the keyboard, end the run, start again with the same train.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QScreen>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>

#include "../../network/AusbilderNachrichten.h"
#include "FahrtAblauf.h"
#include "LaufFenster.h"
#include "Artefakt.h"
#include "Bildanteile.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "Warten.h"
#include "app/ui/BlickpunktAuswahlForm.h"
#include "app/ui/FahrplanEditorForm.h"
#include "app/ui/FehlersucheForm.h"
#include "app/ui/SimHauptfensterForm.h"
#include "app/ui/StelltischForm.h"
#include "app/ui/Streckenplan2DForm.h"
#include "app/ui/StreckenplanZeichnen.h"
#include "app/ui/ZugauswahlForm.h"
#include "cab/RovuFuehrerstand.h"
#include "cab/RovuFuehrerstandsgrafik.h"
#include "cab/protection/RovuPZB_IndusiI54.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuMeldungsliste.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/ui/ListBoxIcon.h"
#include "input/ui/EingabegeraeteForm.h"
#include "models/RovuModellArten.h"
#include "network/ui/RovuNetzwerkForm.h"
#include "run/Rovu3Grafik.h"
#include "run/RovuSpielSteuerung.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "run/Bestenliste.h"
#include "run/ui/BefehlForm.h"
#include "run/ui/ErgebnisForm.h"
#include "run/ui/Rovu3DFenster.h"
#include "run/ui/ZugdatenForm.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"
#include "track/Streckenvorschau.h"
#include "vehicle/RovuFahrzeug.h"

namespace {


// The Linux key codes of the demo keyboard layout's driving keys.
enum : quint32 { KeyW = 17, KeyU = 22, KeyF = 33, KeyH = 35, KeyUp = 103, KeyPageUp = 104, KeyDown = 108 };

using testsupport::Anteil;
using testsupport::IstHimmel;
using testsupport::IstLand;
using testsupport::IstPult;
using testsupport::IstZifferblatt;

// "Fahrplan neu starten..." answered with yes.
void FahrplanNeuStarten(TFormSimHauptfenster& fenster) {
  QTimer::singleShot(0, [] {
    auto* frage = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(frage, nullptr);
    frage->button(QMessageBox::Yes)->click();
  });
  fenster.Aktion("Action_Simulation_FahrplanNeustart")->trigger();
}

class Fahrt : public testsupport::LaufFensterTest {
 protected:
  void SetUp() override {
    FensterAufbauen(QSize(1000, 600));
    // The user loads the demo keyboard layout in the input-device window.
    TTastatur& tastatur = *eingabe->Verwaltung.Tastatur;
    ASSERT_EQ(tastatur.LadenDatei(Datenverzeichnis, "_setup\\input\\Rovu-Demo.keyboard.xml", nullptr), 0u);
  }
  // A key pressed and released in whatever part of the window has the focus.
  void Druecken(Qt::Key taste) { QTest::keyClick(&Fokus(), taste); }
  // What the X server shows of the output window, kept as an artifact; none offscreen.
  QImage Bildschirmfoto() { return Aufnahme("hauptfenster_fahrt.png"); }
  // The first departure of the train's timetable: its signal is clear then.
  static double Abfahrt(const TZug& zug) {
    for (const auto& e : zug.Fahrplan) {
      if (e->Abf > 0) return e->Abf;
    }
    return 0;
  }
  // The main window as the keyboard's target during the run.
  void Tippen(testsupport::FahrtAblauf& a, const char* name, int qtTaste, quint32 code) {
    a.Nach(name, 0.05, [this, qtTaste, code] { testsupport::TasteSenden(Fokus(), qtTaste, code, true); })
        .Nach(name, 0.25, [this, qtTaste, code] { testsupport::TasteSenden(Fokus(), qtTaste, code, false); });
  }

  // The first steps of a run: a time jump until the train is placed and its cab view shown;
  // the demo's welcome page that comes with the train is read and closed.
  testsupport::FahrtAblauf& BisImFuehrerstand(testsupport::FahrtAblauf& a, const TZug& zug) {
    BisAufgegleist(a, zug).Wenn(
        "Führerstand", [this] { return Steuerung().Ansichtsart() == AnsichtFuehrerstand; }, [] {});
    return BefehlLesen(a);
  }
  // A time jump until the player's train is placed.
  testsupport::FahrtAblauf& BisAufgegleist(testsupport::FahrtAblauf& a, const TZug& zug) {
    return a.Wenn("im Lauf", [this] { return fenster->Aktion("Action_Simulation_Zeitsprung")->isEnabled(); },
                  [this] { Druecken(Qt::Key_F4); })
        .Wenn("Zug aufgegleist", [&zug] { return zug.Aufgegleist() && zug.Spielerzug; },
              [this] {
                if (Steuerung().Zeitsprung) Druecken(Qt::Key_F4);
              });
  }
  // The order window shows the demo's welcome page; its link "Schließen" closes it.
  // With `text`, what the page says is kept, and with `bild` what the X server shows of it.
  testsupport::FahrtAblauf& BefehlLesen(testsupport::FahrtAblauf& a, std::string* text = nullptr,
                                        QImage* bild = nullptr) {
    return a.Wenn("Befehl gezeigt", [this] { return befehl->isVisible(); },
                  [this, text, bild] {
                    if (text) *text = befehl->Browser->toPlainText().toStdString();
                    if (bild && QGuiApplication::platformName() == "xcb") {
                      QApplication::processEvents();
                      *bild = befehl->screen()->grabWindow(befehl->winId()).toImage().convertToFormat(
                          QImage::Format_RGB32);
                      bild->save(QString::fromStdString(testsupport::Artefakt("befehl_willkommen.png").string()));
                    }
                    LinkKlicken(*befehl->Browser, "Schließen");
                  })
        .Wenn("Befehl geschlossen", [this] { return !befehl->isVisible(); }, [] {});
  }
};

// An LZB end point lies ahead in the train's look-ahead, pending or scanned.
bool LZBEndeVoraus(const TZug& zug) {
  if (!zug.Vorschau) return false;
  for (const auto* liste : {&zug.Vorschau->Vormerkungen, &zug.Vorschau->Punkte}) {
    for (const TVorschaupunktEintrag& p : *liste)
      if (p.Art == VorschauLZB && p.Geschw == LZBEnde && !p.Passiert) return true;
  }
  return false;
}

TEST_F(Fahrt, ThePassengerTrainIsDrivenByKeyboardEndedAndStartedAgain) {
  // Typed keys follow the window focus, which only a real window system keeps
  // as a person has it; the offscreen platform activates every window it shows.
  // The test runs in a real window under Xvfb (app_fahrt_xvfb).
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs a real window system";
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  Klicken(QStringLiteral("RB"));
  ASSERT_EQ(fenster->Sitzung.Laufzustand, LaufzustandZugGewaehlt);
  TZug* rb = fenster->Sitzung.GewaehlterZug();

  QImage bild;
  uint8_t ansichtBeiAbfahrt = AnsichtGleispunkt;
  bool pauseHaken = false, zeitrafferHaken = false;
  uint8_t zustandImLauf = 0;
  float wegAnfang = 0, wegEnde = 0, vEnde = 0;
  double simAnfang = 0, simEnde = 0;
  bool zugdatenGezeigt = false, buchfahrplan = false, zugdatenHaken = false;
  bool lzbEndeVorher = true, lzbEndeNachher = false;
  testsupport::FahrtAblauf ablauf([this] { Druecken(Qt::Key_Escape); });
  // Once the loading frames are done, the commands of a running simulation come back.
  ablauf.Wenn("im Lauf", [&] { return fenster->Aktion("Action_Simulation_Zeitsprung")->isEnabled(); }, [&] {
          zustandImLauf = fenster->Sitzung.Laufzustand;
          Druecken(Qt::Key_F4);  // time jump until the train comes
        })
      .Wenn("Zug aufgegleist und steht", [&] { return rb->Aufgegleist() && rb->Geschwindigkeit == 0.0f; },
            [&] {
              if (Steuerung().Zeitsprung) Druecken(Qt::Key_F4);
            });
  // The timetable gives the train a welcome page for the driver's first start.
  std::string willkommen;
  QImage befehlsbild;
  BefehlLesen(ablauf, &willkommen, &befehlsbild)
      .Nach("Zeitraffer", 0.3, [&] { Druecken(Qt::Key_F1); })
      // F2 in the message list pauses like the menu entry, and F2 again goes on.
      .Nach("Pause", 0.1, [&] { QTest::keyClick(fenster->ListBoxIconMeldungen, Qt::Key_F2); })
      .Wenn("pausiert", [&] { return Steuerung().PauseZustand() == PauseAn; }, [&] {
        fenster->HakenAktualisieren();
        pauseHaken = fenster->Aktion("Action_Simulation_Pause")->isChecked();
        zeitrafferHaken = fenster->Aktion("Action_Simulation_Zeitraffer")->isChecked();
        QTest::keyClick(fenster->ListBoxIconMeldungen, Qt::Key_F2);
      })
      .Wenn("läuft wieder", [&] { return Steuerung().PauseZustand() == PauseLaeuft; }, [] {})
      .Wenn("Abfahrtzeit", [&] { return Simsekunden() >= Abfahrt(*rb) * 86400.0; }, [&] { bild = Bildschirmfoto();
            ansichtBeiAbfahrt = Steuerung().Ansichtsart();
            // The take-over showed the train data with the booklet our library drew.
            zugdatenGezeigt = zugdaten->isVisible();
            buchfahrplan = !zugdaten->Bild.isNull();
            fenster->HakenAktualisieren();
            zugdatenHaken = fenster->Aktion("Action_Konfig_Zugdaten")->isChecked();
            Druecken(Qt::Key_F7);
          })
      .Wenn("Zugdaten ausgeblendet", [&] { return !zugdaten->isVisible(); }, [&] {
        lzbEndeVorher = LZBEndeVoraus(*rb);
        fenster->Aktion("Action_Hilfe_LZBEnde")->trigger();
        lzbEndeNachher = LZBEndeVoraus(*rb);
      });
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
    Druecken(Qt::Key_Escape);
  });
  ablauf.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();

  EXPECT_TRUE(ablauf.Fertig());
  EXPECT_NE(willkommen.find("Fahren Sie von Nordheim nach Suedtal"), std::string::npos) << willkommen;
  if (!befehlsbild.isNull()) {
    // The page on the screen: a white sheet with dark lines of text.
    const QRect blatt = befehlsbild.rect();
    EXPECT_GT(Anteil(befehlsbild, blatt, [](QRgb p) { return std::min({qRed(p), qGreen(p), qBlue(p)}) > 235; }), 0.5);
    EXPECT_GT(Anteil(befehlsbild, blatt, [](QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}) < 80; }), 0.01);
  }
  EXPECT_EQ(zustandImLauf, LaufzustandLaeuft);
  EXPECT_EQ(fenster->Sitzung.Laufzustand, LaufzustandBeendet);
  EXPECT_GE(simEnde - simAnfang, 20.0);
  EXPECT_GT(vEnde, 1.0f);
  EXPECT_GT(wegEnde - wegAnfang, 10.0f);
  EXPECT_TRUE(fenster->Aktion("Action_Simulation_Fortsetzen")->isEnabled());
  // Start is not left grey: it starts the train anew.
  EXPECT_TRUE(fenster->Aktion("Action_Simulation_Start")->isEnabled());
  EXPECT_TRUE(pauseHaken);
  EXPECT_TRUE(zeitrafferHaken);
  // The placed train is driven from its cab: the cab view with the panel below the windscreen.
  EXPECT_EQ(ansichtBeiAbfahrt, AnsichtFuehrerstand);
  EXPECT_TRUE(zugdatenGezeigt);
  EXPECT_TRUE(buchfahrplan);
  EXPECT_TRUE(zugdatenHaken);
  EXPECT_FALSE(lzbEndeVorher);
  EXPECT_TRUE(lzbEndeNachher);
  if (!bild.isNull()) {
    const int w = bild.width(), h = bild.height();
    // Through the windscreen: sky and the green land beside the track.
    const QRect scheibe(0, h / 20, w / 2, h / 2 - h / 20);
    EXPECT_GT(Anteil(bild, scheibe, IstHimmel), 0.10) << "no sky in the 3D view";
    EXPECT_GT(Anteil(bild, scheibe, IstLand), 0.05) << "no land in the 3D view";
    // The desk below it: its grey and the white dial faces.
    const QRect pult(0, h * 6 / 10, w / 2, h * 3 / 10);
    EXPECT_GT(Anteil(bild, pult, IstPult), 0.30) << "no desk";
    EXPECT_GT(Anteil(bild, pult, IstZifferblatt), 0.05) << "no dials";
  }

  // "Ergebnis-Fenster..." after the run ended with Esc: the drive and its result.
  TBesteneintrag ergebnis;
  QString ergebnisTitel;
  QTimer::singleShot(0, [&] {
    auto* f = dynamic_cast<TFormErgebnis*>(QApplication::activeModalWidget());
    ASSERT_NE(f, nullptr);
    ergebnis = f->Ergebnis;
    ergebnisTitel = f->windowTitle();
    f->accept();
  });
  fenster->Aktion("Action_Hilfe_Ergebnis")->trigger();
  EXPECT_TRUE(ergebnisTitel.startsWith("RB 2701")) << ergebnisTitel.toStdString();
  EXPECT_GT(ergebnis.Fahrzeit * 86400.0, 20.0);
  EXPECT_GT(ergebnis.Datum, 0.0);
  EXPECT_GT(ergebnis.Verbrauch, 0.0f);
  EXPECT_TRUE(ergebnis.Elektrisch) << "the electric locomotive's result is not told in kWh";

  // "Fahrplan neu starten..." and yes: the same timetable, the route kept, the
  // train still chosen and marked: Start starts it.
  FahrplanNeuStarten(*fenster);
  ASSERT_EQ(fenster->Sitzung.Laufzustand, LaufzustandZugGewaehlt);
  EXPECT_FALSE(fenster->Sitzung.StreckeGeladen);
  EXPECT_EQ(fenster->Sitzung.GewaehlterZug()->Nummer, "2701");
  EXPECT_TRUE(fenster->Aktion("Action_Simulation_Start")->isEnabled());
  ASSERT_NE(fenster->TreeViewZugauswahl->currentItem(), nullptr);
  EXPECT_TRUE(fenster->TreeViewZugauswahl->currentItem()->text(0).contains("2701"));

  // The second run ends by closing the main window: it stays until the 3D phase has returned.
  uint8_t zweiterLauf = 0;
  bool offenNachSchliessen = false;
  bool geschlossen = false;
  fenster->Geschlossen = [&] { geschlossen = true; };
  testsupport::FahrtAblauf nochmal([this] { Druecken(Qt::Key_Escape); });
  nochmal.Wenn("wieder im Lauf", [&] { return fenster->Aktion("Action_Simulation_Ende")->isEnabled(); }, [&] {
    zweiterLauf = fenster->Sitzung.Laufzustand;
    fenster->close();
    offenNachSchliessen = fenster->isVisible();
  });
  nochmal.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();
  EXPECT_EQ(zweiterLauf, LaufzustandLaeuft);
  EXPECT_TRUE(offenNachSchliessen);
  EXPECT_TRUE(fenster->Sitzung.StreckeGeladen);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !fenster->isVisible() && geschlossen; }, 30000));
}

// An order for the player's train at its next signal, as a track event
// gives it: the window shows the demo's template filled with the train and
// the signal, and its link "Verstanden" closes it again.
TEST_F(Fahrt, AnOrderAtTheSignalShowsTheFilledTemplateUntilItIsUnderstood) {
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  Klicken(QStringLiteral("RB"));
  TZug* rb = fenster->Sitzung.GewaehlterZug();
  ASSERT_NE(rb, nullptr);
  std::string seite;
  testsupport::FahrtAblauf ablauf([this] { Druecken(Qt::Key_Escape); });
  BisAufgegleist(ablauf, *rb);
  BefehlLesen(ablauf)
      // Form 1, start part 1, destination part 1.
      .Nach("Befehl", 0.1, [&] { rb->BefehlErteilen(0, "1000101"); })
      .Wenn("Befehl gezeigt", [this] { return befehl->isVisible(); },
            [&] {
              seite = befehl->Browser->toPlainText().toStdString();
              LinkKlicken(*befehl->Browser, "Verstanden");
            })
      .Wenn("verstanden", [this] { return !befehl->isVisible(); }, [this] { Druecken(Qt::Key_Escape); });
  ablauf.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();
  EXPECT_TRUE(ablauf.Fertig());
  EXPECT_NE(seite.find("Für Zug 2701"), std::string::npos) << seite;
  EXPECT_NE(seite.find("Sie dürfen am haltzeigenden Hauptsignal"), std::string::npos) << seite;
  EXPECT_EQ(seite.find('@'), std::string::npos) << seite;  // every placeholder filled or blanked
}

// A trainer station that asks for the written orders takes them over: the
// driver's order window stays hidden and the order waits for the station.
TEST_F(Fahrt, ATrainerStationTakingTheOrdersKeepsTheOrderWindowHidden) {
  // The run is ended by a typed key, which only a real window system delivers.
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs a real window system";
  TFormRovuNetzwerk netz(fenster.get());
  fenster->NetzwerkfensterSetzen(&netz);
  netz.EditPort->setText("0");
  netz.ServerStarten();
  ASSERT_TRUE(netz.Netzwerk.ServerAktiv());
  std::string fehler;
  auto leiter = testclient::AusbilderVerbinden(netz.Netzwerk.Port(), "Leiter", {0x0012}, fehler);
  ASSERT_TRUE(leiter) << fehler;
  ASSERT_TRUE(testsupport::Warten([&] { return netz.Netzwerk.Befehlsausbilder() == 1; }));
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  Klicken(QStringLiteral("RB"));
  TZug* rb = fenster->Sitzung.GewaehlterZug();
  ASSERT_NE(rb, nullptr);
  bool gezeigt = false;
  uint32_t befehle = 0;
  testsupport::FahrtAblauf ablauf([this] { Druecken(Qt::Key_Escape); });
  BisAufgegleist(ablauf, *rb)
      .Nach("eine Sekunde im Führerstand", 1.0, [&] {
        befehle = rb->AusbilderBefehle;
        Druecken(Qt::Key_Escape);
      });
  QTimer wache;
  QObject::connect(&wache, &QTimer::timeout, [&] { gezeigt = gezeigt || befehl->isVisible(); });
  wache.start(10);
  ablauf.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();
  EXPECT_TRUE(ablauf.Fertig());
  EXPECT_FALSE(gezeigt);
  EXPECT_EQ(befehle, 1u);
  leiter.reset();
  fenster->NetzwerkfensterSetzen(nullptr);
}

// A restart asked for during a run (as a desk does it) ends the run, reloads
// the timetable and starts again with the same train; the next end stays ended.
TEST_F(Fahrt, ARestartWithTheTrainsFileStartsOnceMore) {
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  Klicken(QStringLiteral("RB"));
  const std::string datei = fenster->Sitzung.GewaehlterZug()->Dateiname();
  // Every run takes over its train once its loading frames are done: counted here.
  int laeufe = 0;
  bool erledigt = false;
  TZug* neu = nullptr;
  const auto nachLaden = fenster->Grafik()->NachLaden;
  fenster->Grafik()->NachLaden = [&, nachLaden] {
    ++laeufe;
    erledigt = false;
    nachLaden();
  };
  // In the first run the desk asks for the restart; the second is ended with
  // Esc; a restart that keeps coming back is ended by closing the window.
  QTimer wache;
  QObject::connect(&wache, &QTimer::timeout, [&] {
    if (erledigt || !fenster->Aktion("Action_Simulation_Ende")->isEnabled()) return;
    erledigt = true;
    if (laeufe == 1) {
      fenster->Sitzung.ZugFreigeben(datei);
    } else if (laeufe == 2) {
      neu = fenster->Sitzung.GewaehlterZug();
      Druecken(Qt::Key_Escape);
    } else {
      fenster->close();
    }
  });
  wache.start(20);
  fenster->Aktion("Action_Simulation_Start")->trigger();
  EXPECT_EQ(laeufe, 2);
  ASSERT_NE(neu, nullptr);
  EXPECT_EQ(neu->Dateiname(), datei);
  EXPECT_FALSE(fenster->Sitzung.NeustartAngefordert);
  EXPECT_EQ(fenster->Sitzung.Laufzustand, LaufzustandBeendet);
}

// "Separates Fenster": the run draws into a window of its own, titled "Rovu"
// with a client area of 1024 x 768, which goes again with the run.
TEST_F(Fahrt, TheSeparateWindowComesAndGoesWithTheRun) {
  SimEinstellungen->VollbildModus = 2;
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  Klicken(QStringLiteral("RB"));
  const auto separat = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "Rovu3DFenster" && w->isVisible()) return w;
    return static_cast<QWidget*>(nullptr);
  };
  QString titel;
  QSize groesse;
  testsupport::FahrtAblauf ablauf([this] { Druecken(Qt::Key_Escape); });
  ablauf.Wenn("im Lauf", [&] { return fenster->Aktion("Action_Simulation_Ende")->isEnabled() && separat(); }, [&] {
    titel = separat()->windowTitle();
    groesse = separat()->size();
    Druecken(Qt::Key_Escape);
  });
  ablauf.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();
  EXPECT_EQ(titel.toStdString(), "Rovu");
  // On a screen too small for it the window takes what the screen has.
  const QRect frei = fenster->screen()->availableGeometry();
  if (frei.contains(QRect(50, 150, 1024, 768))) {
    EXPECT_EQ(groesse, QSize(1024, 768));
  } else {
    EXPECT_LE(groesse.width(), frei.width());
    EXPECT_LE(groesse.height(), frei.height());
  }
  EXPECT_EQ(separat(), nullptr);
  EXPECT_EQ(fenster->Sitzung.Laufzustand, LaufzustandBeendet);
}

// The share of sampled pixels in `r` that differ between two pictures by more than a little.
double Unterschied(const QImage& a, const QImage& b, const QRect& r) {
  int anders = 0, alle = 0;
  for (int y = r.top(); y <= r.bottom(); y += 2) {
    for (int x = r.left(); x <= r.right(); x += 2, ++alle) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      anders += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 30;
    }
  }
  return alle ? static_cast<double>(anders) / alle : 0;
}
bool IstWeiss(QRgb p) { return std::min({qRed(p), qGreen(p), qBlue(p)}) > 245; }
bool IstSchwarz(QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}) < 8; }
// The cab clock's lit digits (orange on dark).
bool IstUhrziffer(QRgb p) { return qRed(p) > 150 && qRed(p) > qBlue(p) + 80; }

// Every view key during a run shows its view and brings the cab back, and the
// run goes on; the menu's entry takes the same road as its key.
TEST_F(Fahrt, EveryViewShowsAndTheCabComesBackWhileTheRunGoesOn) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs a real window system";
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  Klicken(QStringLiteral("RB"));
  TZug* rb = fenster->Sitzung.GewaehlterZug();
  // The cab's picture of a view direction, by its name.
  const auto fstBild = [this](const char* name) {
    const auto* fst = dynamic_cast<const TFuehrerstand*>(Steuerung().Fuehrerstand());
    return Steuerung().Ansichtsart() == AnsichtFuehrerstand && fst && fst->AktuelleGrafik &&
           fst->AktuelleGrafik->GrafikName == name;
  };
  const auto aussen = [this](int32_t kamera) {
    return Steuerung().Ansichtsart() == AnsichtAussen && Steuerung().Kameraart == kamera;
  };
  // The cab's view keys of the demo layout: up the view ahead without the desk, down the desk again.
  // Held for a quarter second, so the keyboard's poll in a frame sees it.
  const auto richtung = [this](int qtTaste, quint32 code) {
    testsupport::TasteSenden(Fokus(), qtTaste, code, true);
    QTimer::singleShot(250, [this, qtTaste, code] { testsupport::TasteSenden(Fokus(), qtTaste, code, false); });
  };
  enum Art { Pult, Ohne, Aussen };
  struct Ansicht {
    const char* name;
    std::function<void()> waehlen;
    std::function<bool()> da;
    Art art;
    QImage bild{};
    double simzeit = 0;
  };
  std::vector<Ansicht> ansichten = {
      {"ansicht_aussen_vorne_f11.png", [this] { Druecken(Qt::Key_F11); }, [=] { return aussen(1); }, Aussen},
      {"ansicht_fuehrerstand_f9.png", [this] { Druecken(Qt::Key_F9); }, [=] { return fstBild("Führerstand"); }, Pult},
      {"ansicht_aussen_hinten_f12.png", [this] { Druecken(Qt::Key_F12); }, [=] { return aussen(2); }, Aussen},
      {"ansicht_aussen_vorne_menue.png", [this] { fenster->Aktion("Action_Navigation_AussenVorne")->trigger(); },
       [=] { return aussen(1); }, Aussen},
      {"ansicht_fuehrerstand_menue.png", [this] { fenster->Aktion("Action_Navigation_Fuehrerstand")->trigger(); },
       [=] { return fstBild("Führerstand"); }, Pult},
      {"ansicht_streckenblick.png", [=] { richtung(Qt::Key_Up, KeyUp); }, [=] { return fstBild("Streckenblick"); },
       Ohne},
      {"ansicht_fuehrerstand_zurueck.png", [=] { richtung(Qt::Key_Down, KeyDown); },
       [=] { return fstBild("Führerstand"); }, Pult},
  };
  QImage fuehrerstand;
  double simAnfang = 0;
  testsupport::FahrtAblauf ablauf([this] { Druecken(Qt::Key_Escape); });
  BisImFuehrerstand(ablauf, *rb)
      .Nach("Führerstand", 0.5, [&] {
        fuehrerstand = Aufnahme("ansicht_fuehrerstand.png");
        simAnfang = Simsekunden();
      });
  for (Ansicht& a : ansichten) {
    ablauf.Nach(a.name, 0.1, a.waehlen)
        .Wenn(a.name, a.da, [] {})
        .Nach(a.name, 0.5, [&] {
          a.bild = Aufnahme(a.name);
          a.simzeit = Simsekunden();
        });
  }
  ablauf.Nach("Ende", 0.1, [&] { Druecken(Qt::Key_Escape); });
  ablauf.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();

  EXPECT_TRUE(ablauf.Fertig());
  EXPECT_EQ(fenster->Sitzung.Laufzustand, LaufzustandBeendet);
  double vorher = simAnfang;
  for (const Ansicht& a : ansichten) {
    SCOPED_TRACE(a.name);
    // The run went on through every change of view.
    EXPECT_GT(a.simzeit, vorher);
    vorher = a.simzeit;
    if (a.bild.isNull() || fuehrerstand.isNull()) continue;
    const int w = a.bild.width(), h = a.bild.height();
    const QRect alles(0, 0, w, h), pult(0, h * 6 / 10, w / 3, h * 3 / 10);
    // Not the loading picture: it is white around the logo.
    EXPECT_LT(Anteil(a.bild, alles, IstWeiss), 0.2) << "the loading picture stayed";
    if (a.art != Pult) {
      // The 3D view fills the whole area: the desk is gone, sky and land are seen.
      EXPECT_GT(Unterschied(a.bild, fuehrerstand, pult), 0.5) << "the desk stayed";
      EXPECT_GT(Anteil(a.bild, alles, IstHimmel), 0.1);
      EXPECT_GT(Anteil(a.bild, alles, IstLand), 0.05);
      EXPECT_LT(Anteil(a.bild, alles, IstSchwarz), 0.05);
      // The outside views show the train in the middle of the picture.
      if (a.art == Aussen) {
        const QRect mitte(w * 4 / 10, h * 4 / 10, w / 5, h / 5);
        EXPECT_LT(Anteil(a.bild, mitte, IstHimmel) + Anteil(a.bild, mitte, IstLand), 0.7) << "no train seen";
      }
    } else {
      // The cab again: its desk where it was.
      EXPECT_GT(Anteil(a.bild, pult, IstPult), 0.30) << "no desk";
      EXPECT_LT(Unterschied(a.bild, fuehrerstand, pult), 0.2);
    }
  }
}

// "Simulation fortsetzen" goes on with the ended run: its time, its train and
// its cab as they were, time lapse too. A new run after "Fahrplan neu
// starten..." begins at normal speed.
TEST_F(Fahrt, ContinuingKeepsTheClockAndTheCabAndANewRunStartsAtNormalSpeed) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs a real window system";
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  Klicken(QStringLiteral("RB"));
  TZug* rb = fenster->Sitzung.GewaehlterZug();
  const auto hll = [rb] { return rb->SteuerndesFahrzeug()->AntriebBremse.DruckHll(); };
  QImage amEnde, weiter;
  double simEnde = 0, simWeiter = 0;
  float hllEnde = 0, hllWeiter = 0;
  bool zeitrafferWeiter = false;
  testsupport::FahrtAblauf erster([this] { Druecken(Qt::Key_Escape); });
  BisImFuehrerstand(erster, *rb)
      // The driver's brake valve to braking (F held), then time lapse.
      .Nach("bremsen", 0.5, [this] { testsupport::TasteSenden(Fokus(), Qt::Key_F, KeyF, true); })
      .Nach("bremsen", 1, [this] { testsupport::TasteSenden(Fokus(), Qt::Key_F, KeyF, false); })
      .Nach("Bremse angelegt", 2, [&] { Druecken(Qt::Key_F1); })
      .Nach("Zeitraffer", 1, [&] {
        amEnde = Aufnahme("fortsetzen_vorher.png");
        simEnde = Simsekunden();
        hllEnde = hll();
        Druecken(Qt::Key_Escape);
      });
  erster.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();
  ASSERT_TRUE(erster.Fertig());
  ASSERT_EQ(fenster->Sitzung.Laufzustand, LaufzustandBeendet);

  testsupport::FahrtAblauf zweiter([this] { Druecken(Qt::Key_Escape); });
  zweiter.Wenn("wieder im Lauf", [&] { return fenster->Aktion("Action_Simulation_Ende")->isEnabled(); }, [] {})
      .Wenn("Führerstand", [&] { return Steuerung().Ansichtsart() == AnsichtFuehrerstand; }, [] {})
      .Nach("weiter", 0.5, [&] {
        weiter = Aufnahme("fortsetzen_nachher.png");
        simWeiter = Simsekunden();
        hllWeiter = hll();
        zeitrafferWeiter = Steuerung().Zeitraffer && fenster->Grafik()->Zentrale->Timer->ZeitrafferAktiv();
        Druecken(Qt::Key_Escape);
      });
  zweiter.Starten();
  fenster->Aktion("Action_Simulation_Fortsetzen")->trigger();
  EXPECT_TRUE(zweiter.Fertig());
  EXPECT_EQ(fenster->Sitzung.Laufzustand, LaufzustandBeendet);
  // The clock went on from where it stopped, not back to the timetable's start.
  EXPECT_GE(simWeiter, simEnde);
  EXPECT_LT(simWeiter - simEnde, 60.0);
  EXPECT_LT(hllEnde, 4.8f);
  EXPECT_NEAR(hllWeiter, hllEnde, 0.3f);
  EXPECT_TRUE(zeitrafferWeiter);
  if (!amEnde.isNull() && !weiter.isNull()) {
    // The cab clock shows its digits, and the desk is as it was.
    const int w = weiter.width(), h = weiter.height();
    const QRect pult(0, h * 55 / 100, w / 2, h * 45 / 100);
    EXPECT_GT(Anteil(amEnde, pult, IstUhrziffer), 0.002);
    EXPECT_GT(Anteil(weiter, pult, IstUhrziffer), 0.002) << "the cab clock is blank";
    EXPECT_GT(Anteil(weiter, pult, IstPult), 0.30) << "no desk";
  }

  // "Fahrplan neu starten..." and yes; the same train starts at normal speed.
  FahrplanNeuStarten(*fenster);
  Klicken(QStringLiteral("RB"));
  bool zeitrafferNeu = true;
  testsupport::FahrtAblauf neu([this] { Druecken(Qt::Key_Escape); });
  neu.Wenn("neuer Lauf", [&] { return fenster->Aktion("Action_Simulation_Ende")->isEnabled(); }, [&] {
    zeitrafferNeu = Steuerung().Zeitraffer || fenster->Grafik()->Zentrale->Timer->ZeitrafferAktiv();
    Druecken(Qt::Key_Escape);
  });
  neu.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();
  EXPECT_TRUE(neu.Fertig());
  EXPECT_FALSE(zeitrafferNeu);
}

// A run in the cab ended with Esc, then continued and ended by closing the
// main window, which evaluates the run and computes two more frames: those
// draw nothing of the ended run, so the window keeps the world, not the sky
// or black alone. The train-data window, shown at each take-over, and the
// order page, whose links act on the run, go with each run.
TEST_F(Fahrt, TheEndOfARunLeavesTheWorldInTheWindowAndTakesTheTrainDataAndTheOrderPageAlong) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs a real window system";
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  Klicken(QStringLiteral("RB"));
  TZug* rb = fenster->Sitzung.GewaehlterZug();
  bool zugdatenImLauf = false, befehlImLauf = false, zugdatenWeiter = false;
  testsupport::FahrtAblauf erster([this] { Druecken(Qt::Key_Escape); });
  // The welcome page is left open, as a driver who does not read it leaves it;
  // Esc goes to the cab view, where the driver types.
  BisAufgegleist(erster, *rb)
      .Wenn("Führerstand", [this] { return Steuerung().Ansichtsart() == AnsichtFuehrerstand; }, [] {})
      .Wenn("Befehl gezeigt", [this] { return befehl->isVisible(); }, [] {})
      .Nach("Esc", 0.5, [&] {
        zugdatenImLauf = zugdaten->isVisible();
        befehlImLauf = befehl->isVisible();
        QTest::keyClick(fenster->Ausgabe, Qt::Key_Escape);
      });
  erster.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();
  ASSERT_TRUE(erster.Fertig());
  EXPECT_TRUE(zugdatenImLauf);
  EXPECT_TRUE(befehlImLauf);
  EXPECT_FALSE(zugdaten->isVisible()) << "the train data stay after Esc";
  EXPECT_FALSE(befehl->isVisible()) << "the order page stays after Esc";

  QImage ende;
  testsupport::FahrtAblauf zweiter([this] { Druecken(Qt::Key_Escape); });
  zweiter.Wenn("wieder im Lauf", [&] { return fenster->Aktion("Action_Simulation_Ende")->isEnabled(); }, [] {})
      .Wenn("Führerstand", [&] { return Steuerung().Ansichtsart() == AnsichtFuehrerstand; }, [] {})
      .Nach("schließen", 0.5, [&] {
        zugdatenWeiter = zugdaten->isVisible();
        fenster->close();
        ende = Rueckpuffer("ende_hauptfenster_geschlossen.png");
      });
  zweiter.Starten();
  fenster->Aktion("Action_Simulation_Fortsetzen")->trigger();
  ASSERT_TRUE(zweiter.Fertig());
  EXPECT_TRUE(zugdatenWeiter);
  EXPECT_FALSE(zugdaten->isVisible()) << "the train data stay after the main window closed";
  ASSERT_FALSE(ende.isNull());
  const int w = ende.width(), h = ende.height();
  const QRect scheibe(0, h / 20, w / 2, h / 2 - h / 20);
  EXPECT_GT(Anteil(ende, scheibe, IstHimmel), 0.10) << "no sky at the end";
  EXPECT_GT(Anteil(ende, scheibe, IstLand), 0.05) << "no land at the end";
}

// A warning during a run, as the train's at the end of the route, opens the
// message list below the view a few lines high, naming the train's file as
// the user writes paths: the view keeps the most of the window, in this run
// and in the next.
TEST_F(Fahrt, AWarningInARunOpensTheMessageListSmallAndTheViewKeepsItsRoom) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs a real window system";
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  Klicken(QStringLiteral("RB"));
  TZug* rb = fenster->Sitzung.GewaehlterZug();
  ASSERT_NE(rb, nullptr);
  QDockWidget& liste = *fenster->TBXToolWindowMeldungen;
  ASSERT_FALSE(liste.isVisible());
  QSize vorher, mitListe, naechste;
  QImage bildMitListe;
  int listenHoehe = 0;
  std::string text;
  testsupport::FahrtAblauf erster([this] { Druecken(Qt::Key_Escape); });
  BisImFuehrerstand(erster, *rb)
      .Nach("Ansicht steht", 0.3, [&] {
        vorher = fenster->Ausgabe->size();
        MeldungAusgeben(rb->Dateiname(), "Zug " + rb->Zugname() + " hat das Streckenende erreicht und hält", 2);
      })
      .Wenn("Meldungen gezeigt", [&] { return liste.isVisible(); }, [] {})
      .Nach("Meldungen stehen", 0.3, [&] {
        mitListe = fenster->Ausgabe->size();
        listenHoehe = liste.height();
        text = Meldungsliste() ? Meldungsliste()->Text() : "";
        Aufnahme("meldungen_im_lauf.png");
      })
      .Nach("Bild steht", 1, [&] {
        bildMitListe = Rueckpuffer("meldungen_im_lauf_bild.png");
        Druecken(Qt::Key_Escape);
      });
  erster.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();
  ASSERT_TRUE(erster.Fertig());

  FahrplanNeuStarten(*fenster);
  ASSERT_NE(fenster->Sitzung.GewaehlterZug(), nullptr);
  testsupport::FahrtAblauf zweiter([this] { Druecken(Qt::Key_Escape); });
  // (The welcome page comes only with the first start.)
  BisAufgegleist(zweiter, *fenster->Sitzung.GewaehlterZug())
      .Wenn("Führerstand", [this] { return Steuerung().Ansichtsart() == AnsichtFuehrerstand; }, [] {})
      .Nach("Ansicht steht", 0.3, [&] {
        naechste = fenster->Ausgabe->size();
        Aufnahme("meldungen_naechster_lauf.png");
        Druecken(Qt::Key_Escape);
      });
  zweiter.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();
  ASSERT_TRUE(zweiter.Fertig());

  EXPECT_NE(text.find("Fahrplaene/Demo/Demo/RB2701.trn"), std::string::npos) << text;
  EXPECT_LE(listenHoehe, fenster->height() / 4) << "the message list takes " << listenHoehe << " of "
                                                 << fenster->height();
  EXPECT_GE(mitListe.height(), vorher.height() * 2 / 3) << vorher.height() << " -> " << mitListe.height();
  EXPECT_GE(naechste.height(), vorher.height() * 2 / 3) << vorher.height() << " -> " << naechste.height();
  EXPECT_EQ(naechste.width(), vorher.width());
  // The cab, laid out anew for the smaller view, shows its desk whole below
  // the windscreen: no land where the scene's old, taller window reached.
  ASSERT_FALSE(bildMitListe.isNull());
  const int w = bildMitListe.width(), h = bildMitListe.height();
  const QRect unterDerScheibe(0, h * 56 / 100, w / 2, h * 12 / 100);
  EXPECT_LT(Anteil(bildMitListe, unterDerScheibe, IstLand), 0.02) << "land over the desk";
  EXPECT_GT(Anteil(bildMitListe, unterDerScheibe, IstPult), 0.30) << "no desk below the windscreen";
}

// Keys typed into the message list while no run is going do not act at the
// next start: F6 leaves the menu bar, Esc does not end the new run.
TEST_F(Fahrt, KeysTypedBeforeTheStartDoNotActInTheRun) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs a real window system";
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  Klicken(QStringLiteral("RB"));
  QTest::keyClick(fenster->ListBoxIconMeldungen, Qt::Key_F6);
  QTest::keyClick(fenster->ListBoxIconMeldungen, Qt::Key_Escape);
  ASSERT_TRUE(fenster->menuBar()->isVisible());
  bool menueImLauf = false, endeImLauf = true;
  testsupport::FahrtAblauf ablauf([this] { Druecken(Qt::Key_Escape); });
  ablauf.Wenn("im Lauf", [&] { return fenster->Aktion("Action_Simulation_Ende")->isEnabled(); }, [] {})
      .Nach("eine Weile", 1, [&] {
        menueImLauf = fenster->menuBar()->isVisible();
        endeImLauf = Steuerung().BeendenAngefordert();
        Druecken(Qt::Key_Escape);
      });
  ablauf.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();
  EXPECT_TRUE(ablauf.Fertig());
  EXPECT_TRUE(menueImLauf);
  EXPECT_FALSE(endeImLauf);
}

// The cab picture sits where its scaling mode says, here in the middle of the
// wide output area; around it the area stays black, also after the cheat
// line ran over it and after the outside view filled it.
TEST_F(Fahrt, TheCabPictureSitsAsItsScalingModeSaysWithABlackMargin) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs a real window system";
  SimEinstellungen->Skalierungsmodus = 0x40 | 0x10 | 0x02;  // keep the aspect, centred
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  Klicken(QStringLiteral("RB"));
  TZug* rb = fenster->Sitzung.GewaehlterZug();
  QImage mitText, nachText, bild;
  testsupport::FahrtAblauf ablauf([this] { Druecken(Qt::Key_Escape); });
  BisImFuehrerstand(ablauf, *rb)
      .Nach("Schummelinfo", 0.3, [&] { Druecken(Qt::Key_F8); })
      .Nach("mit Text", 0.5, [&] {
        mitText = Aufnahme("skalierung_mit_text.png");
        Druecken(Qt::Key_F8);
      })
      .Nach("ohne Text", 0.5, [&] {
        nachText = Aufnahme("skalierung_nach_text.png");
        Druecken(Qt::Key_F11);
      })
      .Wenn("außen", [&] { return Steuerung().Ansichtsart() == AnsichtAussen; }, [] {})
      .Nach("zurück", 0.3, [&] { Druecken(Qt::Key_F9); })
      .Wenn("Führerstand", [&] { return Steuerung().Ansichtsart() == AnsichtFuehrerstand; }, [] {})
      .Nach("Bild", 0.5, [&] {
        bild = Aufnahme("skalierung_mitte.png");
        Druecken(Qt::Key_Escape);
      });
  ablauf.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();
  EXPECT_TRUE(ablauf.Fertig());
  if (bild.isNull()) return;
  const int w = bild.width(), h = bild.height();
  ASSERT_GT(w, h * 3 / 2) << "the output area is not wide";
  // The desk's columns: from the first to the last that is not black, read
  // along a row through the desk.
  const int zeile = h * 3 / 4;
  int x0 = 0, x1 = w - 1;
  while (x0 < w && IstSchwarz(bild.pixel(x0, zeile))) ++x0;
  while (x1 > x0 && IstSchwarz(bild.pixel(x1, zeile))) --x1;
  // The desk in the middle, black margins left and right of it.
  EXPECT_GT(x0, w / 20) << "no margin on the left";
  EXPECT_LT(x1, w - 1 - w / 20) << "no margin on the right";
  EXPECT_NEAR(x0, w - 1 - x1, 2) << "the desk is not centred";
  // The picture's filtered edge may darken a column next to it.
  const QRect links(0, 0, x0 - 2, h), rechts(x1 + 3, 0, w - 3 - x1, h);
  const QRect pult(w * 3 / 10, h * 6 / 10, w * 2 / 5, h * 3 / 10);
  EXPECT_GT(Anteil(bild, pult, IstPult), 0.30) << "no desk in the middle";
  EXPECT_DOUBLE_EQ(Anteil(bild, links, IstSchwarz), 1.0);
  EXPECT_DOUBLE_EQ(Anteil(bild, rechts, IstSchwarz), 1.0);
  // Switched off, the cheat line leaves nothing in the margins, also where it
  // ran over them.
  EXPECT_DOUBLE_EQ(Anteil(nachText, links, IstSchwarz), 1.0) << "the cheat line stayed";
  EXPECT_DOUBLE_EQ(Anteil(nachText, rechts, IstSchwarz), 1.0) << "the cheat line stayed";
  EXPECT_GT(Anteil(nachText, pult, IstPult), 0.30);
  EXPECT_FALSE(mitText.isNull());
}

// A lit yellow lamp on the desk (dimmed by the cab's daylight at most a little).
bool IstGelbeLampe(QRgb p) { return qRed(p) > 150 && qGreen(p) > 110 && qBlue(p) < 90; }

// The locomotive's Indusi on the desk: a 1000 Hz magnet passed, the driver
// acknowledges with the demo layout's Wachsam key (Num Enter), the 1000 Hz
// lamp on the panel lights and no forced braking follows.
TEST_F(Fahrt, TheIndusiLampLightsOnTheDeskAndWachsamKeepsTheTrainFree) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs a real window system";
  constexpr quint32 KeyKpEnter = 96;
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  Klicken(QStringLiteral("RB"));
  TZug* rb = fenster->Sitzung.GewaehlterZug();
  const auto fuehrerstand = [this] { return dynamic_cast<TFuehrerstand*>(Steuerung().Fuehrerstand()); };
  const auto indusi = [&]() -> TIndusiI60* {
    TFuehrerstand* fst = fuehrerstand();
    if (!fst) return nullptr;
    for (const auto& f : fst->Funktionen) {
      if (auto* i = dynamic_cast<TIndusiI60*>(f.get())) return i;
    }
    return nullptr;
  };
  QRect lampe;
  QImage vorher, nachher;
  bool wachsamGehalten = false;
  uint16_t codeNachher = 99;
  double simMagnet = 0;
  testsupport::FahrtAblauf ablauf([this] { Druecken(Qt::Key_Escape); });
  BisImFuehrerstand(ablauf, *rb);
  Tippen(ablauf, "vorwärts", Qt::Key_PageUp, KeyPageUp);
  ablauf
      .Wenn("in Betrieb", [&] { return indusi() && indusi()->Zustand == ZugsicherungInBetrieb; },
            [&] {
              TFuehrerstand& fst = *fuehrerstand();
              for (const auto& e : fst.AktuelleGrafik->Elemente) {
                if (e->Name == "PZB 1000 Hz") {
                  lampe = QRect(QPoint(e->Rechteck.Links, e->Rechteck.Oben),
                                QPoint(e->Rechteck.Rechts - 1, e->Rechteck.Unten - 1));
                }
              }
            })
      .Nach("vor dem Magnet", 0.5, [&] {
        vorher = Aufnahme("indusi_vorher.png");
        // The train's head passes an active 1000 Hz magnet.
        fuehrerstand()->EreignisVerarbeiten({1000, 0, ""});
        simMagnet = Simsekunden();
      })
      .Nach("Wachsam", 1.0, [&] { testsupport::TasteSenden(Fokus(), Qt::Key_Enter, KeyKpEnter, true); })
      .Wenn("Wachsam gedrückt", [&] { return indusi()->Wachsam; }, [&] { wachsamGehalten = true; })
      .Nach("loslassen", 0.3, [&] { testsupport::TasteSenden(Fokus(), Qt::Key_Enter, KeyKpEnter, false); })
      .Wenn("5 s nach dem Magnet", [&] { return Simsekunden() - simMagnet > 5; }, [&] {
        nachher = Aufnahme("indusi_1000hz_wachsam.png");
        codeNachher = indusi()->Zwangsbremscode;
        Druecken(Qt::Key_Escape);
      });
  ablauf.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();

  EXPECT_TRUE(ablauf.Fertig());
  EXPECT_TRUE(wachsamGehalten);
  EXPECT_EQ(codeNachher, 0) << "forced braking despite Wachsam";
  ASSERT_FALSE(lampe.isEmpty());
  if (vorher.isNull() || nachher.isNull()) return;
  const QRect mitte(lampe.center() - QPoint(lampe.width() / 4, lampe.height() / 4), lampe.size() / 2);
  EXPECT_LT(Anteil(vorher, mitte, IstGelbeLampe), 0.2) << "lamp lit before the magnet";
  EXPECT_GT(Anteil(nachher, mitte, IstGelbeLampe), 0.5) << "1000 Hz lamp not lit";
}

// The small windows during a run: a viewpoint chosen in the viewpoint
// selection moves the camera there (the player leaves the train), the train
// selection takes over another train (a group node then changes nothing), the diagnostics show the player's
// train and the signal-box window lists the running route's boxes.
TEST_F(Fahrt, TheSmallWindowsActOnTheRunningSimulation) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs a real window system";
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  Klicken(QStringLiteral("RB"));
  TZug* rb = fenster->Sitzung.GewaehlterZug();
  ASSERT_NE(rb, nullptr);
  // Modal dialogs are answered 50 ms after they open; the next step waits longer.
  const auto okKlicken = [](QDialog* dialog) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == QLatin1String("OK")) QTest::mouseClick(b, Qt::LeftButton);
  };
  const auto standort = [this](int modul, int nr) { return blickpunkte->TreeViewBlickpunkte->topLevelItem(modul)->child(nr); };
  const auto blickpunktWaehlen = [=, this](int modul, int nr) {
    QTimer::singleShot(50, [=, this] {
      blickpunkte->TreeViewBlickpunkte->setCurrentItem(standort(modul, nr));
      okKlicken(blickpunkte.get());
    });
    fenster->Aktion("Action_Navigation_Streckenpunkt")->trigger();
  };
  const auto nahBei = [this](const platform::gfx::Vector3& p) {
    const TRovu3DKamera* k = fenster->Grafik()->Zentrale->Kamera;
    if (!k) return false;
    const platform::gfx::Vector3 q = k->Position();
    return std::abs(q.x - p.x) < 0.5f && std::abs(q.y - p.y) < 0.5f && std::abs(q.z - p.z) < 0.5f;
  };
  // The share of sampled pixels that differ clearly between two pictures.
  const auto unterschied = [](const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 0.0;
    int anders = 0, alle = 0;
    for (int y = 0; y < a.height(); y += 4) {
      for (int x = 0; x < a.width(); x += 4, ++alle) {
        const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
        anders += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 60;
      }
    }
    return static_cast<double>(anders) / alle;
  };
  const std::filesystem::path wurzelbild = "/test.bmp";
  const bool wurzelbildVorher = std::filesystem::exists(wurzelbild);
  QImage fuehrerstand, bahnhof, strecke;
  TZug* vt = nullptr;
  TZug* spaeter = nullptr;
  bool gruppeOhneWirkung = false, diagnoseGefuellt = false, planZeigtZug = false;
  int stellwerke = 0;
  testsupport::FahrtAblauf ablauf([this] { Druecken(Qt::Key_Escape); });
  BisImFuehrerstand(ablauf, *rb)
      .Nach("Führerstand", 0.5, [&] { fuehrerstand = Aufnahme("kleine_fenster_fuehrerstand.png"); })
      // The viewpoints of both modules are in the selection.
      .Nach("Bahnhof", 0.1, [&] {
        ASSERT_EQ(blickpunkte->TreeViewBlickpunkte->topLevelItemCount(), 2);
        blickpunktWaehlen(0, 0);
      })
      .Wenn("Bahnhof gewählt",
            [&] {
              return Steuerung().Ansichtsart() == AnsichtStandort &&
                     nahBei(fenster->Sitzung.Strecke->Standorte[0]->p);
            },
            [] {})
      .Nach("Bahnhof Bild", 0.5, [&] {
        bahnhof = Aufnahme("kleine_fenster_blickpunkt_bahnhof.png");
        // The train went to the computer, so F9 does nothing now: the foot
        // of the picture says so and how to take a train again. Nothing
        // said so before.
        EXPECT_NE(fenster->Grafik()->Hinweiszeile().find("Navigation / Anderen Zug übernehmen..."), std::string::npos);
        if (!bahnhof.isNull()) {
          int hell = 0, alle = 0;
          for (int y = bahnhof.height() - 24; y < bahnhof.height() - 6; ++y)
            for (int x = 20; x < std::min(bahnhof.width(), 420); ++x, ++alle) {
              const QRgb c = bahnhof.pixel(x, y);
              hell += qRed(c) > 220 && qGreen(c) > 220 && qBlue(c) > 220;
            }
          EXPECT_GT(hell, alle / 100) << "no line at the foot of the picture";
        }
      })
      .Nach("Strecke", 0.5, [&] { blickpunktWaehlen(0, 1); })
      .Wenn("Strecke gewählt", [&] { return nahBei(fenster->Sitzung.Strecke->Standorte[1]->p); }, [] {})
      .Nach("Strecke Bild", 0.5, [&] { strecke = Aufnahme("kleine_fenster_blickpunkt_strecke.png"); })
      // Another train and OK: it becomes the player's.
      .Nach("Übernehmen", 0.1, [&] {
        vt = fenster->Sitzung.Fahrplan->ZugSuchenNachNummer("2803");
        QTimer::singleShot(50, [&] {
          const auto treffer = zugauswahl->TreeViewZugauswahl->findItems(QStringLiteral("VT 2803"),
                                                                          Qt::MatchContains | Qt::MatchRecursive);
          if (!treffer.isEmpty()) zugauswahl->TreeViewZugauswahl->setCurrentItem(treffer.front());
          okKlicken(zugauswahl.get());
        });
        fenster->Aktion("Action_Navigation_ZugUebernehmen")->trigger();
      })
      .Wenn("VT gefahren", [&] { return vt && Steuerung().Spielerzug() == vt; },
            [&] { EXPECT_EQ(fenster->Grafik()->Hinweiszeile().find("Anderen Zug"), std::string::npos); })
      // A group node and OK: the player keeps the train.
      .Nach("Gruppe", 0.5, [&] {
        QTimer::singleShot(50, [&] {
          zugauswahl->TreeViewZugauswahl->setCurrentItem(zugauswahl->TreeViewZugauswahl->topLevelItem(0));
          okKlicken(zugauswahl.get());
        });
        fenster->Aktion("Action_Navigation_ZugUebernehmen")->trigger();
        gruppeOhneWirkung = Steuerung().Spielerzug() == vt;
      })
      // "Zug löschen" ends the run of the selected train.
      .Nach("Löschen", 0.5, [&] {
        spaeter = fenster->Sitzung.Fahrplan->ZugSuchenNachNummer("2705");
        QTimer::singleShot(50, [&] {
          // A train not yet in the simulation shows its time to go before its name.
          const auto treffer = zugauswahl->TreeViewZugauswahl->findItems(QStringLiteral("RB 2705"),
                                                                          Qt::MatchContains | Qt::MatchRecursive);
          if (treffer.isEmpty()) {
            ADD_FAILURE() << "RB 2705 is not in the train selection";
            zugauswahl->reject();
            return;
          }
          zugauswahl->TreeViewZugauswahl->setCurrentItem(treffer.front());
          QTest::mouseClick(zugauswahl->ButtonZugLoeschen, Qt::LeftButton);
        });
        fenster->Aktion("Action_Navigation_ZugUebernehmen")->trigger();
      })
      // The track plan shows the player's train where it is.
      .Nach("Streckenplan", 0.5, [&] {
        fenster->Aktion("Action_Navigation_Streckenplan")->trigger();
        const TFormStreckenplan2D& plan = *fenster->Streckenplan;
        const TStreckenplanAnsicht& a = plan.AnsichtKopie;
        const platform::gfx::Vector3 kopf = vt->Spitze->Punkt;
        const double w = plan.Bild.width(), h = plan.Bild.height();
        const QPoint p(static_cast<int>((kopf.x - a.xMin) / (a.xMax - a.xMin) * w),
                       static_cast<int>(h - (kopf.y - a.yMin) / (a.yMax - a.yMin) * h));
        planZeigtZug = plan.isVisible() && plan.Bild.rect().contains(p) && plan.Bild.pixel(p) == PlanFarbeSpieler;
        plan.Bild.save(QString::fromStdString(testsupport::Artefakt("kleine_fenster_streckenplan.png").string()));
        fenster->Streckenplan->hide();
      })
      .Nach("Diagnose", 0.5, [&] {
        QTimer::singleShot(50, [&] {
          for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = dynamic_cast<TFormFehlersuche*>(w);
            if (!d || !d->isVisible()) continue;
            diagnoseGefuellt = !d->LabelZugdaten->text().isEmpty() && d->MemoZuguebersicht->blockCount() == 6;
            d->accept();
          }
        });
        fenster->Aktion("Action_Hilfe_Fehlersuche")->trigger();
      })
      .Nach("Stellwerk", 0.5, [&] {
        fenster->Aktion("Action_Hilfe_Stellwerk")->trigger();
        stellwerke = stelltisch->isVisible() ? stelltisch->ComboBox1->count() : -1;
        stelltisch->hide();
      })
      // The developer's hidden "Screenshot" would write at the root of the
      // file system: hidden, it writes nothing, also run by a program that may.
      .Nach("Bildschirmfoto", 0.1, [&] { fenster->Aktion("Action_Hilfe_Screenshot")->trigger(); })
      // The window that had the keyboard is gone: the run ends from the menu.
      .Nach("Ende", 0.5, [&] { fenster->Aktion("Action_Simulation_Ende")->trigger(); });
  ablauf.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();

  EXPECT_TRUE(ablauf.Fertig());
  EXPECT_EQ(fenster->Sitzung.Laufzustand, LaufzustandBeendet);
  // Each viewpoint shows another picture than the cab and than the other viewpoint.
  EXPECT_GT(unterschied(fuehrerstand, bahnhof), 0.3);
  EXPECT_GT(unterschied(bahnhof, strecke), 0.3);
  EXPECT_TRUE(gruppeOhneWirkung);
  ASSERT_NE(spaeter, nullptr);
  EXPECT_TRUE(spaeter->Beendet);
  EXPECT_EQ(Steuerung().Spielerzug(), vt);
  EXPECT_TRUE(diagnoseGefuellt);
  EXPECT_TRUE(planZeigtZug);
  EXPECT_GT(stellwerke, 0);
  if (!wurzelbildVorher) {
    EXPECT_FALSE(std::filesystem::exists(wurzelbild));
    std::error_code weg;
    std::filesystem::remove(wurzelbild, weg);
  }
  // The route is freed with the next timetable: the viewpoints go with it.
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  EXPECT_EQ(blickpunkte->TreeViewBlickpunkte->topLevelItemCount(), 0);
  EXPECT_EQ(stelltisch->Stellwerk(), nullptr);
}

}  // namespace

// The last run's results stay until the next run replaces them: VT 2803
// driven a little and ended with Esc, the results window shows its drive;
// the timetable editor opened and closed with Esc without a change (which
// loads the timetable and its trains anew) leaves the results window
// showing the same drive, not an empty "Ergebnis".
TEST_F(Fahrt, TheLastRunsResultsStayAfterTheTimetableEditorClosedWithoutAChange) {
  // Offscreen, every window shown takes the keyboard (the train's data
  // window that comes with the run among them), so the Esc would not reach
  // the run; a real window system keeps it where the user has it.
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs a real window system";
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  Klicken(QStringLiteral("VT 2803"));
  TZug* vt = fenster->Sitzung.GewaehlterZug();
  ASSERT_NE(vt, nullptr);
  testsupport::FahrtAblauf ablauf([this] { Druecken(Qt::Key_Escape); });
  BisAufgegleist(ablauf, *vt)
      .Wenn("Führerstand", [this] { return Steuerung().Ansichtsart() == AnsichtFuehrerstand; }, [] {})
      .Nach("gefahren", 2.0, [this] { Druecken(Qt::Key_Escape); });
  ablauf.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();
  ASSERT_TRUE(ablauf.Fertig());
  ASSERT_EQ(fenster->Sitzung.Laufzustand, LaufzustandBeendet);

  // "Hilfe / Ergebnis-Fenster...": its title, its result, its picture.
  struct Gesehen {
    QString titel;
    double datum = 0;  // of the run shown; none in an empty window
  };
  const auto ergebnisfenster = [this](const std::string& bild) {
    Gesehen g;
    QTimer::singleShot(0, [&] {
      auto* f = dynamic_cast<TFormErgebnis*>(QApplication::activeModalWidget());
      ASSERT_NE(f, nullptr);
      EXPECT_TRUE(QTest::qWaitForWindowExposed(f, 30000));
      QApplication::processEvents();
      g.titel = f->windowTitle();
      g.datum = f->Ergebnis.Datum;
      f->grab().save(QString::fromStdString(testsupport::Artefakt(bild).string()));
      f->accept();
    });
    fenster->Aktion("Action_Hilfe_Ergebnis")->trigger();
    return g;
  };
  const Gesehen vorher = ergebnisfenster("ergebnis_vor_editor.png");
  EXPECT_TRUE(vorher.titel.startsWith("VT 2803")) << vorher.titel.toStdString();
  EXPECT_GT(vorher.datum, 0.0);

  // The timetable editor, closed with Esc as it came, once it shows.
  bool editorGesehen = false;
  QTimer suchen;
  suchen.setInterval(20);
  QObject::connect(&suchen, &QTimer::timeout, [&] {
    auto* editor = dynamic_cast<TFormFahrplanEditor*>(QApplication::activeModalWidget());
    if (!editor || !editor->isVisible() || editorGesehen) return;
    editorGesehen = true;
    QTest::keyClick(editor, Qt::Key_Escape);
  });
  suchen.start();
  fenster->Aktion("Action_Fahrplan_Editor")->trigger();
  suchen.stop();
  ASSERT_TRUE(editorGesehen);
  EXPECT_EQ(fenster->Sitzung.Laufzustand, LaufzustandFahrplanGeladen);

  const Gesehen nachher = ergebnisfenster("ergebnis_nach_editor.png");
  EXPECT_EQ(nachher.titel.toStdString(), vorher.titel.toStdString());
  EXPECT_DOUBLE_EQ(nachher.datum, vorher.datum);
}

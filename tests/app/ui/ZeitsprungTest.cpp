// The time jump (F4) of a new user through the real window under Xvfb, keys
// pressed on the X server (XTest) and held as a person holds them: every
// demo train is started, jumped to with F4 and ended with Esc, then started
// a second time, where F4 is pressed twice 0.3 s apart. Each time the jump
// ends with the train placed where its timetable puts it and the clock at its
// time: between its placement and its departure, not hours later or on
// another day.
//
// Once the train stands on the track in its cab, the signal before it is
// seen as the cab draws it: showing proceed where its route is set and the
// train may go, stop where not. Suedtal's N2 stood on the spot of N1 and
// showed N1's lamps over its own.
//
// A start noted the previous run's end on the clock for the signal boxes:
// GZ 4711, announced before the clock was set back, waited at Suedtal's entry
// signal for the time the last run had ended at, the placed VT 2806 took its
// track, and the jump, which waits for the player's train to be able to go,
// ran on for hours. A run that ended before the train was placed did not show
// it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "FahrtAblauf.h"
#include "LaufFenster.h"
#include "XTasten.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "run/ui/BefehlForm.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Signal.h"

namespace {

// The clock's time of day, for the record.
std::string Uhrzeit(double sekunden) {
  const auto s = static_cast<long long>(sekunden) % 86400;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return text;
}

class Zeitsprung : public testsupport::LaufFensterTest {
 protected:
  void SetUp() override {
    FensterAufbauen(QSize(1000, 600));
    // The demo layout: F4 is the time jump there as in every layout.
    TTastatur& tastatur = *eingabe->Verwaltung.Tastatur;
    ASSERT_EQ(tastatur.LadenDatei(Datenverzeichnis, "_setup\\input\\Rovu-Demo.keyboard.xml", nullptr), 0u);
  }

  // Where and when a run's jump ended: the clock, the head of the train, and
  // the signal before it as drawn ("-" where it has none in sight).
  struct Ende {
    double uhr = -1;
    const TStreckenelement* element = nullptr;
    bool aufgegleist = false;
    std::string signal = "-";
  };

  // The signal before the train, as the cab draws it, agrees with what it
  // shows the train (the look-ahead's speed of it): true, or no signal in sight.
  bool SignalWieGestellt(TZug& zug, std::string& text) {
    TSignal* s = testsupport::SignalVoraus(zug);
    if (!s) return true;
    const float v = zug.Vorschau->NaechstesSignal()->Geschw;
    const testsupport::TGezeigt gezeigt = testsupport::SignalImBild(*s, *fenster->Grafik(), Laufbild());
    text = s->Bezeichnung() + " " + testsupport::GezeigtText(gezeigt) + (v != 0 ? " (route set)" : " (at stop)");
    return gezeigt == (v != 0 ? testsupport::TGezeigt::Fahrt : testsupport::TGezeigt::Halt);
  }

  // The main window takes the keys once it is the active window; a person
  // clicks it first. The demo's welcome page that comes with a placed train
  // is closed with its link.
  bool TastenBereit() {
    if (befehl->isVisible()) {
      if (!befehlGeklickt_) LinkKlicken(*befehl->Browser, "Schließen");
      befehlGeklickt_ = true;
      return false;
    }
    befehlGeklickt_ = false;
    if (!fenster->isActiveWindow()) {
      fenster->activateWindow();
      return false;
    }
    return true;
  }

  // One run of the chosen train: *Start*, F4 (`zweimal`: F4, 0.3 s, F4) once
  // the run takes commands, wait until the jump has ended with the train on
  // the track, then Esc.
  Ende Lauf(const std::string& name, bool zweimal) {
    Ende ende;
    // The start loads the timetable anew: the chosen train is its train then.
    TZug* zug = nullptr;
    bool esc = false;
    testsupport::FahrtAblauf ablauf([this] { Steuerung().BeendenAnfordern(); });
    ablauf.Wenn("im Lauf",
                [this] { return fenster->Aktion("Action_Simulation_Zeitsprung")->isEnabled() && TastenBereit(); },
                [this] { EXPECT_TRUE(tasten_.Tippen("F4", 0.12)); });
    auto letztesF4 = std::chrono::steady_clock::now();
    if (zweimal) {
      ablauf.Nach("F4 noch einmal", 0.3, [&] {
        EXPECT_TRUE(tasten_.Tippen("F4", 0.12));
        letztesF4 = std::chrono::steady_clock::now();
      });
    }
    // The jump ends by itself once the train can go; a second F4 that came
    // before switched it off early, and the clock runs on at its pace. On a
    // slow machine the jump may not have reached the placement in 0.3 s: the
    // user, seeing the clock run at its pace, presses F4 once more.
    ablauf.Wenn("Sprung zu Ende",
                [&] {
                  zug = fenster->Sitzung.GewaehlterZug();
                  if (!zug) return false;
                  if (zug->Aufgegleist()) return !Steuerung().Zeitsprung;
                  if (zweimal && !Steuerung().Zeitsprung &&
                      std::chrono::steady_clock::now() - letztesF4 > std::chrono::seconds(2) && TastenBereit()) {
                    EXPECT_TRUE(tasten_.Tippen("F4", 0.12));
                    letztesF4 = std::chrono::steady_clock::now();
                  }
                  return false;
                },
                [&] {
                  ende.uhr = Simsekunden();
                  ende.aufgegleist = true;
                  ende.element = zug->Spitze->Element;
                },
                120)
        .Wenn("Führerstand", [this] { return Steuerung().Ansichtsart() == AnsichtFuehrerstand; },
              [&] { Rueckpuffer(name + ".png"); })
        // The picture of the jump's end was drawn before the jump: the
        // driver looks once the frames since show the train in its cab.
        .Wenn("Signal gesehen", [&] { return zug && SignalWieGestellt(*zug, ende.signal); },
              [&] { Rueckpuffer(name + "_signal.png"); })
        .Wenn("Esc möglich", [this] { return TastenBereit(); },
              [&] {
                esc = true;
                EXPECT_TRUE(tasten_.Tippen("Escape", 0.12));
              });
    ablauf.Starten();
    fenster->Aktion("Action_Simulation_Start")->trigger();
    EXPECT_TRUE(ablauf.Fertig()) << name;
    EXPECT_TRUE(esc) << name;
    return ende;
  }

  TXTasten tasten_;
  bool befehlGeklickt_ = false;
};

TEST_F(Zeitsprung, EveryDemoTrainStartedAgainAfterEscIsPlacedAtItsOwnTimeWithF4PressedTwice) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a real window system";
  ASSERT_TRUE(tasten_.Bereit()) << "no X display for XTest";
  SimEinstellungen->Framebremse = 20;
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  for (const char* name : {"RB 2701", "RB 2705", "VT 2803", "VT 2806", "GZ 4711", "GZ 4712"}) {
    SCOPED_TRACE(name);
    Klicken(QString::fromUtf8(name));
    TZug* zug = fenster->Sitzung.GewaehlterZug();
    ASSERT_NE(zug, nullptr);
    ASSERT_EQ(zug->Zugname().rfind(name, 0), 0u) << zug->Zugname();
    // The timetable's times of the train: placed from its first entry's
    // arrival on, ready by its departure (a train that enters rolling
    // has none: it goes at once).
    const TStwFahrplanEintrag& erster = *zug->Fahrplan.front();
    const double ab = erster.Ank * 86400.0;
    const double bis = (erster.Abf > 0 ? erster.Abf : erster.Ank) * 86400.0 + 60;
    std::string kennung = name;
    for (char& c : kennung) c = c == ' ' ? '_' : static_cast<char>(std::tolower(c));

    const Ende eins = Lauf("zeitsprung_" + kennung + "_1", false);
    const Ende zwei = Lauf("zeitsprung_" + kennung + "_2", true);
    std::printf("  %s: placed %s; after Esc and Start, F4 twice: placed %s (timetable %s - %s); signal %s, then %s\n",
                name, Uhrzeit(eins.uhr).c_str(), Uhrzeit(zwei.uhr).c_str(), Uhrzeit(ab).c_str(), Uhrzeit(bis).c_str(),
                eins.signal.c_str(), zwei.signal.c_str());
    for (const Ende* e : {&eins, &zwei}) {
      ASSERT_TRUE(e->aufgegleist);
      EXPECT_GE(e->uhr, ab) << Uhrzeit(e->uhr);
      EXPECT_LE(e->uhr, bis) << Uhrzeit(e->uhr);
    }
    // The second run's train stands where the first stood.
    EXPECT_EQ(eins.element, zwei.element);
    ASSERT_EQ(fenster->Sitzung.Laufzustand, LaufzustandBeendet);
  }
}

// F4 held for a second and a half, as a hesitant person holds it: the X
// server repeats the key, and each repeat switched the jump again, twenty
// times a second, so that it went off wherever the last repeat left it,
// with the train not yet placed. Held, it acts once: the jump runs and ends
// by itself with the train at its own time.
TEST_F(Zeitsprung, F4HeldASecondAndAHalfStartsTheJumpOnce) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a real window system";
  ASSERT_TRUE(tasten_.Bereit()) << "no X display for XTest";
  SimEinstellungen->Framebremse = 20;
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  Klicken(QStringLiteral("VT 2806"));
  TZug* zug = fenster->Sitzung.GewaehlterZug();
  ASSERT_NE(zug, nullptr);
  const TStwFahrplanEintrag& erster = *zug->Fahrplan.front();
  int ausgeloest = 0;
  QObject::connect(fenster->Aktion("Action_Simulation_Zeitsprung"), &QAction::triggered, [&] { ++ausgeloest; });
  double ende = -1;
  testsupport::FahrtAblauf ablauf([this] { Steuerung().BeendenAnfordern(); });
  ablauf.Wenn("im Lauf",
              [this] { return fenster->Aktion("Action_Simulation_Zeitsprung")->isEnabled() && TastenBereit(); },
              [this] { EXPECT_TRUE(tasten_.Tippen("F4", 1.5)); })
      // Let go (the X server's repeats come while it is held), and the jump at its end.
      .Nach("F4 losgelassen", 2.0, [] {})
      .Wenn("Sprung zu Ende",
            [&] {
              zug = fenster->Sitzung.GewaehlterZug();
              return zug && zug->Aufgegleist() && !Steuerung().Zeitsprung;
            },
            [&] { ende = Simsekunden(); }, 120)
      .Wenn("Esc möglich", [this] { return TastenBereit(); }, [&] { EXPECT_TRUE(tasten_.Tippen("Escape", 0.12)); });
  ablauf.Starten();
  fenster->Aktion("Action_Simulation_Start")->trigger();
  EXPECT_TRUE(ablauf.Fertig());
  std::printf("  F4 held 1.5 s: %d command(s), the jump ended %s (timetable %s - %s)\n", ausgeloest,
              Uhrzeit(ende).c_str(), Uhrzeit(erster.Ank * 86400.0).c_str(), Uhrzeit(erster.Abf * 86400.0).c_str());
  EXPECT_EQ(ausgeloest, 1);
  EXPECT_GE(ende, erster.Ank * 86400.0);
  EXPECT_LE(ende, erster.Abf * 86400.0 + 60);
}

}  // namespace

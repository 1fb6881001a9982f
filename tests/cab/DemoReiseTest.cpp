// RB 2701 driven headless from Nordheim to Suedtal by a driver who obeys
// the signals, the speed boards and the protection with the README's keys:
// the demo's interlocking must never put a magnet back into action in front
// of the train (a route released while its train still runs in it), so the
// journey ends at the platform without a single forced braking. The same
// journeys run through the real window in the application's tests. A driver
// who overspeeds and brakes into rapid braking recovers with the README's
// keys as well.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "DemoKopie.h"
#include "DemoLauf.h"
#include "TempDir.h"
#include "engine3d/RovuTimer.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/input/Keyboard.h"
#include "cab/protection/RovuPZB_IndusiAnalog.h"
#include "MeldungsMitschnitt.h"
#include "support/Abfahrtsaufsicht.h"
#include "support/Reisefahrer.h"
#include "track/Signal.h"

namespace {

using platform::input::KeyboardFeed;
using testsupport::Fahrertaste;
using testsupport::TAbfahrtsaufsicht;
using testsupport::TReisefahrer;

class DemoReise : public TDemoTest {
 protected:
  // A key tapped now and let go after `halten` seconds of the virtual wall clock.
  void Tippen(Fahrertaste t, double halten, TDemoLauf& lauf) {
    const auto c = testsupport::FahrertasteCode(t);
    if (!c.Scancode) return (void)lauf.Steuerung().TasteGedrueckt(Taste::F1);
    KeyboardFeed::scanCode(c.Scancode, true);
    offen_.push_back({c.Scancode, jetzt_ + halten});
  }
  // One frame of `bild` seconds; keys whose hold time has passed are let go.
  void Bild(TDemoLauf& lauf, double bild) {
    lauf.Lauf.Bilder(1, bild);
    jetzt_ += bild;
    std::erase_if(offen_, [&](const TOffen& o) {
      if (o.zeit > jetzt_) return false;
      KeyboardFeed::scanCode(o.code, false);
      return true;
    });
  }
  static double Simzeit(TDemoLauf& lauf) { return lauf.Lauf.Grafik->Zentrale->Timer->Simzeit() * 86400.0; }

  // Drives the train of `lauf` with a frame every `bild` seconds of the
  // virtual wall clock until its run ends (or `bilder` frames have passed).
  // With `wanduhr` the driver also waits for his keys on that clock, as in
  // the real window.
  std::string Fahren(TDemoLauf& lauf, TReisefahrer::TOptionen optionen, double bild, int bilder, bool wanduhr) {
    fahrer_ = std::make_unique<TReisefahrer>(
        *lauf.Zug, optionen, [&](Fahrertaste t, double halten) { Tippen(t, halten, lauf); },
        [&lauf] { return Simzeit(lauf); });
    fahrer_->ZeitrafferAn = [&] { return lauf.Steuerung().Zeitraffer; };
    if (wanduhr) fahrer_->Wanduhr = [&] { return jetzt_; };
    for (int i = 0; i < bilder && !lauf.Zug->Beendet; ++i) {
      Bild(lauf, bild);
      fahrer_->Blick();
    }
    std::string protokoll;
    for (const std::string& z : fahrer_->Protokoll) protokoll += z + "\n";
    return protokoll;
  }

  // Keys let go once their hold time has passed.
  struct TOffen {
    uint8_t code;
    double zeit;
  };
  std::vector<TOffen> offen_;
  double jetzt_ = 0;
  std::unique_ptr<TReisefahrer> fahrer_;
};

TEST_F(DemoReise, RB2701RunsToSuedtalWithoutAForcedBraking) {
  TDemoLauf lauf("Fahrplaene\\Demo\\Demo\\RB2701.trn");
  ASSERT_TRUE(lauf.Beginnen());
  const std::string protokoll = Fahren(lauf, {}, 0.05, 6000, false);
  const TReisefahrer& fahrer = *fahrer_;
  const auto simzeit = [&] { return lauf.Lauf.Grafik->Zentrale->Timer->Simzeit() * 86400.0; };
  EXPECT_TRUE(lauf.Zug->Beendet) << "the run did not reach its end\n" << protokoll;
  EXPECT_EQ(fahrer.Zwangsbremsungen, 0) << protokoll;
  EXPECT_GT(fahrer.Wachsam, 0) << "no 1000 Hz magnet on the way";
  EXPECT_GT(fahrer.vMax, 90.0f);
  // Arrived on time: planned 08:06, allowed a minute late.
  const double plan = fahrer.Ziel()->Ank * 86400.0;
  EXPECT_LT(simzeit(), plan + 60) << protokoll;
}

// VT 2803 as the window journey drives it on a starved machine: a frame only
// every 0.15 s of wall time, so that under time lapse each frame steps the
// run by a whole second and every key the driver taps acts seconds later. He still brings
// the train to its platform at Nordheim, where the doors of the selected side
// open before the run ends: braked into it under time lapse, the train stood
// short of the platform, near enough to the exit signal for the run to end
// there with the doors closed.
TEST_F(DemoReise, VT2803StopsAtItsPlatformAtAStarvedFrameRate) {
  TDemoLauf lauf("Fahrplaene\\Demo\\Demo\\VT2803.trn");
  ASSERT_TRUE(lauf.Beginnen());
  TReisefahrer::TOptionen o;
  o.Lok = false;
  const std::string protokoll = Fahren(lauf, o, 0.15, 8000, true);
  ASSERT_TRUE(lauf.Zug->Beendet) << "the run did not reach its end\n" << protokoll;
  bool links = false, rechts = false;
  std::string bahnsteig;
  lauf.Zug->BahnsteigAbfragen(links, rechts, bahnsteig);
  EXPECT_EQ(bahnsteig, fahrer_->Ziel()->Betrst) << "the train stopped off its platform\n" << protokoll;
  auto* tueren = fahrer_->Funktion<TFstFunktionTuerSystem2seitig>();
  ASSERT_NE(tueren, nullptr);
  EXPECT_FALSE(tueren->TuerenGeschlossen()) << "the doors did not open at the platform\n" << protokoll;
  EXPECT_EQ(fahrer_->Zwangsbremsungen, 0) << protokoll;
}

// RB 2701 too fast over the 1000 Hz magnet at Nordheim 12 (train type O:
// 95 km/h when its 20 s have run out), driven as a person did: Wachsam at
// once and again every time the 1000 Hz lamp is seen lit, power off and
// four taps of F some 8 s later, which take the valve past its three
// service steps into rapid braking, two taps of R 15 s later. The check at
// the end of the 20 s still finds the train above 95 km/h and brakes it.
// R tapped in rapid braking leaves the valve there (the notch is time
// locked): the README's recovery holds R there for a second, and the
// journey driver does so.
TEST_F(DemoReise, RB2701RecoversFromAForcedBrakingWithTheValveInRapidBraking) {
  testsupport::MeldungsMitschnitt meldungen;
  TDemoLauf lauf("Fahrplaene\\Demo\\Demo\\RB2701.trn");
  ASSERT_TRUE(lauf.Beginnen());
  TReisefahrer::TOptionen o;
  o.Zeitraffer = false;
  fahrer_ = std::make_unique<TReisefahrer>(
      *lauf.Zug, o, [&](Fahrertaste t, double halten) { Tippen(t, halten, lauf); },
      [&lauf] { return Simzeit(lauf); });
  fahrer_->ZeitrafferAn = [&] { return lauf.Steuerung().Zeitraffer; };
  TReisefahrer& f = *fahrer_;
  constexpr double kBildzeit = 0.05;
  for (int i = 0; i < 8000 && f.Stand != TReisefahrer::Abschnitt::Fahren; ++i) {
    Bild(lauf, kBildzeit);
    f.Blick();
  }
  ASSERT_EQ(f.Stand, TReisefahrer::Abschnitt::Fahren);
  auto* pzb = f.Funktion<TIndusiAnalog>();
  ASSERT_NE(pzb, nullptr);
  std::string log;
  double naechste = 0, sifa = Simzeit(lauf), magnet = -1, wachsam = -1, bremsen = -1;
  int phase = 0, taps = 0, wachsamTaps = 0;
  uint16_t zwangsbremscode = 0;
  bool tapBliebInSchnellbremsung = false;
  auto tippe = [&](Fahrertaste t, const char* was) {
    char z[160];
    std::snprintf(z, sizeof z, "%-18s v %5.1f km/h  HL %.2f  C %.2f  valve %d  PZB %u\n", was,
                  lauf.Zug->Geschwindigkeit * 3.6, f.Hll(), f.Zylinder(), f.Stellung("Führerbremsventil"),
                  pzb->Zwangsbremscode);
    log += z;
    Tippen(t, 0.08, lauf);
    naechste = Simzeit(lauf) + 0.5;
  };
  for (int i = 0; i < 12000; ++i) {
    Bild(lauf, kBildzeit);
    const double t = Simzeit(lauf);
    const float v = lauf.Zug->Geschwindigkeit;
    if (pzb->Zwangsbremscode != 0) zwangsbremscode = pzb->Zwangsbremscode;
    if (pzb->Quittierzeit > 0 && magnet < 0) magnet = t;
    // Wachsam a moment after the magnet, and again whenever the lamp is lit.
    const bool lampe = pzb->LM1000HzZustand == 1 && wachsam >= 0 && t - wachsam > 0.9;
    if (t >= naechste && ((pzb->Quittierzeit > 0 && t - magnet > 0.8) || lampe)) {
      tippe(Fahrertaste::Wachsam, "Wachsam");
      ++wachsamTaps;
      wachsam = t;
      continue;
    }
    if (phase == 3) {
      // The rest is the journey driver's: the README's recovery.
      f.Blick();
      if (f.Erholungsdauer >= 0) break;
      continue;
    }
    if (t < naechste) continue;
    if (v > 0 && t - sifa > 20) {
      sifa = t;
      tippe(Fahrertaste::Sifa, "Sifa");
    } else if (phase == 0) {
      if (magnet > 0 && t - magnet >= 8) phase = 1;
      else if (v * 3.6f >= 127 && f.Stellung("Fahrschalter") > 0) tippe(Fahrertaste::Aus, "power off");
      else if (v * 3.6f < 125 && f.Stellung("Fahrschalter") < 5) tippe(Fahrertaste::Auf, "power up");
    } else if (phase == 1) {
      if (f.Stellung("Fahrschalter") > 0) {
        tippe(Fahrertaste::Aus, "power off");
      } else if (taps < 4) {
        ++taps;
        tippe(Fahrertaste::Bremsen, "brake (F)");
        bremsen = t;
      } else if (t - bremsen > 15) {
        phase = 2;
        taps = 0;
      }
    } else if (taps < 2) {
      ++taps;
      tippe(Fahrertaste::Loesen, "release (R)");
    } else {
      tapBliebInSchnellbremsung = f.Stellung("Führerbremsventil") == 0;
      phase = 3;
    }
  }
  for (const std::string& z : f.Protokoll) log += z + "\n";
  EXPECT_EQ(zwangsbremscode, Zwangsbremsung1000Hz) << log;
  EXPECT_GT(wachsamTaps, 5) << log;
  EXPECT_TRUE(tapBliebInSchnellbremsung) << log;
  EXPECT_TRUE(meldungen.Enthaelt("Diese Raste ist mit einer Zeitsperre versehen")) << log;
  // Recovered: the pipe charged again, the brakes released, the forced braking gone.
  EXPECT_GE(f.Erholungsdauer, 0) << log;
  EXPECT_GE(f.HllNachErholung, 4.8f) << log;
  EXPECT_LT(f.Zylinder(), 0.2f) << log;
  EXPECT_EQ(pzb->Zwangsbremscode, 0) << log;
  EXPECT_EQ(f.Stellung("Führerbremsventil"), 4) << log;
}

// RB 2701 driven by the journey driver to Suedtal, who on the way in keeps
// the power on and the brake off at 55 km/h past the end of the platform:
// Z1's 2000 Hz magnet brakes the train, and the track behind Z1 is long
// enough for it to stop there. The run does not count as arrived.
TEST_F(DemoReise, RB2701OverrunningSuedtalsZ1StopsBeforeTheTrackEnds) {
  testsupport::MeldungsMitschnitt meldungen;
  TDemoLauf lauf("Fahrplaene\\Demo\\Demo\\RB2701.trn");
  ASSERT_TRUE(lauf.Beginnen());
  fahrer_ = std::make_unique<TReisefahrer>(
      *lauf.Zug, TReisefahrer::TOptionen{}, [&](Fahrertaste t, double halten) { Tippen(t, halten, lauf); },
      [&lauf] { return Simzeit(lauf); });
  fahrer_->ZeitrafferAn = [&] { return lauf.Steuerung().Zeitraffer; };
  TReisefahrer& f = *fahrer_;
  TZug& z = *lauf.Zug;
  // Z1 ahead within `meter`.
  const auto z1Voraus = [&z](float meter) {
    for (const TVorschaupunktEintrag& p : z.Vorschau->Punkte) {
      if (p.Art == VorschauSignal && !p.Passiert && p.Element && p.Entfernung < meter) {
        const TInfoEineRichtung* info = p.Element->InfoRichtung(p.Richtung);
        if (info && info->Signal && info->Signal->Signalname == "Z1") return true;
      }
    }
    return false;
  };
  int i = 0;
  for (; i < 20000 && !z.Beendet && !(f.Stand == TReisefahrer::Abschnitt::Fahren && z1Voraus(500)); ++i) {
    Bild(lauf, 0.05);
    f.Blick();
  }
  ASSERT_TRUE(z1Voraus(500)) << "never came near Z1";
  if (lauf.Steuerung().Zeitraffer) lauf.Steuerung().ZeitrafferSchalten(0);
  // The vigilance pedal at once as he takes over: when the journey driver
  // pressed it last depends on where his time lapse went off.
  double naechste = 0, sifa = Simzeit(lauf) - 21;
  bool gebremst = false;
  for (; i < 30000 && !z.Beendet; ++i) {
    Bild(lauf, 0.05);
    const double t = Simzeit(lauf);
    if (f.Zwangsgebremst()) gebremst = true;
    if (gebremst && z.Geschwindigkeit == 0) break;
    if (t < naechste || gebremst) continue;
    naechste = t + 0.5;
    const float v = z.Geschwindigkeit * 3.6f;
    if (t - sifa > 20) {
      sifa = t;
      Tippen(Fahrertaste::Sifa, 0.1, lauf);
    } else if (f.BeeinflussungOffen()) {
      Tippen(Fahrertaste::Wachsam, 0.1, lauf);
    } else if (f.Stellung("Führerbremsventil") < 4) {
      Tippen(Fahrertaste::Loesen, f.Stellung("Führerbremsventil") == 0 ? 1.3 : 0.1, lauf);
    } else if (v < 50 && f.Stellung("Fahrschalter") < 3) {
      Tippen(Fahrertaste::Auf, 0.1, lauf);
    } else if (v > 58 && f.Stellung("Fahrschalter") > 0) {
      Tippen(Fahrertaste::Aus, 0.1, lauf);
    }
  }
  EXPECT_TRUE(gebremst) << "Z1's magnet did not brake the train";
  EXPECT_FALSE(meldungen.Enthaelt("hat das Streckenende erreicht")) << "the train ran to the end of the track";
  for (int k = 0; k < 200; ++k) Bild(lauf, 0.05);
  EXPECT_FALSE(z.Beendet) << "an overrun counted as the arrival";
}

// GZ 4711 enters on the line behind block signal 12 at 50 km/h: placed
// rolling, it comes ready to drive (direction forwards, pantograph up, main
// switch on), and its next stop is Suedtal, not Nordheim behind it.
TEST_F(DemoReise, GZ4711EntersRollingReadyToDrive) {
  TDemoLauf lauf("Fahrplaene\\Demo\\Demo\\GZ4711.trn");
  ASSERT_TRUE(lauf.Beginnen());
  TReisefahrer f(*lauf.Zug, {}, [](Fahrertaste, double) {}, [&lauf] { return Simzeit(lauf); });
  TFahrzeug& lok = *lauf.Lok();
  for (int i = 0; i < 40; ++i) lauf.Lauf.Bilder(1, 0.05);
  EXPECT_GT(lauf.Zug->Geschwindigkeit * 3.6f, 45.0f) << "not placed rolling";
  EXPECT_EQ(f.Stellung("Richtungsschalter"), 2) << "direction switch not forwards";
  EXPECT_NE(lok.Stromabnehmer & 0x0F, 0) << "pantograph down";
  EXPECT_EQ(lok.Groessen[PhysikGroesse::Hauptschalter], 0.0f) << "main switch out";
  EXPECT_EQ(lauf.Zug->NaechsterHalt, "Suedtal");
  // The power controller pulls: the train is ready to drive.
  for (int i = 0; i < 3; ++i) {
    Tippen(Fahrertaste::Auf, 0.1, lauf);
    for (int k = 0; k < 10; ++k) Bild(lauf, 0.05);
  }
  for (int k = 0; k < 100; ++k) Bild(lauf, 0.05);
  EXPECT_GT(lauf.Zug->FZugkraft, 0.0f) << "no tractive effort";
  // And driven on by the journey driver, it ends its run before Z1 in Suedtal.
  TReisefahrer::TOptionen o;
  o.Bremsprobe = false;
  const std::string protokoll = Fahren(lauf, o, 0.05, 12000, false);
  EXPECT_TRUE(lauf.Zug->Beendet) << "the run did not reach its end\n" << protokoll;
  EXPECT_EQ(fahrer_->Zwangsbremsungen, 0) << protokoll;
}

// The times of a train file moved by `minuten`, as its timetable's author
// would move them.
void FahrplanVerschieben(const std::filesystem::path& datei, int minuten) {
  std::ostringstream gelesen;
  gelesen << std::ifstream(datei, std::ios::binary).rdbuf();
  const std::string text = gelesen.str();
  const std::regex zeit(R"x((Ank|Abf)="(\d{4}-\d\d-\d\d) (\d\d):(\d\d):(\d\d)")x");
  std::string neu;
  auto rest = text.cbegin();
  for (std::sregex_iterator i(text.begin(), text.end(), zeit), e; i != e; ++i) {
    const std::smatch& m = *i;
    const int t = std::stoi(m[3]) * 60 + std::stoi(m[4]) + minuten;
    char z[64];
    std::snprintf(z, sizeof z, "%s=\"%s %02d:%02d:%s\"", m[1].str().c_str(), m[2].str().c_str(), t / 60, t % 60,
                  m[5].str().c_str());
    neu.append(rest, m[0].first).append(z);
    rest = m[0].second;
  }
  neu.append(rest, text.cend());
  std::ofstream(datei, std::ios::binary | std::ios::trunc) << neu;
}

// VT 2803 waits at Suedtal for RB 2701 to cross: its exit signal N2 comes
// once RB 2701 is near, and the program lets VT 2803 go at 08:08. With RB
// 2701 seven minutes late (its timetable moved in a copy of the demo) the
// program holds VT 2803 back minutes past its time. The check of the
// program's part says so, while the driver, who left as soon as the
// program let him, passes his own: each part is judged apart. What the
// driver saw himself moves with the program and cannot tell it late.
TEST_F(DemoReise, ALateCrossingTrainHoldsVT2803BackAndTheDepartureCheckSaysSo) {
  for (const int spaeter : {0, 7}) {
    SCOPED_TRACE("RB 2701 " + std::to_string(spaeter) + " minutes late");
    offen_.clear();
    KeyboardFeed::focusLost();
    std::optional<testsupport::DemoKopie> kopie;
    if (spaeter) {
      kopie.emplace(std::initializer_list<const char*>{"Befehle", "Fahrplaene", "Fahrzeuge", "Signale", "Sound",
                                                       "Strecken", "_InstSetup", "_setup"});
      FahrplanVerschieben(kopie->path() / "Fahrplaene" / "Demo" / "Demo" / "RB2701.trn", spaeter);
    }
    TDemoLauf lauf("Fahrplaene\\Demo\\Demo\\VT2803.trn");
    lauf.Lauf.Einstellungen.Chaos = 0;
    ASSERT_TRUE(lauf.Beginnen());
    TReisefahrer::TOptionen o;
    o.Lok = false;
    fahrer_ = std::make_unique<TReisefahrer>(
        *lauf.Zug, o, [&](Fahrertaste t, double halten) { Tippen(t, halten, lauf); }, [&lauf] { return Simzeit(lauf); });
    fahrer_->ZeitrafferAn = [&] { return lauf.Steuerung().Zeitraffer; };
    fahrer_->Wanduhr = [&] { return jetzt_; };
    TAbfahrtsaufsicht aufsicht(*lauf.Zug);
    // Frames of a tenth of a second: time lapse steps the world by the
    // whole second its clock moves.
    for (int i = 0; i < 20000 && fahrer_->AbfahrtIst < 0; ++i) {
      Bild(lauf, 0.1);
      aufsicht.Bild(Simzeit(lauf), lauf.Lauf.Grafik->Zentrale->Timer->Framezeit());
      fahrer_->Blick();
    }
    std::string protokoll;
    for (const std::string& z : fahrer_->Protokoll) protokoll += z + "\n";
    ASSERT_GE(fahrer_->AbfahrtIst, 0) << "he never left\n" << protokoll;
    const std::string verspaetung = aufsicht.Verspaetung();
    if (spaeter) {
      EXPECT_NE(verspaetung.find("the signal at proceed came"), std::string::npos) << verspaetung;
      EXPECT_GT(aufsicht.Freigabe() - aufsicht.Abfahrt, 120) << protokoll;
      EXPECT_NEAR(fahrer_->BereitIst, aufsicht.Freigabe(), 10) << protokoll;
    } else {
      EXPECT_EQ(verspaetung, "") << protokoll;
    }
    // His own part: not before his time, and within half a minute of the program's.
    EXPECT_GE(fahrer_->AbfahrtIst, aufsicht.Abfahrt) << protokoll;
    EXPECT_LT(fahrer_->AbfahrtIst, aufsicht.Freigabe() + 30) << protokoll;
  }
}

}  // namespace

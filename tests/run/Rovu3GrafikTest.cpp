// The 3D run driven by the headless harness: the order of one frame, the
// frame limit of the main loop, a lost device, the time jump and a run
// without a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Globale.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/RovuDirect3D.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/Result.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/EglSurface.h"
#include "run/Rovu3Grafik.h"
#include "run/RovuSpielSteuerung.h"
#include "run/StwFahrplanEintrag.h"
#include "track/Rovu3StreckenElement.h"
#include "track/Signal.h"
#include "support/LaufAttrappen.h"
#include "support/VirtuellerLauf.h"

using namespace testsupport;

namespace {

class Lauf : public ::testing::Test {
 protected:
  // Connects the recording services; `zug` becomes the player's train after loading.
  void Verbinden(VirtuellerLauf& lauf, TZug* zug) {
    TRovu3Grafik& g = *lauf.Grafik;
    g.DiensteSetzen(&eingabe, &netz);
    g.ZuegeBerechnen = [this] {
      p.push_back("Zuege");
      ++zuege;
    };
    g.StellwerkeBerechnen = [this] { p.push_back("Stellwerke"); };
    g.NachLaden = [&g, zug] {
      g.Steuerung->ZugUebernehmen(zug);
      g.Steuerung->FstAnzeigeSetzen(true);
    };
  }
  // Begins a run drawing offscreen whose surface writes to the protocol too.
  ::testing::AssertionResult MitProtokollBeginnen(VirtuellerLauf& lauf, TZug& zug) {
    if (!lauf.Flaeche) return ::testing::AssertionFailure() << "no offscreen surface";
    lauf.Ausgabe = std::make_unique<ProtokollFlaeche>(*lauf.Flaeche, p);
    Verbinden(lauf, &zug);
    if (lauf.Beginnen() != 0) return ::testing::AssertionFailure() << "the run did not begin";
    return ::testing::AssertionSuccess();
  }
  size_t Anzahl(const std::string& aufruf) const { return static_cast<size_t>(std::count(p.begin(), p.end(), aufruf)); }

  Protokoll p;
  ProtokollEingabe eingabe{p};
  ProtokollNetz netz{p};
  int zuege = 0;
};

TEST_F(Lauf, OneFrameCallsItsPartsInOrder) {
  SpielerZug z(p, true);
  VirtuellerLauf lauf(true);
  ASSERT_TRUE(MitProtokollBeginnen(lauf, z.zug));
  // The loading frames step the simulation but show only the loading picture.
  EXPECT_EQ(zuege, 8);
  EXPECT_EQ(Anzahl("Present"), 1u);
  EXPECT_EQ(netz.Steuerung, lauf.Grafik->Steuerung.get());
  lauf.Grafik->Himmel = std::make_unique<ProtokollHimmel>(p);
  eingabe.Naechste.push_back({7, 3, 20, -5, 0});
  p.clear();
  lauf.Bilder(1);
  EXPECT_EQ(p, (Protokoll{"Fst.Aktivieren", "Fst.Anordnen(320x240)", "Netz.Kontext(Zug)", "Netz.Pakete",
                          "Eingabe.Abfragen(Zug)", "Zuege", "Stellwerke", "Fst.Eingabe(7,3,-5,20)", "Netz.Senden",
                          "Fst.Anordnen(320x240)", "Fst.AllesNeuZeichnen", "Fst.Hintergrund",
                          "Himmel.Aktualisieren", "Himmel.Render", "Fst.Zeichnen", "Present"}));
  p.clear();
  lauf.Bilder(1);
  EXPECT_EQ(p, (Protokoll{"Netz.Kontext(Zug)", "Netz.Pakete", "Eingabe.Abfragen(Zug)", "Zuege", "Stellwerke",
                          "Netz.Senden", "Fst.Hintergrund", "Himmel.Aktualisieren", "Himmel.Render", "Fst.Zeichnen",
                          "Present"}));
}

TEST_F(Lauf, FrameLimitCountsOnTheMonotonicClock) {
  struct Fall {
    uint16_t grenze;
    double wanduhrSprung;  // seconds the wall clock steps back at 0.5 s
    int minimum, maximum;
  };
  for (const Fall& f : {Fall{40, 0, 36, 40}, Fall{40, -3600, 36, 40}, Fall{10, 0, 9, 10}, Fall{0, 0, 200, 100000}}) {
    SCOPED_TRACE(std::to_string(f.grenze) + " " + std::to_string(f.wanduhrSprung));
    VirtuellerLauf lauf;
    zuege = 0;
    Verbinden(lauf, nullptr);
    lauf.Einstellungen.Framebremse = f.grenze;
    ASSERT_EQ(lauf.Beginnen(), 0u);
    zuege = 0;
    const double start = lauf.Zeit->sekunden;
    bool gesprungen = false;
    lauf.Umgebung->Takt = [&] {
      const double t = lauf.Zeit->sekunden - start;
      if (!gesprungen && t >= 0.5) {
        lauf.Zeit->wanduhrVersatz += f.wanduhrSprung;
        gesprungen = true;
      }
      if (t >= 1.0) lauf.Grafik->Steuerung->BeendenAnfordern();
    };
    lauf.Grafik->Hauptschleife();
    EXPECT_GE(zuege, f.minimum);
    EXPECT_LE(zuege, f.maximum);
  }
}

// Between two frames the loop waits for a message until the next frame is
// due, and a message that comes meanwhile is handled before the next frame
// (a real window's message ends the wait at once): yielding round
// in between (a thousand times a second on this clock, where each takes a
// millisecond) kept a processor busy whatever the limit.
TEST_F(Lauf, BetweenFramesTheLoopWaitsForAMessageInsteadOfYieldingRound) {
  VirtuellerLauf lauf;
  Verbinden(lauf, nullptr);
  lauf.Einstellungen.Framebremse = 20;
  ASSERT_EQ(lauf.Beginnen(), 0u);
  zuege = 0;
  const double start = lauf.Zeit->sekunden;
  lauf.Umgebung->Nachgegeben = 0;
  double gesendet = -1, behandelt = -1;
  lauf.Umgebung->Takt = [&] {
    const double t = lauf.Zeit->sekunden - start;
    if (gesendet < 0 && t >= 0.51) {
      gesendet = t;
      lauf.Umgebung->Nachrichten.push_back([&] { behandelt = lauf.Zeit->sekunden - start; });
    }
    if (t >= 1.0) lauf.Grafik->Steuerung->BeendenAnfordern();
  };
  lauf.Grafik->Hauptschleife();
  EXPECT_GE(zuege, 18);
  EXPECT_LE(zuege, 20);
  // One yield after each frame, none while waiting for the next.
  EXPECT_LE(lauf.Umgebung->Nachgegeben, static_cast<uint64_t>(zuege) + 2);
  ASSERT_GE(behandelt, 0) << "the message was never handled";
  EXPECT_LT(behandelt - gesendet, 0.06);
}

// Under scene load the loop waits load x 0.5 s after each frame, so the
// loader gets time while the drawing pauses. A time jump draws and loads
// nothing: the measure it began with (0.2, left by a frame drawn while the
// scene loaded) held each of its frames back by 0.1 s, and the jump ran at
// 5 times the clock's pace instead of as fast as the loop goes. Outside the
// jump the same measure still holds the frames back.
TEST_F(Lauf, ATimeJumpDoesNotWaitForTheLoadOfTheFrameDrawnBeforeIt) {
  for (const bool sprung : {true, false}) {
    SCOPED_TRACE(sprung ? "time jump" : "no time jump");
    VirtuellerLauf lauf;
    Verbinden(lauf, nullptr);
    ASSERT_EQ(lauf.Beginnen(), 0u);
    zuege = 0;
    TRovu3Grafik& g = *lauf.Grafik;
    g.Ladelast = 0.2f;
    g.Steuerung->ZeitsprungSchalten(sprung ? 1 : 0);
    const double start = lauf.Zeit->sekunden;
    lauf.Umgebung->Takt = [&] {
      if (lauf.Zeit->sekunden - start >= 1.0) g.Steuerung->BeendenAnfordern();
    };
    g.Hauptschleife();
    if (sprung) {
      EXPECT_GT(zuege, 200);
    } else {
      EXPECT_LE(zuege, 11);
    }
  }
}

TEST_F(Lauf, WhilePausedNoFramesRunButKeysAct) {
  VirtuellerLauf lauf;
  Verbinden(lauf, nullptr);
  lauf.Einstellungen.Startpause = true;
  ASSERT_EQ(lauf.Beginnen(), 0u);
  zuege = 0;
  TSpielSteuerung& st = *lauf.Grafik->Steuerung;
  int zuegeInDerPause = -1;
  lauf.Umgebung->Takt = [&] {
    const double t = lauf.Zeit->sekunden;
    if (zuegeInDerPause < 0 && t >= 0.5 && st.PauseZustand() == PauseAn) {
      // F2 arrives as a window message; the loop acts on it without a frame.
      zuegeInDerPause = zuege;
      lauf.Umgebung->Nachrichten.push_back([&st] { st.TasteGedrueckt(Taste::F2); });
    }
    if (t >= 1.0) st.BeendenAnfordern();
  };
  lauf.Grafik->Hauptschleife();
  EXPECT_EQ(zuegeInDerPause, 8);  // only the extra loading frames of "Startpause"
  EXPECT_EQ(st.PauseZustand(), PauseLaeuft);
  EXPECT_GT(zuege, 8 + 10);
}

TEST_F(Lauf, AfterTheEndFramesRunOncePerSecondUntilTheLoaderIsIdle) {
  VirtuellerLauf lauf;
  Verbinden(lauf, nullptr);
  ASSERT_EQ(lauf.Beginnen(), 0u);
  zuege = 0;
  const double start = lauf.Zeit->sekunden;
  lauf.Grafik->Zentrale->LadeThreadAktiv = true;
  lauf.Grafik->Steuerung->BeendenAnfordern();
  lauf.Umgebung->Takt = [&] {
    if (lauf.Zeit->sekunden - start >= 3.5) lauf.Grafik->Zentrale->LadeThreadAktiv = false;
  };
  lauf.Grafik->Hauptschleife();
  EXPECT_GE(zuege, 3);
  EXPECT_LE(zuege, 4);
  EXPECT_LT(lauf.Zeit->sekunden - start, 3.6);
}

TEST_F(Lauf, LostDeviceGivesAResetOnlyFrameThenANewLayout) {
  SpielerZug z(p, true);
  VirtuellerLauf lauf(true);
  ASSERT_TRUE(MitProtokollBeginnen(lauf, z.zug));
  lauf.Bilder(2);
  lauf.Grafik->Geraet->simulateLoss();
  lauf.Bilder(1);
  EXPECT_TRUE(lauf.Grafik->GeraetVerloren);
  p.clear();
  const uint64_t geschlafen = lauf.Umgebung->Geschlafen;
  lauf.Bilder(1);
  EXPECT_TRUE(p.empty()) << p.front();
  EXPECT_FALSE(lauf.Grafik->GeraetVerloren);
  EXPECT_EQ(lauf.Umgebung->Geschlafen - geschlafen, 250u);  // 150 ms, then one reset attempt after 100 ms
  lauf.Bilder(1);
  EXPECT_EQ(Anzahl("Fst.Anordnen(320x240)"), 1u);
  EXPECT_EQ(Anzahl("Fst.AllesNeuZeichnen"), 1u);
  EXPECT_EQ(Anzahl("Present"), 1u);
}

// The end of the player's run clears the camera, and the trains then drop
// their vehicles. The frames until the run has ended still step the
// simulation but draw nothing: the window keeps the last picture of the
// world, never the sky alone.
TEST_F(Lauf, WithoutACameraTheFramesStepButDrawNothing) {
  SpielerZug z(p, true);
  VirtuellerLauf lauf(true);
  ASSERT_TRUE(MitProtokollBeginnen(lauf, z.zug));
  lauf.Grafik->Himmel = std::make_unique<ProtokollHimmel>(p);
  p.clear();
  lauf.Bilder(1);
  ASSERT_EQ(Anzahl("Present"), 1u);
  lauf.Grafik->Zentrale->Kamera = nullptr;
  p.clear();
  lauf.Bilder(2);
  EXPECT_EQ(Anzahl("Zuege"), 2u);
  EXPECT_EQ(Anzahl("Himmel.Render") + Anzahl("Fst.Zeichnen") + Anzahl("Present"), 0u);
}

TEST_F(Lauf, TimeJumpStepsHalfASecondWithoutDrawing) {
  SpielerZug z(p, false);
  VirtuellerLauf lauf(true);
  ASSERT_TRUE(MitProtokollBeginnen(lauf, z.zug));  // not yet on the track: it cannot drive on
  lauf.StreckenblickSetzen();
  lauf.Bilder(1);
  lauf.Grafik->Steuerung->ZeitsprungSchalten(1);
  lauf.Grafik->Himmel = std::make_unique<ProtokollHimmel>(p);
  p.clear();
  const double vorher = lauf.Grafik->Zentrale->Timer->Simzeit();
  lauf.Bilder(4, 0.02);
  // The simulated time runs 0.5 s ahead per frame besides the real 0.08 s;
  // each step is 0.5 s.
  EXPECT_NEAR((lauf.Grafik->Zentrale->Timer->Simzeit() - vorher) * 86400, 2.08, 1e-3);
  EXPECT_FLOAT_EQ(static_cast<float>(lauf.Grafik->Zentrale->Timer->Framezeit()), 0.5f);
  EXPECT_EQ(Anzahl("Zuege"), 4u);
  EXPECT_EQ(Anzahl("Present") + Anzahl("Himmel.Render"), 0u);
  // Once the train is placed it can drive on: the jump ends and drawing resumes.
  z.Aufgleisen();
  lauf.Bilder(1);
  EXPECT_FALSE(lauf.Grafik->Steuerung->Zeitsprung);
  EXPECT_EQ(Anzahl("Present"), 1u);
}

// The demo run with the player's train not yet on the track: a time jump
// steps until it is placed, then ends by itself and the cab view is entered.
TEST_F(Lauf, DemoTimeJumpUntilThePlayersTrainIsPlacedThenTheCabView) {
  const testsupport::Datenordner datenordner(ROVU_DEMO);
  FuehrerstandFabrikSetzen([this] { return std::make_unique<ProtokollFuehrerstand>(p); });
  {
    VirtuellerLauf lauf;
    ASSERT_TRUE(lauf.FahrplanStarten("Fahrplaene\\Demo\\Demo.fpn"));
    TZug* zug = lauf.Fahrplan->ZugSuchenNachNummer("2701");
    ASSERT_NE(zug, nullptr);
    TRovu3Grafik& g = *lauf.Grafik;
    g.NachLaden = [&g, zug] { g.Steuerung->ZugUebernehmen(zug); };
    ASSERT_EQ(lauf.Beginnen(), 0u);
    TSpielSteuerung& st = *g.Steuerung;
    ASSERT_FALSE(zug->Aufgegleist());
    EXPECT_EQ(st.Ansichtsart(), AnsichtGleispunkt);
    st.TasteGedrueckt(Taste::F1 + 3);  // F4
    lauf.Bilder(1);
    ASSERT_TRUE(st.Zeitsprung);
    int bilder = 0;
    while (st.Zeitsprung && bilder < 2000) {
      lauf.Bilder(1);
      ++bilder;
    }
    EXPECT_FALSE(st.Zeitsprung);
    EXPECT_TRUE(zug->Aufgegleist());
    EXPECT_GT(g.Zentrale->Timer->Simzeit(), zug->Fahrplan.front()->Ank);
    lauf.Bilder(2);
    EXPECT_EQ(st.Ansichtsart(), AnsichtFuehrerstand);
    EXPECT_NE(st.Fuehrerstand(), nullptr);
    EXPECT_EQ(zug->Zustand, ZugSpieler);
    EXPECT_GE(Anzahl("Fst.Aktivieren"), 1u);
    // The train's vehicles hang in the scene below the route's frame.
    const TRovu3DFrame* fahrzeug = zug->SteuerndesFahrzeug()->Frame;
    const auto& kinder = g.Streckenframe->Kinder;
    EXPECT_TRUE(std::any_of(kinder.begin(), kinder.end(), [fahrzeug](const auto& k) { return k.get() == fahrzeug; }));
    lauf.Beenden();
  }
  FuehrerstandFabrikSetzen({});
}

// The route outlives its runs, the scene does not: the run's end frees the
// signals' nodes, so the route keeps no link into them, and a restart binds
// it to the new scene. The route is freed last, as on closing the program.
TEST_F(Lauf, TheRouteKeepsNoLinkIntoAFreedSceneAndBindsAgainOnRestart) {
  const testsupport::Datenordner datenordner(ROVU_DEMO);
  {
    VirtuellerLauf lauf;
    ASSERT_TRUE(lauf.FahrplanStarten("Fahrplaene\\Demo\\Demo.fpn"));
    TStrecke& strecke = *lauf.Strecke;
    std::vector<const TSignal*> signale;
    for (int32_t i = 0; i < strecke.ElementAnzahl(); ++i) {
      const TStreckenelement* e = strecke.Element(i);
      for (bool richtung : {true, false}) {
        const TInfoEineRichtung* info = e ? e->InfoRichtung(richtung) : nullptr;
        if (info && info->Signal) signale.push_back(info->Signal.get());
      }
    }
    ASSERT_FALSE(signale.empty());
    TRovu3Grafik& g = *lauf.Grafik;
    const auto imRoutenframe = [&g](const TRovu3DFrame* f) {
      const auto& k = g.Streckenframe->Kinder;
      return f && std::any_of(k.begin(), k.end(), [f](const auto& kind) { return kind.get() == f; });
    };
    for (int lauf_nr = 0; lauf_nr < 2; ++lauf_nr) {
      SCOPED_TRACE(lauf_nr);
      ASSERT_EQ(lauf.Beginnen(), 0u);
      lauf.Bilder(3);
      EXPECT_EQ(strecke.Frame(), g.Streckenframe);
      for (const TSignal* s : signale) EXPECT_TRUE(imRoutenframe(s->Frame));
      lauf.Beenden();
      EXPECT_EQ(strecke.Frame(), nullptr);
      for (const TSignal* s : signale) EXPECT_EQ(s->Frame, nullptr);
      // The main window's restart: a new scene, the route bound to it.
      g.SzeneZuruecksetzen();
      strecke.FrameSetzen(g.Streckenframe);
    }
  }
}

// The platform's adapters, counting the questions about a device's abilities
// (each makes the GL context that answers them, the first loads the renderer).
class ZaehlendeAdapter : public TDirect3DAdapters {
 public:
  ZaehlendeAdapter() : TDirect3DAdapters(platform::gfx::Adapters::createOffscreen()) {}
  Result DeviceCaps(uint32_t adapter, DeviceType typ, platform::gfx::Caps& caps) const override {
    ++Fragen;
    return TDirect3DAdapters::DeviceCaps(adapter, typ, caps);
  }
  mutable int Fragen = 0;
};

// Taking the graphics object at the program's start asks the hardware
// nothing: the enumeration waits for the first list, choice or run, and
// then runs once.
TEST_F(Lauf, TheHardwareIsAskedWhenFirstNeededNotWhenTheGraphicsObjectIsTaken) {
  VirtuellerLauf lauf;
  TRovu3Grafik& g = *lauf.Grafik;
  auto adapter = std::make_unique<ZaehlendeAdapter>();
  const ZaehlendeAdapter& gezaehlt = *adapter;
  EXPECT_EQ(g.Direct3DErzeugen(std::move(adapter)), 0u);
  EXPECT_EQ(gezaehlt.Fragen, 0);
  EXPECT_FALSE(g.AdapterListe().empty());
  const int fragen = gezaehlt.Fragen;
  EXPECT_GT(fragen, 0);
  EXPECT_FALSE(g.MultisampleListe(0, 0, false, 0).empty());
  EXPECT_EQ(g.DarstellungWaehlen(false, 0, 0, 0, 0, 0), 0u);
  EXPECT_EQ(gezaehlt.Fragen, fragen);
}

TEST_F(Lauf, WithoutADeviceTheSimulationStillSteps) {
  VirtuellerLauf lauf;
  Verbinden(lauf, nullptr);
  TRovu3Grafik& g = *lauf.Grafik;
  g.Steuerung->Zuruecksetzen(46000.5);
  const double vorher = g.Zentrale->Timer->Simzeit();
  lauf.Bilder(3, 0.1);
  EXPECT_EQ(zuege, 3);
  EXPECT_NEAR((g.Zentrale->Timer->Simzeit() - vorher) * 86400, 0.3, 1e-3);
  // A run cannot start without a graphics object.
  EXPECT_EQ(g.Start3D(), platform::kFail);
}

// Going on with an ended run keeps its clock and its time lapse; a new run
// starts at the timetable's start time at normal speed.
TEST_F(Lauf, AContinuedRunKeepsItsClockAndANewRunStartsAnew) {
  VirtuellerLauf lauf;
  Verbinden(lauf, nullptr);
  TRovu3Grafik& g = *lauf.Grafik;
  const TRovuTimer& uhr = *g.Zentrale->Timer;
  g.AnfangsZeit = [] { return 46000.25; };
  ASSERT_EQ(lauf.Beginnen(), 0u);
  g.Steuerung->ZeitrafferSchalten(1);
  lauf.Bilder(40, 0.5);
  const double ende = uhr.Simzeit();
  EXPECT_GT((ende - 46000.25) * 86400, 100.0);
  lauf.Beenden();
  lauf.Zeit->sekunden += 600;
  ASSERT_EQ(lauf.Beginnen(true), 0u);
  EXPECT_NEAR((uhr.Simzeit() - ende) * 86400, 0.0, 1.0);
  EXPECT_TRUE(uhr.ZeitrafferAktiv());
  lauf.Beenden();
  ASSERT_EQ(lauf.Beginnen(), 0u);
  EXPECT_NEAR((uhr.Simzeit() - 46000.25) * 86400, 0.0, 1.0);
  EXPECT_FALSE(uhr.ZeitrafferAktiv());
  EXPECT_FALSE(g.Steuerung->Zeitraffer);
}

}  // namespace

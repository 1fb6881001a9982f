// The demo freight train on the demo route Suedtal, driven by the player
// with its cab's relay Indusi: the distant signal a expects stop (its
// 1000 Hz magnet is active), the entry signal A shows stop (its 2000 Hz
// magnet is active). The train coasts in at a set speed with the brake
// valve in running position; the test steps it on the clock and watches
// what the protection does to it.
#include <gtest/gtest.h>

#include <cmath>

#include "Globale.h"
#include "../FstTestLauf.h"
#include "MeldungsMitschnitt.h"
#include "cab/protection/RovuPZB_IndusiI54.h"
#include "foundation/RovuBediendaten.h"
#include "foundation/RovuEingabeEreignis.h"
#include "platform/gfx/Math.h"
#include "run/Fahrtenschreiber.h"
#include "run/Zug.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"
#include "track/Rovu3StreckenElement.h"
#include "track/Signal.h"
#include "track/StwFahrstrasse.h"
#include "vehicle/RovuFahrzeug.h"

namespace {

constexpr float kDt = 0.05f;  // s per step
constexpr float kmh = 1.0f / 3.6f;
constexpr uint8_t kRichtung = 7;

class ZugsicherungDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    FuehrerstandDiensteEinrichten();
    lauf.Schritt(kDt);
    platform::gfx::Vector3 versatz;
    ASSERT_EQ(s.Laden("Strecken\\Demo\\Suedtal.st3", {}, false, versatz), XMLErgebnisOK);
    s.NachfolgerVerknuepfen();
    z.Strecke = &s;
    // The signals in their basic aspects, as the signal boxes set them when
    // a run starts: no route set.
    for (const char* name : {"a", "A 500Hz", "A"}) {
      TSignal* sig = nullptr;
      TStreckenelement* e = nullptr;
      bool r = true;
      ASSERT_TRUE(s.SignalSuchen("Suedtal", name, sig, e, r)) << name;
      TStwFahrstrasse::HsigGrundstellung(sig);
      TStwFahrstrasse::VsigGrundstellung(sig);
    }
    ASSERT_EQ(z.Laden(Datenverzeichnis, "Fahrplaene\\Demo\\Demo\\GZ4711.trn"), XMLErgebnisOK);
  }
  void TearDown() override { FuehrerstandFabrikSetzen({}); }

  // The player takes the train with its head at the start of the element
  // before the one where the signal `name` stands, and lets it coast in at
  // `v` km/h.
  void Vor(const char* name, float v) {
    TSignal* sig = nullptr;
    TStreckenelement* e = nullptr;
    bool r = true;
    ASSERT_TRUE(s.SignalSuchen("Suedtal", name, sig, e, r));
    TStreckenelement* davor = s.Element(e->Nr - 1);
    z.Zugtyp = 2;
    z.PositionSetzen({davor->AnfangsPunkt(true), davor, true}, true);
    fst = dynamic_cast<TFuehrerstand*>(z.SpielerUebernahme());
    ASSERT_NE(fst, nullptr);
    for (const auto& f : fst->Funktionen) {
      if (auto* i = dynamic_cast<TIndusiI60*>(f.get())) pzb = i;
    }
    ASSERT_NE(pzb, nullptr);
    fst->EingabeVerteilen(kRichtung, AktionZustand, 2, 0);  // forwards
    Schritte(2);
    z.Geschwindigkeit = v * kmh;
  }
  void Schritt() {
    lauf.Warten(kDt);
    z.Render();
    t += kDt;
  }
  void Schritte(double sekunden) {
    for (int i = 0; i < static_cast<int>(std::lround(sekunden / kDt)); ++i) Schritt();
  }
  // Steps until the 1000 Hz magnet has been passed; the clock starts there.
  void BisZumMagnet() {
    for (int i = 0; i < 2000 && pzb->Zeit1000Hz == 0; ++i) Schritt();
    ASSERT_GT(pzb->Zeit1000Hz, 0);
    t = 0;
  }
  void Taste(uint8_t kommando) { fst->EingabeVerteilen(15, AktionAuf, 0, kommando); }
  size_t Zwangsbremsungen() const {
    size_t n = 0;
    for (const auto& e : z.Fahrtenschreiber->Eintraege) n += e->FahrtTyp == FahrtTypZwangsbremsung;
    return n;
  }
  float Hll() const { return z.SteuerndesFahrzeug()->AntriebBremse.DruckHll(); }

  fsttest::TFstTestLauf lauf;
  testsupport::Datenordner datenordner_{ROVU_DEMO};  // over the run's own folder
  TStrecke s;
  TZug z;
  TFuehrerstand* fst = nullptr;
  TIndusiI60* pzb = nullptr;
  double t = 0;
};

TEST_F(ZugsicherungDemo, WithoutWachsamTheTrainIsBrakedAfterFourSecondsAndStops) {
  testsupport::MeldungsMitschnitt meldungen;
  Vor("a", 60);
  BisZumMagnet();
  while (pzb->Zwangsbremscode == 0 && t < 10) Schritt();
  EXPECT_EQ(pzb->Zwangsbremscode, ZwangsbremsungWachsam);
  EXPECT_GT(t, 4.0);
  EXPECT_LE(t, 4.0 + 2 * kDt + 1e-6);
  EXPECT_EQ(Zwangsbremsungen(), 1u);
  EXPECT_EQ(z.Fahrtenschreiber->Eintraege.back()->FahrtText, "Indusi Wachsam");
  while (z.Geschwindigkeit > 0 && t < 120) Schritt();
  EXPECT_EQ(z.Geschwindigkeit, 0.0f) << "still running after " << t << " s";
  EXPECT_EQ(Zwangsbremsungen(), 1u);
  // Frei releases once the pipe has been below 2 bar for 6 s.
  EXPECT_LT(Hll(), 2.0f);
  Taste(PZBFreiDown);
  Schritt();
  EXPECT_EQ(pzb->Zwangsbremscode, 0);
  for (const auto& m : meldungen.Eintraege()) EXPECT_GT(m.schwere, 2) << m.text;
}

TEST_F(ZugsicherungDemo, WachsamWithinFourSecondsLetsTheTrainRunOn) {
  Vor("a", 60);
  BisZumMagnet();
  Schritte(2);
  Taste(PZBWachsamDown);
  Schritte(0.5);
  Taste(PZBWachsamUp);
  Schritte(10);
  EXPECT_EQ(pzb->Zwangsbremscode, 0);
  EXPECT_EQ(Zwangsbremsungen(), 0u);
  EXPECT_GT(z.Geschwindigkeit, 55 * kmh);
}

TEST_F(ZugsicherungDemo, AboveTheEndSpeedWhenTheThousandHertzTimeRunsOutTheTrainIsBraked) {
  Vor("a", 100);
  // 10 km/h above the end speed of the train's type, whatever it is.
  z.Geschwindigkeit = pzb->v1000HzEnde + 10 * kmh;
  BisZumMagnet();
  Taste(PZBWachsamDown);
  Schritte(0.5);
  Taste(PZBWachsamUp);
  const double dauer = pzb->Dauer1000Hz;
  while (pzb->Zwangsbremscode == 0 && t < dauer + 5) Schritt();
  EXPECT_EQ(pzb->Zwangsbremscode, Zwangsbremsung1000Hz);
  EXPECT_NEAR(t, dauer, 2 * kDt);
  EXPECT_EQ(Zwangsbremsungen(), 1u);
}

class ZugsicherungDemo2000Hz : public ZugsicherungDemo, public ::testing::WithParamInterface<float> {};

TEST_P(ZugsicherungDemo2000Hz, TheMagnetOfASignalAtStopBrakesAtAnySpeed) {
  Vor("A", GetParam());
  while (pzb->Zwangsbremscode == 0 && t < 60) Schritt();
  EXPECT_EQ(pzb->Zwangsbremscode, Zwangsbremsung2000Hz);
  EXPECT_EQ(Zwangsbremsungen(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Geschwindigkeiten, ZugsicherungDemo2000Hz, ::testing::Values(20.0f, 100.0f));

// Every main signal of both demo modules that can show stop, at stop: each
// demo train (the relay Indusi of the locomotive, the multiple unit's
// computer-controlled PZB, the LZB locomotive's PZB part) coasting past it at
// 30 km/h is braked by the signal's 2000 Hz magnet, and the magnet acts where
// the signal stands, not some metres beyond it.
TEST(ZugsicherungDemoSignale, EveryMainSignalAtStopBrakesEveryDemoTrainWhereItStands) {
  fsttest::TFstTestLauf lauf;
  const testsupport::Datenordner datenordner(ROVU_DEMO);
  FuehrerstandDiensteEinrichten();
  lauf.Schritt(kDt);
  int signale = 0;
  for (const char* modul : {"Strecken\\Demo\\Nordheim.st3", "Strecken\\Demo\\Suedtal.st3"}) {
    TStrecke s;
    platform::gfx::Vector3 versatz;
    ASSERT_EQ(s.Laden(modul, {}, false, versatz), XMLErgebnisOK);
    s.NachfolgerVerknuepfen();
    for (int32_t n = 1; n <= s.ElementAnzahl(); ++n) {
      TStreckenelement* e = s.Element(n);
      for (const bool r : {true, false}) {
        TInfoEineRichtung* info = e ? e->InfoRichtung(r, false) : nullptr;
        TSignal* sig = info ? info->Signal.get() : nullptr;
        if (!sig || !sig->IstHsig(TypZugBit)) continue;
        TStwFahrstrasse::HsigGrundstellung(sig);
        TStwFahrstrasse::VsigGrundstellung(sig);
        if (sig->Geschwindigkeit() != 0) continue;
        ++signale;
        for (const char* zug : {"GZ4711", "VT2803", "RB2705"}) {
          SCOPED_TRACE(std::string(modul) + " " + sig->Signalname + " " + zug);
          TZug z;
          ASSERT_EQ(z.Laden(Datenverzeichnis, std::string("Fahrplaene\\Demo\\Demo\\") + zug + ".trn"),
                    XMLErgebnisOK);
          z.Strecke = &s;
          z.Zugtyp = 2;
          z.PositionSetzen({e->AnfangsPunkt(r), e, r}, true);
          auto* fst = dynamic_cast<TFuehrerstand*>(z.SpielerUebernahme());
          ASSERT_NE(fst, nullptr);
          fst->EingabeVerteilen(kRichtung, AktionZustand, 2, 0);  // forwards
          for (int i = 0; i < 2; ++i) {
            lauf.Warten(kDt);
            z.Render();
          }
          z.Geschwindigkeit = 30 * kmh;
          TBediendaten bd{};
          for (int i = 0; i < 400 && !bd.Zwangsbremsung; ++i) {
            lauf.Warten(kDt);
            z.Render();
            bd = {};
            fst->BediendatenErmitteln(bd);
          }
          ASSERT_TRUE(bd.Zwangsbremsung) << "no forced braking";
          EXPECT_EQ(fst->Zwangsbremsgrund(), "Indusi 2000 Hz");
          // The head where the magnet acted, beside the signal (3 m from the track).
          const platform::gfx::Vector3 d = z.Spitze->Punkt - sig->Position;
          EXPECT_LT(std::hypot(d.x, d.y), 5.0f) << "the magnet acts away from the signal";
        }
      }
    }
  }
  EXPECT_EQ(signale, 9);
  FuehrerstandFabrikSetzen({});
}

}  // namespace

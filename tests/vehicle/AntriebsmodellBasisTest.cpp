#include "vehicle/RovuAntriebsmodellBasis.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FahrzeugTestDatei.h"
#include "FahrzeugTestLauf.h"
#include "MeldungsMitschnitt.h"
#include "foundation/RovuEreignisTexte.h"

using namespace fahrzeugtest;

namespace {

class TTestAntrieb : public TAntriebsmodellBasis {
 public:
  std::string BaumBeschriftung() override { return "Antrieb"; }
};

class AntriebTest : public ::testing::Test {
 protected:
  AntriebTest() {
    // 300 kN up to 10 m/s, falling to 75 kN at 40 m/s.
    a_.Kennfeld->Punkte = {{0, 300000}, {10, 300000}, {40, 75000}};
    a_.FMaxZugkraft = 300000;
    a_.Reibmasse = 1e6f;  // no wheel spin unless a test wants it
  }
  // Puts the controller at `stufe` notches, standing.
  void Position(float stufe) {
    a_.Nachlaufsteuerung->Position = stufe;
    a_.Nachlaufsteuerung->Zielstufe = static_cast<int32_t>(stufe);
    a_.Nachlaufsteuerung->Rate = 0;
  }
  float Schritt(float v, bool sanden = false, uint8_t modus = 0) {
    TAntriebsschrittDaten d;
    d.Geschwindigkeit = v;
    d.Sanden = sanden ? 1 : 0;
    return a_.Berechnen(modus, d);
  }
  TTestLauf lauf_{0.1f};
  TTestAntrieb a_;
};

TEST_F(AntriebTest, ForceComesFromTheMapAtTheContinuousPosition) {
  struct Fall {
    float stufe;
    float v;
    bool abgeschaltet;
    float kraft;
  };
  const Fall faelle[] = {
      {10, 5, false, 300000},     // full notch, flat part
      {10, 0, false, 300000},     // starting
      {5, 25, false, 93750},      // half of 187.5 kN on the falling part
      {2.5f, 25, false, 46875},   // the position, not the whole notch (2)
      {10, 50, false, 75000},     // beyond the map: last value held
      {10, -3, false, 300000},    // before the map: first value held
      {0, 5, false, 0},           // notch position 0: no force whatever the map
      {10, 5, true, 0},           // no supply
  };
  for (const Fall& f : faelle) {
    Position(f.stufe);
    a_.Abgeschaltet = f.abgeschaltet;
    EXPECT_EQ(Schritt(f.v), 1.0f);
    EXPECT_FLOAT_EQ(a_.AktuelleZugkraft(), f.kraft) << f.stufe << " " << f.v;
    EXPECT_FLOAT_EQ(a_.Fahrstufe(), f.stufe);
  }
}

TEST_F(AntriebTest, TheStepMovesTheControllerWithThePowerControllerFlag) {
  a_.ZugkraftAnfordern(1.0f);
  a_.FahrschalterNull = false;
  Schritt(0);
  EXPECT_FLOAT_EQ(a_.Fahrstufe(), 0.2f);
  EXPECT_FALSE(a_.Nachlaufsteuerung->Freigabe);
  EXPECT_FALSE(a_.SchaltwerkAufNull());
  EXPECT_FLOAT_EQ(a_.AktuelleZugkraft(), 300000 * 0.02f);
}

// Adhesion mass 10 t, mu 0.4: 35316 N hold before the wheels spin (quality
// 0.9), 15696 N once they spin (0.4); sanding doubles both.
TEST_F(AntriebTest, WheelSpinStartsUnreducedThenRelaxesTowardsForceOverLimit) {
  a_.Reibmasse = 10000;
  a_.Kennfeld->Punkte = {{0, 50000}};
  Position(10);
  // The step that detects the spin returns 1.01 with the force unreduced.
  EXPECT_FLOAT_EQ(Schritt(5), 1.01f);
  EXPECT_FLOAT_EQ(a_.AktuelleZugkraft(), 50000);
  struct Fall {
    bool sanden;
    float grenze;
  };
  for (const Fall f : {Fall{false, 15696.0f}, Fall{true, 31392.0f}}) {
    a_.Schlupffaktor = 1.01f;
    const float s = 1.01f + 0.1f * 0.1f * (50000.0f / f.grenze - 1.01f);
    EXPECT_FLOAT_EQ(Schritt(5, f.sanden), s) << f.sanden;
    EXPECT_FLOAT_EQ(a_.AktuelleZugkraft(), 50000 / s);
  }
  // The factor follows F / L with a time constant of 10 s.
  a_.Schlupffaktor = 1.01f;
  for (int i = 0; i < 1000; ++i) Schritt(5);
  const float r = 50000.0f / 15696.0f;
  EXPECT_NEAR(a_.Schlupffaktor, r + (1.01f - r) * std::pow(0.99f, 1000.0f), 1e-3);
  EXPECT_NEAR(a_.AktuelleZugkraft(), 50000 * std::max(1 / a_.Schlupffaktor, 0.16f), 1.0);
}

TEST_F(AntriebTest, WheelSpinEndsWhenTheForceFallsBelowTheSlidingLimit) {
  a_.Reibmasse = 10000;
  a_.Kennfeld->Punkte = {{0, 50000}};
  a_.Schlupffaktor = 1.3f;
  Position(3);  // 15000 N <= 15696 N
  EXPECT_EQ(Schritt(5), 1.0f);
  EXPECT_FLOAT_EQ(a_.AktuelleZugkraft(), 15000);
}

TEST_F(AntriebTest, NoSpinBelowTheLimitAndSandingRaisesIt) {
  a_.Reibmasse = 10000;
  a_.Kennfeld->Punkte = {{0, 50000}};
  struct Fall {
    float stufe;
    bool sanden;
    float mu;
    float schlupf;
  };
  const Fall faelle[] = {
      {7, false, 0.4f, 1.0f},     // 35000 N <= 35316 N
      {7.1f, false, 0.4f, 1.01f}, // 35500 N
      {10, true, 0.4f, 1.0f},     // 50000 N <= 70632 N with sand
      {3.5f, false, 0.2f, 1.0f},  // 17500 N <= 17658 N on a wet rail
      {3.6f, false, 0.2f, 1.01f},
  };
  for (const Fall& f : faelle) {
    lauf_.Einstellungen().mueHaftreibungSchiene = f.mu;
    a_.Schlupffaktor = 1.0f;
    Position(f.stufe);
    EXPECT_FLOAT_EQ(Schritt(5, f.sanden), f.schlupf) << f.stufe << " " << f.mu;
  }
}

TEST_F(AntriebTest, WithoutAdhesionMassAnyForceSpinsAndStaysFinite) {
  a_.Reibmasse = 0;
  Position(10);
  EXPECT_FLOAT_EQ(Schritt(5), 1.01f);
  EXPECT_FLOAT_EQ(a_.AktuelleZugkraft(), 300000);
  for (int i = 0; i < 50; ++i) {
    const float s = Schritt(5);
    ASSERT_TRUE(std::isfinite(s));
    ASSERT_GT(s, 1.0f);
    EXPECT_FLOAT_EQ(a_.AktuelleZugkraft(), 300000 * std::max(1 / s, 0.16f));
  }
  EXPECT_FLOAT_EQ(a_.AktuelleZugkraft(), 300000 * 0.16f);
  // The same with the clock standing still.
  lauf_.Schritt(0.0f);
  EXPECT_TRUE(std::isfinite(Schritt(5)));
}

TEST_F(AntriebTest, EnergyCountsEveryStepWithTheEfficiencyOfItsMode) {
  Position(10);
  Schritt(10);  // 300 kN x 10 m/s x 0.1 s
  EXPECT_DOUBLE_EQ(a_.Energiesumme, 300000.0);
  // Another vehicle in multiple traction: its force comes from the leader's
  // fraction, its controller does not move, the stored efficiency counts.
  a_.GespeicherterWirkungsgrad = 0.8f;
  a_.MehrfachtraktionSetzen(25, 0.5f);
  EXPECT_FLOAT_EQ(a_.AktuelleZugkraft(), 93750);
  EXPECT_EQ(Schritt(25, false, 1), 1.0f);
  EXPECT_FLOAT_EQ(a_.AktuelleZugkraft(), 93750);
  EXPECT_FLOAT_EQ(a_.Fahrstufe(), 10);
  EXPECT_NEAR(a_.Energiesumme, 300000.0 + 0.1 * 93750 * 25 / 0.8, 0.1);
  // Standing, the full force does no work.
  const double vorher = a_.Energiesumme;
  Schritt(0);
  EXPECT_EQ(a_.Energiesumme, vorher);
  a_.GespeicherterWirkungsgrad = 0;
  EXPECT_EQ(a_.Energie(1), 0.0f);
}

TEST_F(AntriebTest, EnergyGrowsWhilePullingBackwards) {
  Position(10);
  Schritt(-10);  // 300 kN while rolling backwards at 10 m/s: the same work as forwards
  EXPECT_DOUBLE_EQ(a_.Energiesumme, 300000.0);
  Schritt(-10);
  EXPECT_DOUBLE_EQ(a_.Energiesumme, 600000.0);
}

TEST_F(AntriebTest, WithoutASimulationTheStepComputesNothing) {
  Position(10);
  lauf_.OhneSimulation();
  EXPECT_EQ(Schritt(10), 1.0f);
  EXPECT_EQ(a_.AktuelleZugkraft(), 0.0f);
  EXPECT_EQ(a_.Energiesumme, 0.0);
  EXPECT_EQ(a_.Geschwindigkeit, 10.0f);
}

TEST_F(AntriebTest, PowerControllerHandleRunsHoldsOrLowers) {
  a_.FAktuelleZugkraft = 1234;
  struct Fall {
    float x;
    float rate;
    int32_t ziel;
    float ergebnis;
  };
  const Fall faelle[] = {{0.5f, 1.0f, 10, 300000}, {0.0f, 0.0f, 0, 1234}, {-0.25f, -0.5f, 0, 0}};
  for (const Fall& f : faelle) {
    EXPECT_EQ(a_.FahrschalterSetzen(f.x), f.ergebnis) << f.x;
    EXPECT_EQ(a_.Nachlaufsteuerung->Rate, f.rate);
    EXPECT_EQ(a_.Nachlaufsteuerung->Zielstufe, f.ziel);
  }
}

TEST_F(AntriebTest, RequestedFractionSetsTheTargetNotch) {
  EXPECT_FLOAT_EQ(a_.ZugkraftAnfordern(0.25f), 75000);
  EXPECT_EQ(a_.Nachlaufsteuerung->Zielstufe, 2);  // 2.5 -> 2
  a_.ZugkraftAnfordern(0.75f);
  EXPECT_EQ(a_.Nachlaufsteuerung->Zielstufe, 8);  // 7.5 -> 8
}

TEST_F(AntriebTest, SetForceFindsItsNotchInTheMap) {
  a_.Kennfeld->Stufen = {1.0f};
  Schritt(20);  // 225 kN at full notch
  struct Fall {
    float soll;
    int32_t ziel;
  };
  for (const Fall f : {Fall{56250, 2}, {168750, 8}, {112500, 5}, {400000, 10}, {0, 0}}) {
    a_.SollZugkraftSetzen(f.soll);
    EXPECT_EQ(a_.SollZugkraft(), f.soll);
    a_.StufeFuerSollkraft();
    EXPECT_EQ(a_.Nachlaufsteuerung->Zielstufe, f.ziel) << f.soll;
  }
}

TEST_F(AntriebTest, SetForceWithoutStepValuesSearchesTheWholeRange) {
  // A map read without step values has the list [0.0]: its curve scales with
  // the fraction itself, so the notch follows the share of the full force.
  ASSERT_EQ(a_.Kennfeld->Stufen, std::vector<float>{0.0f});
  Schritt(20);  // 225 kN at full notch
  struct Fall {
    float soll;
    int32_t ziel;
  };
  for (const Fall f : {Fall{56250, 2}, {112500, 5}, {168750, 8}, {400000, 10}, {0, 0}, {-5000, 0}}) {
    a_.SollZugkraftSetzen(f.soll);
    a_.StufeFuerSollkraft();
    EXPECT_EQ(a_.Nachlaufsteuerung->Zielstufe, f.ziel) << f.soll;
  }
}

TEST_F(AntriebTest, SwitchOffLocksTheController) {
  Position(6);
  a_.Abschalten();
  EXPECT_TRUE(a_.Nachlaufsteuerung->Gesperrt);
  EXPECT_EQ(a_.Nachlaufsteuerung->Zielstufe, 0);
  Schritt(5);
  EXPECT_EQ(a_.AktuelleZugkraft(), 0.0f);
  a_.StandardwerteSetzen();
  EXPECT_FALSE(a_.Nachlaufsteuerung->Gesperrt);
  a_.SteuerungZuruecksetzen();
  EXPECT_TRUE(a_.Nachlaufsteuerung->Gesperrt);
}

TEST_F(AntriebTest, ResetKeepsEnergyWheelSpinAndSetForce) {
  Position(10);
  Schritt(10);
  a_.Schlupffaktor = 1.2f;
  a_.SollZugkraftSetzen(5000);
  a_.StandardwerteSetzen();
  EXPECT_DOUBLE_EQ(a_.Energiesumme, 300000.0);
  EXPECT_EQ(a_.Schlupffaktor, 1.2f);
  EXPECT_EQ(a_.SollZugkraft(), 5000.0f);
  EXPECT_EQ(a_.Fahrstufe(), 0.0f);
}

TEST_F(AntriebTest, NormalisedLoadIsPositionOverFullNotch) {
  Position(5);
  Schritt(25);
  EXPECT_FLOAT_EQ(a_.MotorlastNormiert(), 0.5f);
  a_.Kennfeld->Punkte = {{0, 300000}, {30, 0}};
  Schritt(35);  // the map gives nothing at full notch here
  EXPECT_EQ(a_.MotorlastNormiert(), 0.0f);
}

TEST_F(AntriebTest, BaseValuesOfTheOtherSlots) {
  EXPECT_EQ(a_.Wirkungsgrad(), 1.0f);
  EXPECT_EQ(a_.Ergaenzungsbremsdruck(), -1.0f);
  EXPECT_EQ(a_.Antriebsachsen(), 4);
  EXPECT_FLOAT_EQ(a_.LeistungKennlinie(20, 1.0f), 20 * 225000.0f);
  EXPECT_EQ(a_.MotorstromKennlinie(20, 1.0f), 0.0f);
  EXPECT_EQ(a_.Motordrehzahl(), 0.0f);
}

TEST_F(AntriebTest, ObsoleteSubstituteDataWarnAndTakeTheSmallerForce) {
  testsupport::MeldungsMitschnitt meldungen;
  a_.SetzeErsatzfahrdaten(500000);
  EXPECT_EQ(a_.AktuelleZugkraft(), 300000.0f);
  a_.SetzeErsatzfahrdaten(1000);
  EXPECT_EQ(a_.AktuelleZugkraft(), 1000.0f);
  EXPECT_TRUE(meldungen.Enthaelt("SetzeErsatzfahrdaten kann weg"));
}

std::string Komma(std::string text) {
  for (char& c : text) {
    if (c == '.') c = DezimalTrennzeichen();
  }
  return text;
}

TEST(AntriebLeistung, SummaryOfAnEmptyMapIsZero) {
  TTestAntrieb a;
  a.LeistungBerechnen();
  EXPECT_EQ(a.MaxZugkraft(), 0.0f);
  EXPECT_EQ(a.Leistung, 0.0f);
  EXPECT_EQ(a.Leistungsinfo, (std::vector<std::string>{Komma("Max. Leistung 0.00 kW bei 0 km/h"),
                                                        Komma("Mittlere Leistung 0.00 kW"), "Anfahrzugkraft 0 kN"}));
}

TEST(AntriebLeistung, SummaryOfAMapReachingFarEnds) {
  // Beyond 2^31 samples an integer count would overflow and never end.
  TTestAntrieb a;
  a.Kennfeld->Punkte = {{0, 100000}, {1.0e12f, 100000}};
  a.Kennfeld->Stufen = {1.0f};
  a.LeistungBerechnen();
  EXPECT_GT(a.Leistung, 0.0f);
  EXPECT_TRUE(std::isfinite(a.Leistung));
}

TEST(AntriebLeistung, SummarySamplesEveryPointThreeMetresPerSecond) {
  TTestAntrieb a;
  a.Kennfeld->Punkte = {{0, 100000}, {10, 100000}};
  a.Kennfeld->Stufen = {1.0f};
  a.LeistungBerechnen();
  // Samples 0, 0.3 .. 9.9 m/s: the largest at 9.9 m/s (35.64 km/h), the mean at 4.95 m/s.
  EXPECT_NEAR(a.Leistung, 495000.0f, 1.0f);
  EXPECT_EQ(a.Leistungsinfo, (std::vector<std::string>{Komma("Max. Leistung 990.00 kW bei 36 km/h"),
                                                        Komma("Mittlere Leistung 495.00 kW"), "Anfahrzugkraft 100 kN"}));
}

// ---- file form ----

TEST(AntriebDatei, ReadsMapAndControllerAndWritesThemInOrder) {
  testsupport::TempDir dir;
  TFahrzeugTestDatei datei;
  datei.Kennen<TTestAntrieb>("Antrieb");
  Laden(dir, datei,
        "<Antrieb GueteKraftverteilung=\"0.8\" Reibmasse=\"80000\" Antriebsachsen=\"6\" Leistung=\"2000000\">\n"
        "<Nachlaufsteuerung AnzahlSchaltstufen=\"15\"/>\n"
        "<Kennfeld><Pkt PktY=\"250000\"/><Pkt PktX=\"30\" PktY=\"300000\"/><Pkt PktX=\"40\" PktY=\"90000\"/></Kennfeld>\n"
        "</Antrieb>");
  auto* a = datei.Komponente<TTestAntrieb>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Antriebsachsen(), 6);
  EXPECT_EQ(a->Reibmasse, 80000.0f);
  EXPECT_FLOAT_EQ(a->GueteKraftverteilung, 0.8f);
  EXPECT_EQ(a->Leistung, 2000000.0f);
  EXPECT_EQ(a->Nachlaufsteuerung->AnzahlSchaltstufen, 15);
  ASSERT_EQ(a->Kennfeld->Punkte.size(), 3u);
  EXPECT_EQ(a->MaxZugkraft(), 300000.0f);
  const std::string text = Speichern(dir, datei);
  EXPECT_EQ(Zeile(text, "<Antrieb"),
            "<Antrieb Leistung=\"2000000\" Antriebsachsen=\"6\" Reibmasse=\"80000\" GueteKraftverteilung=\"0.8\">");
  EXPECT_LT(text.find("<Kennfeld>"), text.find("<Nachlaufsteuerung"));
}

TEST(AntriebDatei, EmptyElementKeepsTheDefaults) {
  testsupport::TempDir dir;
  TFahrzeugTestDatei datei;
  datei.Kennen<TTestAntrieb>("Antrieb");
  Laden(dir, datei, "<Antrieb/>");
  auto* a = datei.Komponente<TTestAntrieb>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Antriebsachsen(), 4);
  EXPECT_FLOAT_EQ(a->GueteKraftverteilung, 0.9f);
  EXPECT_EQ(a->Schlupffaktor, 1.0f);
  EXPECT_TRUE(a->FahrschalterNull);
  EXPECT_EQ(a->Kennfeld->xFaktor, 3.6f);
  EXPECT_EQ(a->Kennfeld->yFaktor, 0.001f);
  EXPECT_TRUE(a->SchaltwerkAufNull());
}

}  // namespace

/*
 * Tests the KE brakes, whose cylinder pressure follows a demand instead of a fixed equalising
 * pressure. Each step derives SollZylinderdruck from the pipe pressure and the maximum for kind,
 * position and speed, limits it by the supply, and then moves the cylinder towards it with air
 * from the R reservoir. As the demand also falls when the pipe rises, release is gradual. Further
 * tests cover the reservoir's filling speed, stored positions, the volume warning at reset and the
 * file form.
 */
#include "vehicle/RovuBremseLuftMehrlKE.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "BremsenTestHilfen.h"
#include "FahrzeugTestDatei.h"
#include "FahrzeugTestLauf.h"
#include "MeldungsMitschnitt.h"

using namespace fahrzeugtest;
using testsupport::MeldungsMitschnitt;

namespace {

class KEBremseTest : public ::testing::Test {
 protected:
  TTestLauf lauf_{0.1f};
  TBremseLuftMehrlKE_GP b_;
};

TEST_F(KEBremseTest, DemandFollowsThePipeAndReleasesGradually) {
  BremsSchritt(b_, 5.0f);
  EXPECT_EQ(b_.SollZylinderdruck, 0.0f);
  BremsSchritt(b_, 4.25f);
  // The demand runs from 0 at 5 bar in the pipe to the full 3.8 bar at 3.5 bar. 4.25 bar lies
  // halfway, hence 1.9; 4.6 bar further down gives about 1.01.
  EXPECT_NEAR(b_.SollZylinderdruck, 1.9f, 1e-5);  // (1 - 0.5) x 3.8
  for (int i = 0; i < 100; ++i) BremsSchritt(b_, 4.25f);
  EXPECT_NEAR(b_.Zylinderdruck, 1.9f, 0.02f);
  // The cylinder's air came out of the R reservoir.
  EXPECT_NEAR(b_.DruckR, 5.0f - b_.Zylinderdruck * 10.0f / 150.0f, 1e-3);
  EXPECT_FLOAT_EQ(b_.Bremskraft, b_.Zylinderdruck * 7000.0f);

  // Back to 4.6 bar: the demand falls and the surplus vents.
  for (int i = 0; i < 100; ++i) BremsSchritt(b_, 4.6f);
  EXPECT_NEAR(b_.SollZylinderdruck, (1 - 1.1f / 1.5f) * 3.8f, 1e-4);
  EXPECT_NEAR(b_.Zylinderdruck, b_.SollZylinderdruck, 0.02f);

  // A pipe at or above the A chamber releases completely, whatever its level.
  for (int i = 0; i < 300; ++i) BremsSchritt(b_, b_.DruckA());
  EXPECT_EQ(b_.SollZylinderdruck, 0.0f);
  EXPECT_LT(b_.Zylinderdruck, 0.01f);
}

TEST_F(KEBremseTest, DemandIsLimitedByTheReservoir) {
  // The pipe at 0.5 bar asks for full braking, but the cylinder cannot be filled beyond what the
  // reservoir holds.
  b_.DruckR = 1.0f;
  BremsSchritt(b_, 0.5f);
  EXPECT_FLOAT_EQ(b_.SollZylinderdruck, 1.0f);
}

TEST_F(KEBremseTest, ReservoirAboveFourPointSevenFillsTwentyTimesSlower) {
  // The reset clears what the previous call left behind. The rise is divided by the remaining
  // difference to the pipe, 0.4 bar at 4.6 and 0.2 bar at 4.8; without that the ratio would come
  // out as 40 instead of 20.
  auto anstieg = [&](float druckR) {
    b_.StandardwerteSetzen();
    b_.DruckR = druckR;
    const TBremsLuft luft = BremsSchritt(b_, 5.0f);
    EXPECT_TRUE(b_.RFuellen);
    EXPECT_FLOAT_EQ(luft.Hll, (b_.DruckR - druckR) * 150.0f);
    EXPECT_FLOAT_EQ(b_.LuftmengeHll(), 150.0f * b_.DruckR);
    return (b_.DruckR - druckR) / (5.0f - druckR);
  };
  const float schnell = anstieg(4.6f);
  const float langsam = anstieg(4.8f);
  EXPECT_NEAR(schnell / langsam, 20.0f, 0.01f);
}

TEST(KEBremsen, MaximumPressureByKindPositionAndSpeed) {
  struct Fall {
    const char* art;
    std::function<std::unique_ptr<TBremseLuftMehrlKE>()> neu;
    uint8_t stellung;
    float kmh;
    float pmax;
  };
  auto gp = [] { return std::make_unique<TBremseLuftMehrlKE_GP>(); };
  auto klotz = [] { return std::make_unique<TBremseLuftMehrlKE_GPR_Klotz>(); };
  auto scheibe = [] { return std::make_unique<TBremseLuftMehrlKE_GPR_Scheibe>(); };
  auto tm = [] { return std::make_unique<TBremseLuftMehrlKE_Tm>(); };
  auto l2a = [] { return std::make_unique<TBremseLuftMehrlKE_L2a>(); };
  auto l2d = [] { return std::make_unique<TBremseLuftMehrlKE_L2d>(); };
  // Speeds are in km/h here, but the ramps are in m/s. For Klotz in R the pressure climbs from 1.7
  // to 3.8 bar between 9.72 and 15.28 m/s; 45 km/h is 12.5 m/s, halfway, so 2.75 bar. For Tm the
  // ramp covers the 3 m/s below 12.5 m/s: 11 m/s gives 3.8 + 2.175 = 5.975 bar.
  const Fall faelle[] = {
      {"GP", gp, 3, 200, 3.8f},
      {"Klotz", klotz, 3, 45, 1.7f + (12.5f - 9.7222f) * 2.1f / 5.5556f},  // 2.75 bar
      {"Klotz", klotz, 4, 30, 1.7f},
      {"Klotz", klotz, 3, 60, 3.8f},
      {"Klotz", klotz, 1, 200, 1.7f},
      {"Scheibe", scheibe, 3, 10, 3.8f},
      {"Scheibe", scheibe, 0, 10, 3.0f},
      {"Tm", tm, 3, 60, 8.15f},
      {"Tm", tm, 3, 30, 3.8f},
      {"Tm", tm, 3, 45, 8.15f},                     // the ramp holds the fast pressure from the switching speed
      {"Tm", tm, 3, (12.5f - 1.5f) * 3.6f, 3.8f + 1.5f * 4.35f / 3},  // halfway up the ramp
      {"Tm", tm, 1, 60, 3.8f},
      {"L2a", l2a, 3, 200, 1.6f},
      {"L2a", l2a, 4, 100, 3.0f},
      {"L2a", l2a, 3, 160, 1.6f},                   // falls to the fast pressure, never below
      {"L2d", l2d, 1, 200, 4.4f},
      {"L2d", l2d, 0, 200, 3.3f},
  };
  for (const Fall& f : faelle) {
    auto b = f.neu();
    b->BremsstellungSetzen(f.stellung);
    EXPECT_NEAR(b->Maximaldruck(f.kmh / 3.6f), f.pmax, 1e-3) << f.art << " " << int(f.stellung) << " " << f.kmh;
  }
}

TEST(KEBremsen, LocomotiveDemandIsCappedByTheMainReservoirPipe) {
  TTestLauf lauf(0.1f);
  TBremseLuftMehrlKE_Tm b;
  b.BremsstellungSetzen(3);
  // A pipe at 3 bar demands the full 8.15 bar of the fast stage, so the main-reservoir pressure
  // alone decides whether 6 or 8.15 results.
  BremsSchritt(b, 3.0f, 6.0f, 60 / 3.6f);
  EXPECT_FLOAT_EQ(b.SollZylinderdruck, 6.0f);
  BremsSchritt(b, 3.0f, 10.0f, 60 / 3.6f);
  EXPECT_FLOAT_EQ(b.SollZylinderdruck, 8.15f);
}

TEST(KEBremsen, GPRKeepsPositionRAndItsWeight) {
  TBremseLuftMehrlKE_GP gp;
  gp.BremsstellungSetzen(3);
  EXPECT_EQ(gp.Bremsstellung, 1);
  TBremseLuftMehrlKE_GPR_Scheibe gpr;
  gpr.BremseG = 40000;
  gpr.BremseP = 50000;
  gpr.BremseR = 70000;
  gpr.BremsstellungSetzen(3);
  EXPECT_EQ(gpr.Bremsstellung, 3);
  EXPECT_EQ(gpr.Bremsgewicht(), 70000);
  // P+Mg has no weight of its own and falls back to that of P.
  gpr.BremsstellungSetzen(2);
  EXPECT_EQ(gpr.Bremsgewicht(), 50000);
  TTextListe liste;
  gpr.BremsstellungenAuflisten(liste);
  EXPECT_EQ(liste, (TTextListe{"G", "P", "R"}));
  EXPECT_EQ(gpr.BaumBeschriftung(), "KE-GPR-Scheibenbremse (G 40.0t  P 50.0t  R 70.0t)");
}

TEST(KEBremsen, ALargeCylinderIsWarnedAboutAtEveryReset) {
  MeldungsMitschnitt meldungen;
  TBremseLuftMehrlKE_GP b;
  // Construction is silent; the volumes are compared in StandardwerteSetzen, and a repeated reset
  // repeats the warning.
  EXPECT_EQ(meldungen.Anzahl(), 0u);
  b.VolumenZylinder = 20;
  b.VolumenR = 40;
  b.StandardwerteSetzen();
  b.StandardwerteSetzen();
  ASSERT_EQ(meldungen.Anzahl(), 2u);
  EXPECT_EQ(meldungen.Eintraege()[0].schwere, 2);
  EXPECT_TRUE(meldungen.Enthaelt("Bremszylindervolumen (20.000000 l) ist deutlich zu groß im Vergleich zum "
                                 "R-Behälter (40.000000 l)"));
}

TEST(KEBremsen, FileCarriesVolumesAndTheOldWeightNames) {
  testsupport::TempDir dir;
  MeldungsMitschnitt meldungen;
  TFahrzeugTestDatei alt;
  alt.Kennen<TBremseLuftMehrlKE_GPR_Klotz>("Bremse_KE_GPR");
  Laden(dir, alt,
        "<Bremse_KE_GPR VolumenR=\"0\" VolumenA=\"12\">\n<G BremsGewicht=\"30000\"/>\n<R BremsGewicht=\"60000\"/>\n"
        "</Bremse_KE_GPR>",
        "A.0");
  auto* b = alt.Komponente<TBremseLuftMehrlKE_GPR_Klotz>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->VolumenR, 150.0f);  // none refused
  EXPECT_TRUE(meldungen.Enthaelt("VolumenR 0 ist kein gültiges Volumen"));
  EXPECT_EQ(b->VolumenA, 12.0f);
  EXPECT_EQ(b->BremseG, 30000);
  EXPECT_EQ(b->BremseR, 60000);
  // Saving uses the current names and a fixed order, G before R, and writes the 150 l default in
  // place of the refused 0.
  const std::string text = Speichern(dir, alt);
  EXPECT_NE(Zeile(text, "<Bremse_KE_GPR VolumenR=\"150\" VolumenA=\"12\" VolumenZylinder=\"10\""), "");
  EXPECT_LT(text.find("<BremseG"), text.find("<BremseR"));
}

}  // namespace

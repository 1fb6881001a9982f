#include "vehicle/RovuBremseMg.h"

#include <gtest/gtest.h>

#include "BremsenTestHilfen.h"
#include "foundation/RovuBediendaten.h"
#include "FahrzeugTestLauf.h"

using namespace fahrzeugtest;

namespace {

TEST(MgBremse, ActsOnlyWithMagneticPositionsOnEmergencyAboveTheSwitchingSpeedOrOnCommand) {
  TTestLauf lauf(0.1f);
  struct Fall {
    uint8_t stellung;
    float hll;
    float vVorher;  // m/s, the speed of the step before
    bool befehl;
    float kraft;
  };
  const float voll = 36000.0f * 0.1037f;  // 3733 N at a characteristic of 1.0
  const Fall faelle[] = {
      {1, 2.5f, 20.0f, true, 0},          // P: never
      {3, 0.0f, 20.0f, true, 0},          // R: never
      {2, 2.5f, 40 / 3.6f, false, 0},     // below 50 km/h without command
      {2, 2.5f, 60 / 3.6f, false, voll},  // above it the emergency switches it on
      {2, 5.0f, 60 / 3.6f, false, 0},     // a charged pipe does not
      {4, 5.0f, 0.0f, true, voll},        // the command acts at any speed
  };
  for (const Fall& f : faelle) {
    TBremseMg b;
    b.BremsstellungSetzen(f.stellung);
    BremsSchritt(b, f.hll, 9.0f, f.vVorher);
    TBediendaten bd{};
    bd.MgBremse = f.befehl;
    b.BediendatenSetzen(bd, f.hll);
    BremsSchritt(b, f.hll, 9.0f, f.vVorher);
    EXPECT_NEAR(b.Bremskraft, f.kraft, 0.01f) << int(f.stellung) << " " << f.hll << " " << f.vVorher;
    EXPECT_EQ(b.Bremsgewicht(), 0.0f);
  }
  EXPECT_NEAR(voll, 3733.2f, 0.01f);
}

TEST(MgBremse, CharacteristicScalesTheForceAndTheListOffersMagneticPositions) {
  TTestLauf lauf(0.1f);
  TBremseMg b;
  b.Bremsenkennung->Punkte = {{0, 15.0f}, {40, 5.0f}};
  b.BremsstellungSetzen(2);
  TBediendaten bd{};
  bd.MgBremse = 1;
  b.BediendatenSetzen(bd, 5.0f);
  BremsSchritt(b, 5.0f, 9.0f, 0.0f);
  EXPECT_NEAR(b.Bremskraft, 15.0f * 36000.0f * 0.1037f, 0.5f);
  b.StandardwerteSetzen();
  EXPECT_FALSE(b.Aktiv);
  BremsSchritt(b, 5.0f, 9.0f, 0.0f);
  EXPECT_EQ(b.Bremskraft, 0.0f);
  TTextListe liste;
  b.BremsstellungenAuflisten(liste);
  EXPECT_EQ(liste, (TTextListe{"P+Mg", "R+Mg"}));
  EXPECT_EQ(b.BaumBeschriftung(), "Mg-Bremse (36.0t)");
}

}  // namespace

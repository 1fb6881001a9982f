#include "vehicle/RovuBremseLuftDirekt.h"

#include <gtest/gtest.h>

#include <cmath>

#include "BremsenTestHilfen.h"
#include "foundation/RovuBediendaten.h"
#include "FahrzeugTestLauf.h"

using namespace fahrzeugtest;
namespace bf = Bedienfunktion;

namespace {

TBediendaten Zbv(uint8_t code) {
  TBediendaten bd{};
  bd.Zbv.Funktion = code;
  return bd;
}

TBediendaten Fahrschalter(uint8_t code, float wert) {
  TBediendaten bd{};
  bd.Fahrschalter = {code, wert};
  return bd;
}

class DirekteBremseTest : public ::testing::Test {
 protected:
  TTestLauf lauf_{0.1f};
  TBremseLuftDirekt b_;
};

TEST_F(DirekteBremseTest, IndependentValveSetsTheDemand) {
  struct Fall {
    uint8_t code;
    float hbl;
    float soll;
  };
  const Fall faelle[] = {
      {bf::ZbvBremsen, 8.0f, 4.1f},  // full application
      {bf::ZbvBremsen, 3.0f, 3.0f},  // never above the main-reservoir pipe
      {bf::ZbvLoesen, 8.0f, 0.0f},
      {bf::Nichts, 8.0f, 0.0f},      // no command keeps the demand
  };
  for (const Fall& f : faelle) {
    b_.BediendatenSetzen(Zbv(f.code), f.hbl);
    EXPECT_FLOAT_EQ(b_.SollDruck, f.soll) << int(f.code) << " " << f.hbl;
  }
}

TEST_F(DirekteBremseTest, CylinderFollowsTheDemandAndTheForceLagsOneStep) {
  b_.BediendatenSetzen(Zbv(bf::ZbvBremsen), 8.0f);
  BremsSchritt(b_, 5.0f);
  EXPECT_EQ(b_.Bremskraft, 0.0f);  // the pressure of the step before
  const float p1 = b_.Zylinderdruck;
  EXPECT_NEAR(p1, 0.1f / 1.5f * 2.0f, 1e-5);  // rate-limited at 2 bar of difference
  EXPECT_GT(b_.LuftstromZbv, 0.0f);
  BremsSchritt(b_, 5.0f);
  EXPECT_FLOAT_EQ(b_.Bremskraft, p1 * 7000.0f);

  // "ZbvMittel" freezes the demand while the cylinder is still filling.
  b_.BediendatenSetzen(Zbv(bf::ZbvMittel), 8.0f);
  const float gehalten = b_.Zylinderdruck;
  for (int i = 0; i < 20; ++i) BremsSchritt(b_, 5.0f);
  EXPECT_FLOAT_EQ(b_.Zylinderdruck, gehalten);
  EXPECT_EQ(b_.LuftstromZbv, 0.0f);

  // A supplementary-brake pressure never reaches it.
  b_.ZylinderdruckSetzen(3.0f);
  EXPECT_FLOAT_EQ(b_.Zylinderdruck, gehalten);

  b_.BediendatenSetzen(Zbv(bf::ZbvLoesen), 8.0f);
  for (int i = 0; i < 200; ++i) BremsSchritt(b_, 5.0f);
  EXPECT_LT(b_.Zylinderdruck, 0.01f);
  EXPECT_LE(b_.LuftstromZbv, 0.0f);
}

TEST_F(DirekteBremseTest, HoldingBrakeAppliesAtStandstillWithoutTraction) {
  b_.Haltebremse = true;
  struct Fall {
    float v;              // speed of the step before
    TBediendaten bd;
    float eigenerDruck;   // HaltebremseDruck
    bool afbPflicht;
    float soll;
  };
  TBediendaten afb = Fahrschalter(bf::Fahrstufe, 0);
  afb.AFBAn = 1;
  const Fall faelle[] = {
      {0.2f, Fahrschalter(bf::Fahrstufe, 0), 0, false, 4.1f},
      {-0.2f, Fahrschalter(bf::FahrstufeSchnellAus, 0), 2.5f, false, 2.5f},  // own pressure
      {0.2f, Fahrschalter(bf::Fahrstufe, 0.1f), 0, false, 0.0f},            // traction releases it
      {0.3f, Fahrschalter(bf::Fahrstufe, 0), 0, false, 1.0f},               // moving: demand stays
      {0.0f, Fahrschalter(bf::Fahrstufe, 0), 0, true, 1.0f},                // needs the speed control
      {0.0f, afb, 0, true, 4.1f},
  };
  for (const Fall& f : faelle) {
    b_.SollDruck = 1.0f;
    b_.HaltebremseDruck = f.eigenerDruck;
    b_.HaltebremseAFB = f.afbPflicht;
    BremsSchritt(b_, 5.0f, 8.0f, f.v);
    b_.BediendatenSetzen(f.bd, 8.0f);
    EXPECT_FLOAT_EQ(b_.SollDruck, f.soll) << f.v << " " << int(f.bd.Fahrschalter.Funktion) << " "
                                          << f.bd.Fahrschalter.Wert << " " << f.afbPflicht;
  }
  // Without the holding brake nothing happens at standstill.
  b_.Haltebremse = false;
  b_.SollDruck = 0;
  b_.BediendatenSetzen(Fahrschalter(bf::Fahrstufe, 0), 8.0f);
  EXPECT_EQ(b_.SollDruck, 0.0f);
}

}  // namespace

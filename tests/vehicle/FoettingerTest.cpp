#include "vehicle/RovuFoettinger.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FahrzeugTestLauf.h"

using namespace fahrzeugtest;

namespace {

// Without a run the elements are full.
TEST(Foettinger, ConverterStallTorqueAndCharacteristic) {
  TFoettingerWandler w;
  EXPECT_FLOAT_EQ(w.Fuellung, 1.0f);
  w.DrehzahlVorgeben(false, false, 0, 0, 0, 1.0f, 1500);
  EXPECT_FLOAT_EQ(w.Turbinenmoment, 5.225f);
  EXPECT_FLOAT_EQ(w.Pumpenmoment, 1.0f);
  EXPECT_NEAR(w.Zugkraftfaktor(), 5.225f * 30 * 2 * 3.14159265f / 60, 1e-4);
  // The factor falls to 1 at half the pump speed and returns to m0 at equal speeds.
  EXPECT_FLOAT_EQ(w.Turbinenmomentkennlinie(1, 0.5f, 1) / ((1 - 0.5f) * 0.95f * 4), 1.0f);
  EXPECT_FLOAT_EQ(w.Turbinenmomentkennlinie(1, 1, 1), 0.0f);
  // The turbine faster than the pump: nothing transmitted.
  w.DrehzahlVorgeben(false, false, 100, 0, 0, 0.5f, 1500);  // turbine 2.0
  EXPECT_EQ(w.Turbinenmoment, 0.0f);
  EXPECT_EQ(w.Pumpenmoment, 0.0f);
}

TEST(Foettinger, PumpSpeedZeroGivesNoTorqueAndNoEfficiency) {
  TFoettingerWandler w;
  TFoettingerKupplung k;
  // A step with torque first, so the next one has something to lose.
  w.DrehzahlVorgeben(false, false, 10, 0, 0, 1.0f, 1500);
  k.MomentVorgeben(false, false, 10, 0, 0, 0.5f, 1500);
  ASSERT_GT(k.Turbinenmoment, 0.0f);
  w.DrehzahlVorgeben(false, false, 0, 0, 0, 0.0f, 1500);
  w.MomentVorgeben(false, false, 0, 0, 0, 0.0f, 1500);
  k.MomentVorgeben(false, false, 0, 0, 0, 0.0f, 1500);  // turbine and pump stand
  for (TFoettinger* e : {static_cast<TFoettinger*>(&w), static_cast<TFoettinger*>(&k)}) {
    EXPECT_EQ(e->Turbinenmoment, 0.0f);
    EXPECT_EQ(e->Wirkungsgrad(), 0.0f);
    EXPECT_FALSE(std::isnan(e->Pumpenmoment));
  }
  // A negative torque has no square root: the converter's pump stands.
  w.MomentVorgeben(false, false, 0, 0, 0, -0.5f, 1500);
  EXPECT_EQ(w.Pumpendrehzahl, 0.0f);
}

TEST(Foettinger, CouplingDrivenByTheVehicleGivesNegativeTorqueAndFullEfficiency) {
  TFoettingerKupplung k;
  // Turbine 50 m/s x 30 / 1500 = 1.0, pump speed for torque 0.1 below it... the
  // pump speed is capped at 1.0 above turbine 1.0, so drive faster.
  k.MomentVorgeben(false, false, 60, 0, 0, 0.1f, 1500);
  EXPECT_FLOAT_EQ(k.Pumpendrehzahl, 1.0f);
  EXPECT_FLOAT_EQ(k.Turbinenmoment, -0.1f);
  EXPECT_FLOAT_EQ(k.Pumpenmoment, -0.1f);
  EXPECT_FLOAT_EQ(k.Wirkungsgrad(), 1.0f);
  // Below ratio 1: efficiency is the ratio.
  k.MomentVorgeben(false, false, 10, 0, 0, 0.5f, 1500);
  const float nu = k.Turbinendrehzahl / k.Pumpendrehzahl;
  EXPECT_LT(nu, 1.0f);
  EXPECT_FLOAT_EQ(k.Wirkungsgrad(), nu);
}

TEST(Foettinger, ShiftRequestsFromFillAndShiftMaps) {
  TTestLauf lauf(0.1f);
  TFoettingerWandler w;
  EXPECT_EQ(w.Fuellung, 0.0f);  // empty in a run
  w.Vorauswahl(10, 20, 10, 1500, 0);  // up around 20 m/s, down around 10 / 1.1
  ASSERT_EQ(w.SchaltenRauf->Punkte.size(), 2u);
  EXPECT_FLOAT_EQ(w.SchaltenRauf->Punkte[0].x, 8);
  EXPECT_FLOAT_EQ(w.SchaltenRauf->Punkte[1].x, 18);
  EXPECT_FLOAT_EQ(w.SchaltenRauf->Punkte[1].y, 1);
  EXPECT_FLOAT_EQ(w.Uebersetzung, 75);
  // Under 0.9 fill an element that may shift down asks to.
  w.Sollfuellung = 1.0f;
  EXPECT_EQ(w.DrehzahlVorgeben(true, true, 30, 0, 0.5f, 1, 1500), -1);
  EXPECT_NEAR(w.Fuellung, 0.05f, 1e-6);
  // The first element may not shift down: it stays, filling.
  EXPECT_EQ(w.DrehzahlVorgeben(false, true, 30, 0, 0.5f, 1, 1500), 0);
  w.Fuellung = 1.0f;
  struct Fall {
    float v, b;
    int8_t r;
  };
  // Up-shift map 0 at 8 m/s, 1 at 18; down-shift map 0 at 3.64, 1 at 8.18.
  const Fall faelle[] = {{30, 0.5f, 1}, {13, 0.5f, 1}, {13, 0.6f, 0}, {12, 0.1f, 1}, {2, 0.5f, -1},
                         {5, 0.5f, -1}, {6, 0.5f, 0}, {6, 0.6f, -1}, {-30, 0.5f, 1}};
  for (const Fall& f : faelle) {
    EXPECT_EQ(w.DrehzahlVorgeben(true, true, f.v, 0, f.b, 1, 1500), f.r) << f.v << " " << f.b;
  }
  // Not allowed upwards: no up request.
  EXPECT_EQ(w.DrehzahlVorgeben(true, false, 30, 0, 0.5f, 1, 1500), 0);
}

}  // namespace

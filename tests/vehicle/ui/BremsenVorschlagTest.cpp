// The proposal curves of the dynamic brakes and the proposals without a choice.
#include <gtest/gtest.h>

#include <cmath>

#include "vehicle/RovuDynBremsen.h"
#include "vehicle/ui/BremsenVorschlag.h"

namespace {

TEST(BremsenVorschlag, ThreePhaseBrakeRisesToItsForceThenFollowsItsPower) {
  TVorschlagDrehstromBremse w;
  w.LeistungKW = 2000;  // P / Fmax = 20 m/s
  w.MaxKraftKN = 100;
  w.vUebergangKmh = 36;  // 10 m/s
  struct {
    float x, kraft;
  } faelle[] = {{0, 0}, {5, 50000}, {10, 100000}, {20, 100000}, {40, 50000}};
  for (auto f : faelle) EXPECT_NEAR(w.Wert(f.x), f.kraft, 1.0f) << f.x;

  TDynBremseElektrDrehstrom b;
  w.Stromsystem = 3;
  w.Anwenden(b);
  EXPECT_FLOAT_EQ(b.spUmschalt, 20.0f);
  EXPECT_EQ(b.Volt, 3);
  EXPECT_FLOAT_EQ(b.Spannung, 25000.0f);
  EXPECT_FLOAT_EQ(b.etaMotor, 0.97f);
  // f at 20 m/s of 100/3.6: (120 - 0.4) x 20 / 27.78 + 0.4; I = 97 x 2e6 / 500 / 100.
  const double f = (120 - 0.4) * 20 / (100 / 3.6) + 0.4, i = 97 * (2.0e6 / 500) / 100;
  EXPECT_NEAR(b.Motorkonstante, 100000 * f / (500 * i), 1e-3);
}

TEST(BremsenVorschlag, SeriesWoundBrakeActsOnlyAboveItsTransitionSpeed) {
  TVorschlagReihenschlussBremse w;
  w.LeistungKW = 1000;
  w.MaxSpannung = 500;
  w.Motorkonstante = 0.5f;
  w.Widerstand = 0.01f;
  w.Blindwiderstand = 0.05f;
  TDynBremseElektrReihenschluss b;
  w.Anwenden(b);
  EXPECT_FLOAT_EQ(b.Bremswiderstand, 0.25f);  // U² / P
  EXPECT_EQ(w.Wert(5.0f), 0.0f);
  EXPECT_EQ(w.Wert(18 / 3.6f), 0.0f);
  for (float x : {6.0f, 10.0f, 27.0f}) EXPECT_TRUE(std::isfinite(w.Wert(x))) << x;
  // Without power the resistance has no value: the curve gives 0, never NaN.
  TVorschlagReihenschlussBremse leer;
  leer.Anwenden(b);
  EXPECT_EQ(leer.Wert(10.0f), 0.0f);
}

TEST(BremsenVorschlag, NoChoiceProposesNothing) {
  EXPECT_EQ(KennungVorschlag(-1, 10, 33), 0.0f);
  EXPECT_EQ(BremsuebersetzungVorschlag(120, 50, 50, -1, 3.5f), 0.0f);
  // Tables inter- and extrapolate on their intervals.
  EXPECT_NEAR(TabellenWert(KennungTabelle(TKennungArt::Scheibe), 1.39f), 1.075f, 1e-4f);
  EXPECT_NEAR(TabellenWert(PsiTabelle(TPsiArt::StellungG), 0.0f), 0.21f, 1e-4f);
}

}  // namespace

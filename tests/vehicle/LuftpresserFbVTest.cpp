/*
 * Exercises one component that combines compressor, main reservoir and brake valve, feeding it an
 * operating record and then a time step, and reading its pressures afterwards. The record settles
 * what the valve position asks for; the step moves the delivered pressure towards it, draws air
 * and runs the compressor. Because each step takes its length from the running simulation,
 * expected values are rates multiplied by the step. The pressure formula of the brake pipe is
 * checked as a plain function without a run, and the sound test reads the calls noted by the
 * recording sound manager.
 */
#include "vehicle/RovuLuftpresserFbV.h"

#include <gtest/gtest.h>

#include "BremsenTestHilfen.h"
#include "foundation/RovuBediendaten.h"
#include "FahrzeugTestLauf.h"

using namespace fahrzeugtest;
namespace bf = Bedienfunktion;

namespace {

// All other members of the record are zeroed by the empty braces, so there is no emergency and the
// compressor is not switched off unless a test sets it.
TBediendaten Fbv(uint8_t code, float wert = 0) {
  TBediendaten bd{};
  bd.Fbv = {code, wert};
  return bd;
}

class LuftpresserTest : public ::testing::Test {
 protected:
  // One step as the coordinator runs it: the record, then the step.
  void Schritt(const TBediendaten& bd, float hll = 5.0f, float entnahme = 0) {
    lp_.BediendatenSetzen(bd, hll);
    BremsSchritt(lp_, hll, 9.0f, 0, entnahme);
  }
  // Declared before the component, so the run exists when the component is built and outlives it.
  // One step is 1 s, which makes rates per second readable as changes per step.
  TTestLauf lauf_{1.0f};
  TLuftpresserFbV lp_;
};

TEST_F(LuftpresserTest, CompressorSwitchesWithHysteresisAndFillsTheReservoir) {
  lp_.DruckHB = 8.5f;
  Schritt(Fbv(bf::HllMittel));
  // 8.5 bar lies between the switch-on limit of 8 and the switch-off limit of 9.7, so a compressor
  // at rest stays at rest.
  EXPECT_FALSE(lp_.FLaeuft);
  EXPECT_FLOAT_EQ(lp_.DruckHB, 8.5f);
  // 800 bar x l drawn from 800 l: 1 bar less, below 8: on.
  Schritt(Fbv(bf::HllMittel), 5.0f, 800.0f);
  ASSERT_TRUE(lp_.FLaeuft);
  EXPECT_EQ(lp_.Laeuft(), 1);
  // The compressor delivers in the very step that starts it: 8.5 - 1 drawn, plus 1000 / 60 = 16.7
  // bar x l per second into 800 l.
  EXPECT_NEAR(lp_.DruckHB, 7.5f + 1000.0f / 60 / 800, 1e-5);  // 0.0208 bar per second
  int schritte = 0;
  // The bound of 1000 steps ends the loop if the compressor never switches off; about 105 are
  // expected.
  while (lp_.FLaeuft && schritte < 1000) {
    Schritt(Fbv(bf::HllMittel));
    ++schritte;
  }
  EXPECT_GT(lp_.DruckHB, 9.7f);
  // It stops in the first step beyond 9.7, so the overshoot is at most one step's delivery of
  // 0.0208 bar.
  EXPECT_LT(lp_.DruckHB, 9.7f + 0.021f);
  EXPECT_NEAR(schritte, (9.7f - 7.52f) / 0.0208333f, 2);
  EXPECT_FLOAT_EQ(lp_.LuftmengeHBL(), 800.0f * lp_.DruckHB);
}

TEST_F(LuftpresserTest, CompressorStaysOffWithoutOutputSwitchedOffOrOutOfService) {
  struct Fall {
    float leistung;
    bool aus;
    bool inBetrieb;
  };
  for (const Fall f : {Fall{0, false, true}, Fall{1000, true, true}, Fall{1000, false, false}}) {
    TLuftpresserFbV lp;
    lp.LeistungPresser = f.leistung;
    lp.InBetrieb = f.inBetrieb;
    // Well below the switch-on limit, so only the condition under test can keep the compressor
    // off.
    lp.DruckHB = 6.0f;
    TBediendaten bd = Fbv(bf::HllMittel);
    bd.LuftpresserAus = f.aus;
    lp.BediendatenSetzen(bd, 5.0f);
    // 4000 bar x l from 800 l are 5 bar: 6 becomes 1. The same draw again would give -4, which is
    // held at 0.
    BremsSchritt(lp, 5.0f, 9.0f, 0, 4000.0f);
    EXPECT_FALSE(lp.FLaeuft) << f.leistung << f.aus << f.inBetrieb;
    EXPECT_NEAR(lp.DruckHB, 1.0f, 1e-5);  // it only empties
    BremsSchritt(lp, 5.0f, 9.0f, 0, 4000.0f);
    EXPECT_EQ(lp.DruckHB, 0.0f);          // and never below 0
  }
}

TEST_F(LuftpresserTest, ValveDeliversAtItsRateTowardsWhatThePositionAsksFor) {
  // With 0.1 s a step moves the valve by 0.2 bar when braking rapidly and by 0.035 bar otherwise,
  // too little to reach any of the differing targets below.
  lauf_.Schritt(0.1f);
  struct Fall {
    TBediendaten bd;
    float soll;
    float rate;  // bar/s
  };
  TBediendaten not_ = Fbv(bf::HllDruck, 5.0f);
  not_.Zwangsbremsung = 1;
  const Fall faelle[] = {
      {Fbv(bf::HllBremsen), 0.0f, 2.0f},
      {not_, 0.0f, 2.0f},              // an emergency asks for 0 whatever the position
      {Fbv(bf::HllDruck, 4.0f), 4.0f, 0.35f},
      {Fbv(bf::HllFuellen), 9.0f, 0.35f},
      {Fbv(0), 5.0f, 0.0f},            // no brake-valve function: 5 bar
      {Fbv(bf::HllMittel), 4.2f, 0.35f},
  };
  for (const Fall& f : faelle) {
    // Each case starts again from a delivered pressure of 5 bar, which the difference below relies
    // on.
    lp_.StandardwerteSetzen();
    // The 4.2 bar handed over is the pipe pressure; HllMittel takes it as its target, while the
    // other positions ignore it.
    lp_.BediendatenSetzen(f.bd, 4.2f);
    EXPECT_FLOAT_EQ(lp_.FbvSolldruck, f.soll) << int(f.bd.Fbv.Funktion);
    BremsSchritt(lp_, 4.2f);
    // A target under 5 bar gives a fall, hence a positive difference; HllFuellen with 9 bar rises
    // by 0.035, hence the negative sign.
    EXPECT_NEAR(5.0f - lp_.FbvDruck, f.soll < 5.0f ? f.rate * 0.1f : -f.rate * 0.1f, 1e-5) << int(f.bd.Fbv.Funktion);
  }
  // Rapid braking runs down to 0 and stops there.
  lp_.StandardwerteSetzen();
  // 40 steps of 0.2 bar would take off 8 bar; 0 is reached after 25 and must hold for the rest.
  for (int i = 0; i < 40; ++i) Schritt(Fbv(bf::HllBremsen));
  EXPECT_TRUE(lp_.Schnellbremsung());
  EXPECT_EQ(lp_.FbvDruck, 0.0f);
  // Lap holds what the valve delivers.
  Schritt(Fbv(bf::HllAbschluss));
  EXPECT_EQ(lp_.FbvSolldruck, 0.0f);
  EXPECT_FALSE(lp_.Schnellbremsung());
}

TEST_F(LuftpresserTest, OverchargeRisesWhileFillingAndFades) {
  lauf_.Schritt(0.1f);
  for (int i = 0; i < 100; ++i) Schritt(Fbv(bf::HllFuellen), 5.6f);  // 10 s
  // Towards 0.6 bar with 10 s, faded with 60 s meanwhile.
  EXPECT_GT(lp_.Ueberladung, 0.3f);
  // The rise alone would reach 0.6 x (1 - 1/e) = 0.38 bar after 10 s; the fade keeps the value
  // below that.
  EXPECT_LT(lp_.Ueberladung, 0.6f * 0.64f);
  const float voll = lp_.Ueberladung;
  Schritt(Fbv(bf::HllDruck, 5.0f));
  // The overcharge is added to the pressure the position asks for. The tolerance leaves room for
  // the fade of this one step.
  EXPECT_NEAR(lp_.FbvSolldruck, 5.0f + voll, 0.01f);
  for (int i = 0; i < 600; ++i) Schritt(Fbv(bf::HllDruck, 5.0f));  // 60 s
  // 60 s is one time constant of the fade, which leaves 1/e, about 0.37 of the value.
  EXPECT_NEAR(lp_.Ueberladung, voll * 0.37f, 0.02f);
  // A brake step clears it within seconds.
  for (int i = 0; i < 50; ++i) Schritt(Fbv(bf::HllDruck, 4.5f));
  EXPECT_LT(lp_.Ueberladung, 0.01f);
}

// The gain is dt x 1800 / length, times 0.2 unless braking rapidly. First case: 0.04 x 1800 / 600
// x 0.2 = 0.024 of the 1.5 bar difference, giving 4.964; with rapid braking 0.12, giving 4.82.
TEST(Bremsleitung, ValveGainIsClampedSoTheStepNeverOvershoots) {
  struct Fall {
    float p0, t, dt, laenge;
    bool schnell;
    float hbl, p;
  };
  const Fall faelle[] = {
      {5.0f, 3.5f, 0.04f, 600, false, 10, 5.0f - 1.5f * 0.04f * 1800 / 600 * 0.2f},
      {5.0f, 3.5f, 0.04f, 600, true, 10, 4.82f},
      {5.0f, 0.0f, 0.1f, 20, true, 10, 0.0f},   // gain 9: clamped to 1, never below 0
      {4.0f, 5.0f, 1.0f, 100, false, 10, 5.0f}, // a long step reaches the target
      {5.0f, 9.0f, 0.1f, 20, true, 6, 6.0f},    // never above the main-reservoir pipe
      {5.0f, 3.0f, 0.1f, 0, false, 10, 3.0f},   // no length: the target at once
  };
  for (const Fall& f : faelle) {
    EXPECT_NEAR(TLuftpresserFbV::Leitungsdruck(f.p0, f.t, f.dt, f.laenge, f.schnell, f.hbl), f.p, 1e-5)
        << f.p0 << " " << f.t << " " << f.dt << " " << f.laenge;
  }
  // A difference of 1 bar gives 0.5, while 5 bar in the other direction gives 1 and no negative
  // value.
  EXPECT_FLOAT_EQ(TLuftpresserFbV::Luftstrom(5.0f, 4.0f), 0.5f);
  EXPECT_FLOAT_EQ(TLuftpresserFbV::Luftstrom(0.0f, 5.0f), 1.0f);
}

TEST_F(LuftpresserTest, CompressorSoundStartsAndStopsWithTheCompressor) {
  lp_.SoundLuftpresser = std::make_unique<TSoundDatenKlasse>();
  lp_.SoundLuftpresser->Sounddaten.Datei.Dateiname = "presser.wav";
  // SoundsStarten(true) stands for listening from outside, where only 3D sounds are registered;
  // without this the index would stay -1.
  lp_.SoundLuftpresser->Sounddaten.dreiD = true;
  lp_.SoundsStarten(true);
  ASSERT_EQ(lp_.SoundLuftpresserIndex, 0);
  lp_.DruckHB = 7.0f;
  Schritt(Fbv(bf::HllMittel));
  lp_.DruckHB = 9.8f;
  Schritt(Fbv(bf::HllMittel));
  // One entry for each change of state, and none from registering. Compared before SoundsStoppen,
  // because freeing adds an entry of its own.
  EXPECT_EQ(lauf_.Verwaltung->Aufrufe, (std::vector<std::string>{"play 0", "stop 0"}));
  lp_.SoundsStoppen(true);  // heard outside: kept
  EXPECT_EQ(lp_.SoundLuftpresserIndex, 0);
  lp_.SoundsStoppen(false);
  EXPECT_EQ(lp_.SoundLuftpresserIndex, -1);
}

}  // namespace

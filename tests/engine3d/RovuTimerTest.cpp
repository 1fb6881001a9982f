/*
 * Checks the simulation clock: time lapse, time jump, averaged frame time, halt, pause and time of
 * day. The fixture hands the clock a time source that reads from a struct, so a test moves time by
 * hand and then lets the clock tick. Simulated time counts in days, while frame times are in
 * seconds, which is why differences are divided by kSekunde. Most tests start the clock and tick
 * once first, because the first interval after the start is not representative.
 */
#include "engine3d/RovuTimer.h"

#include <gtest/gtest.h>

#include "engine3d/RovuZentralDienste.h"

namespace {

constexpr double kSekunde = 1.0 / 86400.0;

// Wall clock and counter move together, unless a test moves one alone.
struct FalscheZeit {
  // Not zero on purpose: the first tick then sees an interval of 5 s, which tests the cap.
  int64_t zaehler = 5'000'000;  // microseconds
  double ortszeit = 46000.25;   // 2025-12-09 06:00
  bool mitZaehler = true;
  uint32_t millisekunden = 0;

  void Vorruecken(double sekunden) {
    // The cast cuts off fractions of a microsecond, so measured intervals are compared with a
    // tolerance.
    zaehler += static_cast<int64_t>(sekunden * 1e6);
    millisekunden += static_cast<uint32_t>(sekunden * 1000);
    ortszeit += sekunden * kSekunde;
  }
};

class Quelle : public TZeitquelle {
 public:
  explicit Quelle(FalscheZeit& z) : z_(z) {}
  bool ZaehlerFrequenz(int64_t& f) override {
    // One million ticks per second, so counter values are microseconds. The return value, not the
    // frequency, says whether a counter exists.
    f = 1'000'000;
    return z_.mitZaehler;
  }
  int64_t Zaehler() override { return z_.zaehler; }
  uint32_t Millisekunden() override { return z_.millisekunden; }
  double Ortszeit() override { return z_.ortszeit; }

 private:
  FalscheZeit& z_;
};

// Counts the calls, so a test can tell a repeated pause from a single one; the other operations
// just report failure.
struct ZaehlendeSounds : TSoundVerwaltungBasis {
  int pausiert = 0, fortgesetzt = 0;
  void AllePausieren() override { ++pausiert; }
  void AlleFortsetzen() override { ++fortgesetzt; }
  bool Abspielen(int32_t) override { return false; }
  bool Stoppen(int32_t) override { return false; }
  bool PositionSetzen(int32_t, const platform::gfx::Vector3&) override { return false; }
};

class UhrTest : public ::testing::Test {
 protected:
  // The source keeps a reference to zeit, which is declared before the clock and so outlives it.
  UhrTest() : uhr(std::make_unique<Quelle>(zeit)) {}

  // Starts at `start` and ticks once so that the next sample is the whole average.
  void StartenUndEinpendeln(double start) {
    uhr.Starten(start);
    zeit.Vorruecken(0.1);
    uhr.Aktualisieren();
  }
  void Frame(double sekunden) {
    zeit.Vorruecken(sekunden);
    uhr.Aktualisieren();
  }

  FalscheZeit zeit;
  TRovuTimer uhr;
  static constexpr double T = 45000.5;
};

TEST_F(UhrTest, StartGivesTheStartTimeAndAveragesWithTheFirstSample) {
  EXPECT_TRUE(uhr.Angehalten);
  EXPECT_EQ(uhr.Framezeit(), 0.0);
  uhr.Starten(T);
  EXPECT_DOUBLE_EQ(uhr.Simzeit(), T);
  EXPECT_FALSE(uhr.Angehalten);
  EXPECT_EQ(uhr.Mittelungsanzahl, 2);
  // The first interval (5 s since the counter's zero) is capped at 1 s.
  EXPECT_FLOAT_EQ(static_cast<float>(uhr.Framezeit()), 0.5005f);
}

TEST_F(UhrTest, TimeLapseJumpAndCapTable) {
  struct Fall {
    const char* name;
    int32_t faktor;
    bool sprung;
    // Simulated advance and step are separate: a lapse of 10 over 0.2 s moves the time by 2 s, but
    // the step is capped at 1 s. A jump adds 0.5 s to the time and makes the step 0.5 s, whatever
    // the frame took.
    double frame, erwartetSim, erwartetSchritt;
    float fps;  // frames a second of real time, whatever the step
  };
  const Fall faelle[] = {
      {"real time", 1, false, 0.05, 0.05, 0.05, 20},
      {"long frame", 1, false, 2.5, 2.5, 1.0, 1},
      {"lapse 10", 10, false, 0.05, 0.5, 0.5, 20},
      {"lapse 10, long", 10, false, 0.2, 2.0, 1.0, 5},
      {"jump", 1, true, 0.05, 0.55, 0.5, 20},
      {"jump, long", 1, true, 3.0, 3.5, 0.5, 1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Each row starts afresh, and setting the lapse clears the average, so no row sees the frame
    // before it.
    StartenUndEinpendeln(T);
    uhr.ZeitrafferSetzen(f.faktor);
    uhr.ZeitsprungSetzen(f.sprung);
    const double vorher = uhr.Simzeit();
    Frame(f.frame);
    // At about 45000 days a double resolves roughly 0.6 microseconds, well within this tolerance.
    EXPECT_NEAR((uhr.Simzeit() - vorher) / kSekunde, f.erwartetSim, 1e-4);
    EXPECT_NEAR(uhr.Framezeit(), f.erwartetSchritt, 1e-6);
    EXPECT_NEAR(uhr.Fps(), f.fps, 1e-3);
    EXPECT_DOUBLE_EQ(uhr.Simzeit(), uhr.Echtzeit() - uhr.Versatz);
  }
}

TEST_F(UhrTest, AverageIsTheMeanThenExponentialOverThirtyFrames) {
  StartenUndEinpendeln(T);
  uhr.ZeitrafferSetzen(1);  // the next sample alone is the average
  Frame(0.02);
  EXPECT_NEAR(uhr.Framezeit(), 0.02, 1e-7);
  Frame(0.04);
  // Two samples give the plain mean, (0.02 + 0.04) / 2.
  EXPECT_NEAR(uhr.Framezeit(), 0.03, 1e-7);
  // More than 30 frames, so the count reaches its limit and the average gets close to 0.04.
  for (int i = 0; i < 40; ++i) Frame(0.04);
  EXPECT_EQ(uhr.Mittelungsanzahl, 30);
  const double vorher = uhr.Framezeit();
  Frame(0.34);  // weight 1/30
  // The outlier moves the average by a thirtieth of the difference: from about 0.04 to 0.05, not
  // to 0.34.
  EXPECT_NEAR(uhr.Framezeit(), vorher + (0.34 - vorher) / 30, 1e-6);
  EXPECT_NEAR(uhr.Fps(), 1.0 / uhr.Framezeit(), 1e-3);
}

TEST_F(UhrTest, HaltAndPauseKeepTheSimulatedTimeAndContinueWithoutJump) {
  ZaehlendeSounds sounds;
  uhr.SoundVerwaltungSetzen(&sounds);
  StartenUndEinpendeln(T);
  const double gehalten = uhr.Simzeit();

  uhr.Anhalten();
  // The clock still ticks while halted, but simulated time must not follow the 30 s.
  Frame(30);
  EXPECT_DOUBLE_EQ(uhr.Simzeit(), gehalten);
  uhr.Fortsetzen();
  uhr.ZeitrafferSetzen(10);  // the re-basing tick applies no lapse
  Frame(0.5);
  EXPECT_DOUBLE_EQ(uhr.Simzeit(), gehalten);
  EXPECT_NEAR(uhr.Framezeit(), 1.0, 1e-6);  // the interval since the last tick before the halt, capped

  EXPECT_FALSE(uhr.Pausieren(false));  // without a pause: nothing, no sounds resumed
  EXPECT_EQ(sounds.fortgesetzt, 0);
  EXPECT_TRUE(uhr.Pausieren(true));
  EXPECT_TRUE(uhr.Pausieren(true));  // every call pauses the sounds
  EXPECT_EQ(sounds.pausiert, 2);
  const double pausiertBei = uhr.Simzeit();
  Frame(100);
  EXPECT_DOUBLE_EQ(uhr.Simzeit(), pausiertBei);
  uhr.Pausieren(false);
  EXPECT_EQ(sounds.fortgesetzt, 1);
  // The first tick after the pause takes up the new real time without advancing the simulation, so
  // the 100 s are not caught up.
  Frame(0.1);
  EXPECT_DOUBLE_EQ(uhr.Simzeit(), pausiertBei);
  Frame(0.1);  // lapse 10 applies again
  EXPECT_NEAR((uhr.Simzeit() - pausiertBei) / kSekunde, 1.0, 1e-4);
}

TEST_F(UhrTest, EndingStopsTheStepAndStartClearsIt) {
  StartenUndEinpendeln(T);
  uhr.Beenden();
  const double vorher = uhr.Simzeit();
  Frame(0.1);
  // After the end the step is zero and the rate a fixed 100, which avoids dividing by zero, yet
  // simulated time runs on.
  EXPECT_EQ(uhr.Framezeit(), 0.0);
  EXPECT_EQ(uhr.Fps(), 100.0f);
  EXPECT_GT(uhr.Simzeit(), vorher);
  uhr.Starten(T);
  EXPECT_FALSE(uhr.Ende);
  EXPECT_GT(uhr.Framezeit(), 0.0);
}

TEST_F(UhrTest, AClockThatStepsBackGivesNoNegativeFrameTime) {
  StartenUndEinpendeln(T);
  uhr.ZeitrafferSetzen(1);
  // Going back by 2 s must give a step of 0, as a negative one would run the simulation backwards.
  zeit.zaehler -= 2'000'000;
  uhr.Aktualisieren();
  EXPECT_EQ(uhr.Framezeit(), 0.0);

  // The millisecond tick count without a counter, wrapping at 2^32.
  zeit.mitZaehler = false;
  zeit.millisekunden = 0xFFFFFF00u;
  uhr.Starten(T);
  zeit.millisekunden = 0x10;  // wrapped
  // Clears the average, so the zero below has to come from this one sample.
  uhr.ZeitrafferSetzen(1);
  uhr.Aktualisieren();
  EXPECT_FALSE(uhr.ZaehlerVorhanden);
  EXPECT_EQ(uhr.Framezeit(), 0.0);
}

TEST_F(UhrTest, TimeOfDay) {
  uhr.Starten(45000.0 + (14 * 3600 + 45 * 60 + 30) * kSekunde);
  // The fraction holds the minutes only: 14 + 45 / 60 = 14.75, without the 30 seconds. With true
  // the whole hour is returned.
  EXPECT_FLOAT_EQ(uhr.UhrzeitStunde(false), 14.75f);
  EXPECT_FLOAT_EQ(uhr.UhrzeitStunde(true), 14.0f);
  // Here the seconds are the fraction: 45 + 30 / 60.
  EXPECT_FLOAT_EQ(uhr.UhrzeitMinute(false), 45.5f);
  EXPECT_FLOAT_EQ(uhr.UhrzeitSekunde(), 30.0f);
}

}  // namespace

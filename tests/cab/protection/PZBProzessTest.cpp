// The computer-controlled PZB: its supervision processes one by one, and the
// I60R merging them into lamps and forced braking, stepped on the test clock.
#include <gtest/gtest.h>

#include <cmath>

#include "../FstTestLauf.h"
#include "cab/RovuMelderBasis.h"
#include "cab/protection/RovuPZB_IndusiI60R.h"
#include "cab/protection/RovuPZB_Prozess.h"
#include "foundation/RovuEingabeEreignis.h"
#include "foundation/SimEinstellungen.h"
#include "run/Fahrtenschreiber.h"
#include "track/Streckenvorschau.h"

namespace {

using fsttest::TFstTestLauf;

// Steps the PZB supervision by hand, first one process at a time and then through the complete
// I60R, and checks the permitted speed, forced braking code, lamps and horn after chosen steps.
// Prozess hands speed, brake pipe pressure and keys straight to a single process and reads its
// Info. I60R sends magnets as events and keys as commands, and the next step lets the device run
// its list of processes and merge their results. In both helpers the step comes before the wait on
// the test clock, so the checks see the state the last step left. Speeds in the tests are km/h and
// are multiplied by kmh on their way in.
constexpr float kmh = 1.0f / 3.6f;
// 0.1 has no exact binary form, so summed times drift slightly. Checks near a time limit therefore
// keep a step or more away from it, such as 4.0 s and then 4.2 s for the four second rule.
constexpr float kDt = 0.1f;

// A process stepped on its own, `dt` per step.
template <class P>
struct Prozess {
  explicit Prozess(uint8_t zugart, float dt = kDt) : dt_(dt) {
    lauf.Schritt(dt);
    p.Verbinden(&vorschau, nullptr);
    p.Initialisieren(zugart, -1);
  }
  // The process takes its arguments in another order than this helper: wachsam and frei come
  // first, befehl after the pressure. All three are bool, so the compiler would not notice two of
  // them swapped. The default of 5 stands for a charged brake pipe.
  void Schritt(float v, float hll = 5, bool frei = false, bool befehl = false, bool wachsam = false) {
    p.Schritt(wachsam, frei, v * kmh, hll, befehl, ZugsicherungInBetrieb, false);
    lauf.Warten(dt_);
  }
  // Rounds to whole steps, because a quotient that falls just short of an integer would lose a
  // step if it were cut. Befehl and Wachsam are left at false here, so a key given to an earlier
  // Schritt counts as released from the first step of this drive.
  void Fahren(float sekunden, float v, float hll = 5, bool frei = false) {
    for (int i = 0, n = static_cast<int>(std::lround(sekunden / dt_)); i < n; ++i) Schritt(v, hll, frei);
  }
  float dt_;
  TFstTestLauf lauf;
  // Declared before p, which is given its address: members are destroyed in reverse order, so the
  // look-ahead outlives the process.
  TStreckenvorschau vorschau;
  P p;
};

// An I60R with its train data, stepped `kDt` a step.
struct I60R {
  explicit I60R(const std::string& zugart = "O", uint16_t brh = 150) {
    lauf.Schritt(kDt);
    TIndusiLZBParameter daten;
    daten.BRH = brh;
    daten.BRA = 9;
    daten.Datenquelle = 2;
    pzb.ZugdatenSetzen(zugart, daten, &schreiber, &vorschau, 0, true);
    pzb.GroessenUebernehmen({}, 35);
  }
  // Ueberwachen writes its results into the same TFstSchritt that carries the inputs. Returning it
  // lets a test read Schutzgeschwindigkeit, while tests that only need the device's own state
  // ignore it.
  TFstSchritt Schritt(float v, float hll = 5.0f) {
    TFstSchritt s;
    s.Geschwindigkeit = v * kmh;
    s.DruckHll = hll;
    pzb.Ueberwachen(s);
    lauf.Warten(kDt);
    return s;
  }
  void Fahren(float sekunden, float v, float hll = 5.0f) {
    for (int i = 0, n = static_cast<int>(std::lround(sekunden / kDt)); i < n; ++i) Schritt(v, hll);
  }
  // Only starts the process; its way and time begin with the next Schritt. Several magnets before
  // one step therefore line up in the order of the calls.
  void Magnet(int32_t hz) { pzb.EreignisVerarbeiten({hz, 0, ""}); }
  // The command tells both the key and its direction. A key given as Down stays pressed over the
  // following steps until its Up command is sent.
  void Taste(uint8_t kommando) { pzb.Eingabe(15, AktionAuf, 0, kommando); }
  // Finds the first process of type P in list order, or gives nullptr if none is running. The
  // device keeps ownership, so the pointer holds only until that process ends or the list is
  // rebuilt by new train data.
  template <class P>
  P* Erster() {
    for (auto& p : pzb.Prozesse) {
      if (auto* q = dynamic_cast<P*>(p.get())) return q;
    }
    return nullptr;
  }

  // The recorder and the look-ahead are handed to pzb by address. Standing before it, they are
  // built earlier and destroyed later than the device that uses them.
  TFstTestLauf lauf;
  TFahrtenschreiber schreiber;
  TStreckenvorschau vorschau;
  TIndusiI60R pzb;
};

// ---- the processes ----

TEST(PZBProzess, ThousandHertzPermittedSpeedFallsOverTheTypesDuration) {
  // Each type has a point halfway down its ramp, which shows that the fall is linear. For O the
  // limit drops from 165 at 2.5 s to 95 at 20 s, so at 11.25 s it must be (165 + 95) / 2 = 130.
  struct {
    uint8_t art;
    float t, vZul;  // s after the magnet, km/h
  } const faelle[] = {{ZugartO, 0, 165},  {ZugartO, 2.5f, 165}, {ZugartO, 11.25f, 130}, {ZugartO, 20, 95},
                      {ZugartO, 30, 95},  {ZugartM, 2.5f, 125}, {ZugartM, 14.25f, 100}, {ZugartM, 26, 75},
                      {ZugartU, 18.25f, 82.5f}, {ZugartU, 34, 60}, {ZugartU, 40, 60}};
  for (const auto& f : faelle) {
    // A step of 0.25 s is exact in binary, so Zeit meets the table's times without drift. The O
    // limit falls 4 km/h per second, or 1 km/h per step, so the tolerance of 0.05 km/h would
    // expose a limit taken one step early or late.
    Prozess<TIndusiI60R_1000HzProzess> p(f.art, 0.25f);
    p.Schritt(0, 5, false, false, true);  // acknowledged at once
    while (p.p.Zeit < f.t - 1e-3f) p.Schritt(0);
    // Calls the process directly for one more step, which yields the limit belonging to the Zeit
    // the loop has reached.
    p.p.Schritt(false, false, 0, 5, false, ZugsicherungInBetrieb, false);
    EXPECT_NEAR(p.p.Info.vZul / kmh, f.vZul, 0.05f) << int(f.art) << " at " << f.t;
    EXPECT_EQ(p.p.Info.Zwangsbremscode, 0);
  }
}

TEST(PZBProzess, ThousandHertzWantsWachsamWithinFourSecondsAndEndsAfterDurationAndWay) {
  // 60 km/h lies below the lowest O limit of 95, so the missing acknowledgement is the only
  // possible cause of the braking.
  Prozess<TIndusiI60R_1000HzProzess> ohne(ZugartO);
  ohne.Fahren(4.0f, 60);
  EXPECT_EQ(ohne.p.Info.Zwangsbremscode, 0);
  ohne.Fahren(0.2f, 60);
  EXPECT_EQ(ohne.p.Info.Zwangsbremscode, ZwangsbremsungWachsam);
  EXPECT_EQ(ohne.p.Info.LM1000Hz, LampeAn);

  Prozess<TIndusiI60R_1000HzProzess> mit(ZugartO);
  // Wachsam is held for this single step. With the 198 steps that follow, the train has run 19.9 s
  // at 25 m/s, or 497.5 m; the further 9 s bring it to 722.5 m. The end also resets vZul to -1,
  // meaning no limit.
  mit.Schritt(90, 5, false, false, true);
  EXPECT_TRUE(mit.p.Info.Hupe);
  EXPECT_EQ(mit.p.Info.LM1000Hz, LampeAn);
  mit.Fahren(19.8f, 90);  // 500 m at 20 s: not yet ended
  EXPECT_FALSE(mit.p.Info.Beendet);
  mit.Fahren(9, 90);  // past 700 m
  EXPECT_TRUE(mit.p.Info.Beendet);
  EXPECT_EQ(mit.p.Info.vZul, -1);
  EXPECT_EQ(mit.p.Info.Zwangsbremscode, 0);
}

TEST(PZBProzess, FiveHundredHertzCurveAgainstDistance) {
  // The square of the speed falls evenly with the distance. For O, 65² = 4225 loses about 12.23
  // per metre: 3002 remain at 100 m, which gives 54.79 km/h. At 200 m the root would be 42.2, so
  // the floor of 45 applies, and from about 345 m on there is no real root. Before the magnet, at
  // -20 m, the start value holds.
  struct {
    uint8_t art;
    float s, vZul;  // m past the magnet, km/h
  } const faelle[] = {
      {ZugartO, 0, 65},    {ZugartO, 100, 54.79f}, {ZugartO, 200, 45}, {ZugartM, 0, 50},
      {ZugartM, 120, 45},  {ZugartM, 60, 47.6f},   {ZugartU, 0, 45},   {ZugartU, 150, 45},
      // Far beyond the magnet the radicand is negative: the floor holds.
      {ZugartO, 400, 45},  {ZugartM, 1000, 45},    {ZugartO, -20, 65},
  };
  for (const auto& f : faelle) {
    EXPECT_NEAR(TIndusiI60R_500HzProzess::Kurve(f.art, f.s) / kmh, f.vZul, 0.15f) << int(f.art) << " at " << f.s;
  }
}

TEST(PZBProzess, FiveHundredHertzHeldByItsBrakingKeepsAFiniteLimitFarBeyondTheMagnet) {
  // An O train 80 km/h over the magnet: braked, and never released, it runs on.
  Prozess<TIndusiI60R_500HzProzess> p(ZugartO);
  p.Schritt(80);
  EXPECT_EQ(p.p.Info.Zwangsbremscode, Zwangsbremsung500Hz);
  EXPECT_EQ(p.p.Info.Grund, "500 Hz-Überwachung (max. 65 km/h)");
  // With the first step this makes 20.1 s at 22.2 m/s, well past the point where the radicand
  // turns negative. An unguarded root would be NaN there, and every comparison of the speed with
  // it would be false. The limit must instead rest at 45 km/h, which is exactly 12.5 m/s.
  p.Fahren(20, 80);  // about 440 m
  EXPECT_GT(p.p.Weg, 400);
  EXPECT_FALSE(p.p.Info.Beendet);
  EXPECT_TRUE(std::isfinite(p.p.Info.vZul));
  EXPECT_FLOAT_EQ(p.p.Info.vZul, 12.5f);
  EXPECT_EQ(p.p.Info.Grund, "500 Hz-Überwachung (max. 45 km/h)");
  // Horn for the first second only, lamp throughout.
  EXPECT_FALSE(p.p.Info.Hupe);
  EXPECT_EQ(p.p.Info.LM500Hz, LampeAn);
}

TEST(PZBProzess, TwoThousandHertzNeedsBefehlBelowFortyFive) {
  Prozess<TRovuPZB_2000Hz_Prozess> schnell(ZugartO);
  // The bound is strict: 45 km/h brakes even with Befehl pressed, 44 passes. The second case
  // brakes at only 10 km/h because the key is missing, and the third ends as soon as the key is
  // let go.
  schnell.Schritt(45, 5, false, true);
  EXPECT_EQ(schnell.p.Info.Zwangsbremscode, Zwangsbremsung2000Hz);
  Prozess<TRovuPZB_2000Hz_Prozess> ohne(ZugartO);
  ohne.Schritt(10);
  EXPECT_EQ(ohne.p.Info.Zwangsbremscode, Zwangsbremsung2000Hz);
  Prozess<TRovuPZB_2000Hz_Prozess> befehl(ZugartO);
  befehl.Schritt(44, 5, false, true);
  EXPECT_EQ(befehl.p.Info.Zwangsbremscode, 0);
  EXPECT_EQ(befehl.p.Info.LMBefehl, LampeAn);
  EXPECT_FALSE(befehl.p.Info.Beendet);
  befehl.Schritt(44);
  EXPECT_TRUE(befehl.p.Info.Beendet);
}

TEST(PZBProzess, ReleaseNeedsAVentedPipeAndAReleaseInMotionArmsTheFifteenSecondRule) {
  Prozess<TRovuPZB_2000Hz_Prozess> p(ZugartO);
  p.Schritt(40);
  ASSERT_EQ(p.p.Info.Zwangsbremscode, Zwangsbremsung2000Hz);
  // Each attempt fails on one condition alone: first the pipe is still charged although 20 km/h is
  // slow enough, then the pipe is vented but 40 km/h is too fast. Only both together with Frei
  // clear the code.
  p.Schritt(20, 5, true);  // pipe still charged
  EXPECT_EQ(p.p.Info.Zwangsbremscode, Zwangsbremsung2000Hz);
  p.Schritt(40, 0.1f, true);  // above 30 km/h
  EXPECT_EQ(p.p.Info.Zwangsbremscode, Zwangsbremsung2000Hz);
  p.Schritt(20, 0.1f, true);
  EXPECT_EQ(p.p.Info.Zwangsbremscode, 0);
  EXPECT_TRUE(p.p.Info.Halten);
  // Fahren goes back to a charged pipe and no Frei. The checks at 14.5 s and 15.5 s after the
  // release leave half a second on either side of the limit.
  p.Fahren(14.5f, 20);
  EXPECT_EQ(p.p.Info.Zwangsbremscode, 0);
  p.Fahren(1, 20);
  EXPECT_EQ(p.p.Info.Zwangsbremscode, Zwangsbremsung15s);
  EXPECT_EQ(p.p.Info.Grund, "Zug hätte 15 s nach Unterschreiten der 30 km/h");
  // Braked by the rule, only a standstill with Frei releases.
  p.Schritt(5, 0.1f, true);
  EXPECT_EQ(p.p.Info.Zwangsbremscode, Zwangsbremsung15s);
  p.Fahren(0.2f, 0, 0.1f, true);
  EXPECT_EQ(p.p.Info.Zwangsbremscode, 0);
  EXPECT_FALSE(p.p.Info.Halten);

  // Stopping before the 15 s clears the rule.
  Prozess<TRovuPZB_2000Hz_Prozess> q(ZugartO);
  q.Schritt(20);
  q.Schritt(20, 0.1f, true);
  // Ten seconds before and ten after the stop add up to more than 15, so the braking would come if
  // the standstill had merely paused the count instead of clearing it.
  q.Fahren(10, 20);
  q.Schritt(0);
  q.Fahren(10, 20);
  EXPECT_EQ(q.p.Info.Zwangsbremscode, 0);
}

TEST(PZBProzess, FunctionTestWaitsForTheVentedPipeThenShowsEveryLamp) {
  Prozess<TRovuPZB_FunktionspruefungProzess> p(ZugartO);
  p.Fahren(3, 0, 5);
  EXPECT_EQ(p.p.Phase, 1);
  EXPECT_EQ(p.p.Info.Zwangsbremscode, ZwangsbremsungPruefung);
  EXPECT_TRUE(p.p.Info.Hupe);
  // Phase 1 holds the forced braking until the pipe is seen vented. The pressure then rises again
  // in two stages: 2 leaves the test in phase 2, and 5 moves it on to phase 3.
  p.Schritt(0, 0.1f);
  p.Schritt(0, 2);
  EXPECT_EQ(p.p.Phase, 2);
  EXPECT_EQ(p.p.Info.Zwangsbremscode, 0);
  EXPECT_EQ(p.p.LMU, LampeAn);
  EXPECT_TRUE(p.p.LM1000HzBlinkt);
  p.Schritt(0, 5);
  EXPECT_EQ(p.p.Phase, 3);
  // {time into phase 3, U, M, O, 1000 Hz, 500 Hz, Befehl}
  struct {
    float t;
    uint8_t u, m, o, l1000, l500, befehl;
  } const folge[] = {{0.5f, 0, 1, 0, 0, 0, 0}, {1.5f, 0, 0, 1, 0, 0, 0}, {2.5f, 0, 0, 0, 1, 0, 0},
                     {3.5f, 0, 0, 0, 0, 1, 0}, {4.5f, 0, 0, 0, 0, 0, 1}, {6.0f, 0, 0, 0, 0, 0, 0}};
  // The samples lie mid-second, away from the lamp changes. The table holds times since the start
  // of phase 3, so each pass drives only the difference to the previous sample, for instance 1.5 s
  // from 4.5 to 6.0.
  float t = 0;
  for (const auto& f : folge) {
    p.Fahren(f.t - t, 0, 5);
    t = f.t;
    EXPECT_EQ(std::vector<int>({p.p.LMU, p.p.LMM, p.p.LMO, p.p.Info.LM1000Hz, p.p.Info.LM500Hz, p.p.Info.LMBefehl}),
              std::vector<int>({f.u, f.m, f.o, f.l1000, f.l500, f.befehl}))
        << f.t;
    EXPECT_FALSE(p.p.Info.Beendet);
  }
  p.Fahren(0.7f, 0, 5);
  EXPECT_TRUE(p.p.Info.Beendet);
}

// ---- the I60R ----

TEST(IndusiI60R, MaximumSpeedPerTrainType) {
  struct {
    const char* art;
    float vZul, schwelle;  // km/h
  } const faelle[] = {{"O", 165, 169}, {"M", 125, 134}, {"U", 105, 119}};
  for (const auto& f : faelle) {
    I60R i(f.art);
    // The threshold itself is still allowed: for O, 169 km/h sets no code and 170 does. Any speed
    // above vZul, however, starts the 7 s count for the milder Bremsanforderung, checked here
    // after 6.9 s and again after 7.4 s.
    TFstSchritt s = i.Schritt(f.schwelle);
    EXPECT_NEAR(s.Schutzgeschwindigkeit / kmh, f.vZul, 0.01f) << f.art;
    EXPECT_EQ(i.pzb.Zwangsbremscode, 0) << f.art;
    i.Fahren(6.8f, f.schwelle);
    EXPECT_EQ(i.pzb.Bremsanforderung, 0) << f.art;
    i.Fahren(0.5f, f.schwelle);
    EXPECT_EQ(i.pzb.Bremsanforderung, 1) << f.art << ": 7 s above the permitted speed";
    i.Schritt(f.schwelle + 1);
    EXPECT_EQ(i.pzb.Zwangsbremscode, ZwangsbremsungVMax) << f.art;
    i.Schritt(f.schwelle);
    EXPECT_EQ(i.pzb.Zwangsbremscode, 0) << f.art << ": released back at the threshold";
    i.Schritt(f.vZul);
    i.Schritt(f.vZul);
    EXPECT_EQ(i.pzb.Bremsanforderung, 0) << f.art;
  }
}

TEST(IndusiI60R, OnlyTheFirstProcessReportingACodeStartsTheForcedBraking) {
  I60R i("O");
  i.Schritt(100);
  i.Magnet(500);
  i.Magnet(2000);
  // At 100 km/h both new processes brake in this same step. The 500 Hz magnet came first, so its
  // code and reason are kept and the recorder gets one entry, not two.
  i.Schritt(100);
  EXPECT_EQ(i.pzb.Zwangsbremscode, Zwangsbremsung500Hz);
  EXPECT_EQ(i.pzb.Zwangsbremsgrund(), "500 Hz-Überwachung (max. 65 km/h)");
  EXPECT_EQ(i.schreiber.Eintraege.size(), 1u);
  // The supervision of the maximum speed leads the list and measures no way from a magnet. The 500
  // Hz line shows one step of 27.78 m/s, or 2.78 m, which has already lowered its limit from 65 to
  // 64.74 km/h.
  EXPECT_NE(i.pzb.Statustext().find("500 Hz-Überwachung (max. 65 km/h)\r\nvZul: 165.000000 km/h   0.000000 m ab "
                                    "Magnet  \r\nvZul: 64.738213 km/h   2.777778 m ab Magnet  500 Hz"),
            std::string::npos)
      << i.pzb.Statustext();
  // Frei with a vented pipe below both limits releases both processes'
  // codes, and with them the forced braking, without a second entry.
  i.Taste(PZBFreiDown);
  i.Schritt(20, 0.1f);
  EXPECT_EQ(i.pzb.Zwangsbremscode, 0);
  EXPECT_EQ(i.schreiber.Eintraege.size(), 1u);
}

TEST(IndusiI60R, AProcessEndingInAStepDoesNotSkipTheNext) {
  I60R i("O");
  // Befehl goes down before the magnet, so the 2000 Hz process finds it pressed in its first step
  // and does not brake. Letting go later is what ends that process.
  i.Taste(PZBBefehlDown);
  i.Magnet(2000);
  i.Schritt(30);
  i.Magnet(500);
  i.Taste(PZBBefehlUp);
  // The 2000 Hz process ends in this step; the 500 Hz process behind it
  // still takes its step.
  i.Schritt(36);
  auto* p500 = i.Erster<TIndusiI60R_500HzProzess>();
  ASSERT_TRUE(p500);
  EXPECT_EQ(i.Erster<TRovuPZB_2000Hz_Prozess>(), nullptr);
  // 36 km/h over 0.1 s is 1 m. A loop that moved on after removing the ended process would have
  // left both Weg and Zeit of the 500 Hz process at 0.
  EXPECT_NEAR(p500->Weg, 1.0f, 1e-4f);
  EXPECT_NEAR(p500->Zeit, kDt, 1e-6f);
  EXPECT_EQ(i.pzb.Prozesse.size(), 2u);
}

TEST(IndusiI60R, TwoThousandHertzWithBefehlLightsItsLampAndPassesTheHorn) {
  TMelderDX lampe;
  lampe.Name = "Bef";
  I60R i("M");
  i.pzb.NameLM[PZBLampeBefehl] = "Bef";
  i.pzb.MelderBinden(&lampe);
  i.Taste(PZBBefehlDown);
  i.Magnet(2000);
  i.Schritt(30);
  EXPECT_EQ(i.pzb.Zwangsbremscode, 0);
  EXPECT_EQ(i.pzb.LMZustand[PZBLampeBefehl], 1);
  EXPECT_TRUE(i.pzb.Hupengruende[2]);
}

TEST(IndusiI60R, FunctionTestSuspendsRunningProcessesAndSetsItsStateCode) {
  I60R i("O");
  i.Schritt(0);
  i.Magnet(1000);
  i.Taste(PZBWachsamDown);
  i.Schritt(0);
  auto* p1000 = i.Erster<TIndusiI60R_1000HzProzess>();
  ASSERT_TRUE(p1000);
  i.Taste(PZBFreiDown);
  // Frei held for a little over a second at standstill starts the function test.
  i.Fahren(1.2f, 0);
  ASSERT_TRUE(i.Erster<TRovuPZB_FunktionspruefungProzess>());
  const float zeit = p1000->Zeit;
  i.Taste(PZBWachsamUp);
  i.Taste(PZBFreiUp);
  i.Fahren(2, 0);
  // Compared exactly, because a suspended process must not have been stepped at all. The pointer
  // is still good, as the 1000 Hz process stays in the list during the test and carries on from
  // the same Zeit afterwards.
  EXPECT_EQ(p1000->Zeit, zeit);
  EXPECT_EQ(i.pzb.Zustandscode, IndusiCodePruefung);
  EXPECT_EQ(i.pzb.Zwangsbremscode, ZwangsbremsungPruefung);
  i.Fahren(0.5f, 0, 0.1f);   // vented: phase 2, released
  EXPECT_EQ(i.pzb.Zwangsbremscode, 0);
  i.Fahren(7.5f, 0, 5);      // charged: the lamps in turn, then the end
  EXPECT_EQ(i.Erster<TRovuPZB_FunktionspruefungProzess>(), nullptr);
  i.Schritt(0);
  EXPECT_GT(p1000->Zeit, zeit);
  EXPECT_EQ(i.pzb.Zustandscode, IndusiCodeNormal);
}

TEST(IndusiI60R, LampsFollowTheBrakePipeAndTheTrainType) {
  I60R i("M");
  i.Schritt(0);
  EXPECT_EQ(i.pzb.LMModus[PZBLampeM], LampeAn);
  EXPECT_EQ(i.pzb.LMModus[PZBLampeO], LampeAus);
  int an = 0, aus = 0;
  // Two seconds at low pressure. Counting the lit and the dark steps proves the blinking without
  // depending on the point of the cycle at which the loop begins.
  for (int n = 0; n < 20; ++n) {
    i.Schritt(0, 1.0f);
    EXPECT_EQ(i.pzb.LMModus[PZBLampeM], LampeAus);
    (i.pzb.LM1000HzZustand ? an : aus)++;
  }
  EXPECT_GT(an, 0);
  EXPECT_GT(aus, 0);
  EXPECT_EQ(i.pzb.Zustandscode, IndusiCodeHllNiedrig);
}

TEST(IndusiI60R, DeskDataAreTakenOnlyBelowOneMetrePerSecond) {
  I60R i("O");
  i.Schritt(60);
  i.Magnet(1000);
  i.Magnet(500);
  i.Taste(PZBWachsamDown);
  i.Schritt(60);
  TIndusiRechnergesteuertParameter pult;
  pult.Datenquelle = 2;
  pult.BRH = 70;
  pult.BRA = 9;
  pult.Zugart = ZugartM;
  pult.TfNummer = "77";
  // Schritt expects km/h, so dividing by kmh states the speed in m/s. ParameterSetzen is given no
  // speed and judges by the last step: at 2 m/s the data are refused and all three processes stay,
  // at 0.5 m/s the list is rebuilt with the maximum speed supervision alone.
  i.Schritt(2 / kmh);
  i.pzb.ParameterSetzen(pult);
  EXPECT_EQ(i.pzb.Prozesse.size(), 3u);
  EXPECT_EQ(i.pzb.Zugart, ZugartO);
  i.Schritt(0.5f / kmh);
  i.pzb.ParameterSetzen(pult);
  ASSERT_EQ(i.pzb.Prozesse.size(), 1u);
  EXPECT_TRUE(dynamic_cast<TRovuPZB_vMaxProzessI60R*>(i.pzb.Prozesse[0].get()));
  EXPECT_EQ(i.pzb.Zugart, ZugartM);
  EXPECT_EQ(i.pzb.AktiveDaten.TfNummer, "77");
  EXPECT_NEAR(i.vorschau.PZBGeschw, 12.8889f, 1e-4f);
}

TEST(IndusiI60R, ManualEntryBlinksTheSubstituteTypeUntilTheTrainMoves) {
  {
    I60R i("O");
    i.lauf.Einstellungen().ZugsicherungManuell = true;
    TIndusiLZBParameter daten;
    daten.BRH = 150;
    daten.BRA = 9;
    // The constructor has already set O data while the manual setting was still off, so the data
    // must be set again for the entry to open.
    i.pzb.ZugdatenSetzen("O", daten, &i.schreiber, &i.vorschau, 0, true);
    EXPECT_TRUE(i.pzb.DateneingabeOffen);
    // The substitute data (BRH 40 by default) give U.
    i.Schritt(0);
    EXPECT_EQ(i.pzb.Zustandscode, IndusiCodeDateneingabe);
    EXPECT_EQ(i.pzb.LMModus[PZBLampeU], LampeBlinkt);
    EXPECT_EQ(i.pzb.Zugart, ZugartU);
    i.Schritt(0.9f / kmh);
    EXPECT_TRUE(i.pzb.DateneingabeOffen);
    i.Schritt(1.2f / kmh);
    EXPECT_FALSE(i.pzb.DateneingabeOffen);
    i.Schritt(5);
    EXPECT_EQ(i.pzb.LMModus[PZBLampeU], LampeAn);
    EXPECT_EQ(i.pzb.Zustandscode, IndusiCodeNormal);
    // Another train than the player's takes its own data.
    i.pzb.ZugdatenSetzen("O", daten, &i.schreiber, &i.vorschau, 0, false);
    EXPECT_FALSE(i.pzb.DateneingabeOffen);
    EXPECT_EQ(i.pzb.Zugart, ZugartO);
  }
}

TEST(IndusiI60R, CabFilesCreateItWithItsLampsAndSubstituteData) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst,
             "<IndusiI60R LMZugartO=\"O\" LMZugartM=\"M\" LMZugartU=\"U\" LM500Hz=\"L5\" LMBefehl=\"LB\" "
             "LM1000Hz=\"L1\"><IndusiErsatzzugdaten BRH=\"85\" BRA=\"9\"/></IndusiI60R>\n");
  ASSERT_EQ(fst.Funktionen.size(), 1u);
  auto* pzb = dynamic_cast<TIndusiI60R*>(fst.Funktionen[0].get());
  ASSERT_TRUE(pzb);
  EXPECT_EQ(pzb->Name, "Indusi I60R");
  EXPECT_EQ(pzb->NameLM, (std::array<std::string, 5>{"O", "M", "U", "L5", "LB"}));
  EXPECT_EQ(pzb->Ersatzzugdaten.BRH, 85);
  EXPECT_EQ(pzb->Ersatzzugdaten.Datenquelle, 1);
  // The cab's driver number is the active data's.
  EXPECT_EQ(fst.TfNummer(), "-");
  // The file gave only BRH and BRA, and no driver number was known before this. The data set here
  // become the active ones, and the cab reads its number from them.
  TIndusiLZBParameter daten;
  daten.TfNummer = "4711";
  fst.ZugdatenSetzen("O", daten, nullptr, 200, nullptr, 5, false);
  EXPECT_EQ(fst.TfNummer(), "4711");
  ASSERT_EQ(fst.SpeichernDatei(Datenverzeichnis, "kopie.ftd", nullptr), XMLErgebnisOK);
  const std::string text = testsupport::readFile(lauf.Ordner / "kopie.ftd");
  for (const char* teil : {"<IndusiI60R LMZugartO=\"O\" LMZugartM=\"M\" LMZugartU=\"U\" LM500Hz=\"L5\" LMBefehl=\"LB\"",
                           "<IndusiErsatzzugdaten", "BRH=\"85\""}) {
    EXPECT_NE(text.find(teil), std::string::npos) << teil << "\n" << text;
  }
}

}  // namespace

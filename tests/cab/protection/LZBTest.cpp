// The LZB: the braking parabolas of its guidance against targets of the
// look-ahead, the end procedure, and the LZB80 taking over from its PZB part
// on "LZB-Anfang", showing and supervising the guidance and handing back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../FstTestLauf.h"
#include "cab/RovuInstrument.h"
#include "cab/protection/RovuLZB80Prozess.h"
#include "cab/protection/RovuLZBBasis.h"
#include "cab/RovuMelderBasis.h"
#include "cab/protection/RovuPZB_IndusiI60R.h"
#include "foundation/RovuBediendaten.h"
#include "foundation/RovuEingabeEreignis.h"
#include "run/Fahrtenschreiber.h"
#include "track/Streckenvorschau.h"

namespace {

using fsttest::TFstTestLauf;

// Multiplying by kmh turns km/h into m/s and dividing turns m/s back into km/h; the code under
// test works in m/s throughout.
constexpr float kmh = 1.0f / 3.6f;
// Seconds per step. Several tests count steps as time: 100 steps are 10 s, and at 100 km/h one
// step is 2.8 m.
constexpr float kDt = 0.1f;

// An instrument that remembers what it was shown.
class TAnzeige : public TInstrument {
 public:
  explicit TAnzeige(const std::string& name) { Name = name; }
  void WertSetzen(const std::string& text, float wert) override {
    Text = text;
    Wert = wert;
  }
  int32_t AktuellerWert() override { return 0; }
  int32_t MinWert() override { return 0; }
  int32_t MaxWert() override { return 0; }
  // The start values differ from the blank " " and 0 that the LZB80 writes, so a test can tell a
  // blanked instrument from one never written to.
  std::string Text = "-";
  float Wert = -99;
};

// What geschw holds depends on art: a speed in m/s for line points, 0 for a signal at stop, and
// the constant LZBEnde for a VorschauLZB point.
TVorschaupunktEintrag Punkt(uint8_t art, float entfernung, float geschw, const std::string& name = "") {
  TVorschaupunktEintrag p;
  p.Art = art;
  p.Entfernung = entfernung;
  p.Geschw = geschw;
  p.Name = name;
  return p;
}

// Brake percentage, maximum speed and look-ahead in metres vary; the rest is fixed. Callers mostly
// write *Daten(...) inline, so the object is gone at the end of that full expression and no
// pointer to it may be kept.
std::unique_ptr<TIndusiLZBParameter> Daten(uint16_t brh, uint16_t vmz, uint16_t weite) {
  auto z = std::make_unique<TIndusiLZBParameter>();
  TIndusiLZBParameter& d = *z;
  d.BRH = brh;
  d.BRA = 9;
  d.VMZ = vmz;
  d.Vorausschauweite = weite;
  d.Datenquelle = 2;
  return z;
}

// ---- the processes ----

TEST(LZB80Prozess, BrakingDecelerationByBrakePercentageAndMaximumSpeed) {
  // Most rows sit in pairs on either side of a threshold: 150/160 still gives -0.50, while 150/161
  // and 149/160 both drop to -0.44. At 129 %, going from 149 to 150 km/h falls straight from -0.38
  // to -0.14.
  struct {
    uint16_t brh, vmz;
    float a;
  } const faelle[] = {{170, 300, -0.50f}, {150, 160, -0.50f}, {150, 161, -0.44f}, {149, 160, -0.44f},
                      {130, 161, -0.38f}, {129, 149, -0.38f}, {129, 150, -0.14f}, {100, 149, -0.38f},
                      {99, 149, -0.32f},  {80, 150, -0.14f},  {79, 129, -0.26f},  {60, 130, -0.14f},
                      {59, 80, -0.14f}};
  for (const auto& f : faelle) {
    EXPECT_FLOAT_EQ(TLZB80Prozess::Bremsverzoegerung(f.brh, f.vmz), f.a) << f.brh << "/" << f.vmz;
  }
}

// Runs the guidance process alone, without the LZB80 around it. It reads its targets from vorschau
// and appends an end procedure to liste, so tests change the former and inspect the latter. p
// holds the addresses of both and is declared last, so it is destroyed before them.
struct Fahrt {
  explicit Fahrt(uint16_t brh = 170, uint16_t vmz = 200, uint16_t weite = 7000) {
    lauf.Schritt(kDt);
    p.Verbinden(&vorschau, &liste);
    p.ParameterSetzen(*Daten(brh, vmz, weite));
  }
  // Takes km/h. The clock moves on after the process has stepped, so a test sets its look-ahead
  // points first and then calls this. The second argument, the acknowledgement, stays false here.
  void Schritt(float v) {
    p.Schritt(false, false, v * kmh, 5, false, ZugsicherungInBetrieb, false);
    lauf.Warten(kDt);
  }
  TFstTestLauf lauf;
  TStreckenvorschau vorschau;
  TZugsicherungProzessListe liste;
  TLZB80ProzessFahrt p;
};

TEST(LZB80Prozess, AStopTargetGivesItsParabolaAndTheDistanceShortOfTheMargin) {
  Fahrt f;
  // The process aims 15 m short of a signal at stop: 2015 - 15 = 2000 m, and at 0.5 m/s² that
  // allows sqrt(2000) = 44.7 m/s.
  f.vorschau.Punkte = {Punkt(VorschauSignal, 2015, 0, "A")};
  f.Schritt(150);
  EXPECT_NEAR(f.p.Info->vSoll, std::sqrt(2 * 0.5f * 2000), 0.01f);  // 161 km/h
  EXPECT_FLOAT_EQ(f.p.Info->Zielentfernung, 2000);
  EXPECT_FLOAT_EQ(f.p.Info->vZiel, 0);
  EXPECT_TRUE(f.p.Info->Summer);  // the target speed changed
  EXPECT_EQ(f.p.Info->LampenModus[LZBModusUe], 1);
  // With the target speed unchanged the buzzer falls silent again after one step.
  f.Schritt(150);
  EXPECT_FALSE(f.p.Info->Summer);
}

TEST(LZB80Prozess, TheNearerVirtualStopPointGovernsEvenFurtherAway) {
  // 100 km/h at 1000 m: stop point 1000 + 27.8^2 / 1 = 1772 m;
  // 40 km/h at 1500 m: stop point 1500 + 11.1^2 / 1 = 1623 m.
  Fahrt f;
  // The 40 km/h point allows sqrt(1623) = 40.3 m/s (145 km/h), the nearer 100 km/h point
  // sqrt(1772) = 42.1 m/s (152 km/h), so the further one is the stricter. Line points get no 15 m
  // margin.
  f.vorschau.Punkte = {Punkt(VorschauStrecke, 1000, 100 * kmh), Punkt(VorschauStrecke, 1500, 40 * kmh)};
  f.Schritt(150);
  EXPECT_NEAR(f.p.Info->vZiel / kmh, 40, 0.01f);
  EXPECT_FLOAT_EQ(f.p.Info->Zielentfernung, 1500);
  EXPECT_NEAR(f.p.Info->vSoll, std::sqrt(2 * 0.5f * (1500 + 40 * kmh * 40 * kmh)), 0.01f);
  // Without a restriction below the line speed, vSoll is that speed.
  Fahrt ohne;
  // Neither point binds: 160 km/h is above the line speed and 9000 m lies beyond the 7000 m
  // look-ahead. With no target to show, the line speed becomes the target and the look-ahead its
  // distance.
  ohne.vorschau.StreckenGrenze = 120 * kmh;
  ohne.vorschau.Punkte = {Punkt(VorschauStrecke, 800, 160 * kmh), Punkt(VorschauStrecke, 9000, 40 * kmh)};
  ohne.Schritt(100);
  EXPECT_NEAR(ohne.p.Info->vSoll / kmh, 120, 0.01f);
  EXPECT_NEAR(ohne.p.Info->vZiel / kmh, 120, 0.01f);
  EXPECT_FLOAT_EQ(ohne.p.Info->Zielentfernung, 7000);
}

TEST(LZB80Prozess, TheTargetLampComesOnNearTheBrakingPointAndTheBuzzerAtIt) {
  // 160 km/h down to 80: braking distance (44.4^2 - 22.2^2) / 1 = 1481 m.
  Fahrt f(170, 160, 4000);
  // The rows run in this order on one process, because the buzzer reacts to changes between steps.
  // The braking distance counts from the 160 km/h maximum, not from the 150 km/h driven: from 150
  // it would be 1242 m, and 1470 m would not yet sound the buzzer.
  struct {
    float entfernung;
    uint8_t g;
    bool summer;
  } const folge[] = {
      {2600, 0, true},   // 1119 m before the braking point; the target speed is new
      {2400, 1, true},   // within 1000 m: the lamp comes on
      {1490, 1, false},  // just before the braking point
      {1470, 1, true},   // the braking point passed
      {1460, 1, false},
  };
  for (const auto& s : folge) {
    f.vorschau.Punkte = {Punkt(VorschauStrecke, s.entfernung, 80 * kmh)};
    f.Schritt(150);
    EXPECT_EQ(f.p.Info->LampenModus[LZBModusGZiel], s.g) << s.entfernung;
    EXPECT_EQ(f.p.Info->Summer, s.summer) << s.entfernung;
  }
}

TEST(LZB80Prozess, TheEndOfLZBStartsOneEndProcedureBeforeTheLastNamedSignal) {
  Fahrt f;
  // The start is reckoned from the named signal at 3000 m, not from the end of the section at 3100
  // m.
  f.vorschau.Punkte = {Punkt(VorschauSignal, 3000, -1, "N1"), Punkt(VorschauLZB, 3100, LZBEnde)};
  f.Schritt(150);
  // The second step sees the same end again and must not append another procedure.
  f.Schritt(150);
  ASSERT_EQ(f.liste.size(), 1u);
  auto* ende = dynamic_cast<TLZB80ProzessEnde*>(f.liste[0].get());
  ASSERT_TRUE(ende);
  EXPECT_FLOAT_EQ(ende->Startpunkt, 3000 - 60 - 1700);
}

struct Ende {
  explicit Ende(float k) {
    lauf.Schritt(kDt);
    p.ParameterSetzen(*Daten(170, 200, 7000));
    p.EndeSetzen(k);
  }
  // frei is the driver's acknowledgement, given for this one step.
  void Schritt(float v, bool frei = false) {
    p.Schritt(false, frei, v * kmh, 5, false, ZugsicherungInBetrieb, false);
    lauf.Warten(kDt);
  }
  TFstTestLauf lauf;
  TLZB80ProzessEnde p;
};

TEST(LZB80Prozess, EndProcedureWantsAcknowledgementAndLowersToFortyWithout) {
  Ende ohne(3000);
  ohne.Schritt(0);
  EXPECT_EQ(ohne.p.Zeit, 0);  // 1240 m before its start
  // The train stands, so its position is set by hand: 3000 - 60 - 1700 = 1240 m is where the
  // procedure starts.
  ohne.p.Weg = 1240;
  ohne.Schritt(0);
  EXPECT_GT(ohne.p.Zeit, 0);
  EXPECT_TRUE(ohne.p.Info->Summer);
  // With the step that started it these make 100 steps, or 10 s, and the permitted speed still
  // holds at 200 km/h; the next step lowers it to 40. The count depends on kDt.
  for (int i = 0; i < 99; ++i) ohne.Schritt(0);
  EXPECT_EQ(ohne.p.Info80().EndeModus, 2);
  EXPECT_NEAR(ohne.p.Info->vSoll / kmh, 200, 0.01f);
  ohne.Schritt(0);
  EXPECT_NEAR(ohne.p.Info->vSoll / kmh, 40, 0.01f);
  EXPECT_NEAR(ohne.p.Info->vZiel / kmh, 40, 0.01f);
  EXPECT_EQ(ohne.p.Info->LampenModus[LZBModusS], 1);
  // A late acknowledgement still counts: it lifts the 40 km/h to 160 and puts out the S lamp. The
  // results are read one step after it.
  ohne.Schritt(0, true);
  ohne.Schritt(0);
  EXPECT_EQ(ohne.p.Info80().EndeModus, 1);
  EXPECT_NEAR(ohne.p.Info->vSoll / kmh, 160, 0.01f);
  EXPECT_EQ(ohne.p.Info->LampenModus[LZBModusS], 0);
  EXPECT_FALSE(ohne.p.Info->Beendet);
  // 60 m short of the named signal, 3000 - 60, the acknowledged procedure is finished.
  ohne.p.Weg = 2940;
  ohne.Schritt(0);
  EXPECT_TRUE(ohne.p.Info->Beendet);

  // Without a named signal it starts at once and, acknowledged, ends at once.
  Ende sofort(0);
  sofort.Schritt(0);
  EXPECT_GT(sofort.p.Zeit, 0);
  sofort.Schritt(0, true);
  sofort.Schritt(0);
  EXPECT_TRUE(sofort.p.Info->Beendet);
}

// ---- the LZB80 ----

struct LZB {
  // Sets up the whole LZB80 with its PZB part, recorder and look-ahead. The names come before
  // MelderBinden, which gets only the instrument or lamp and has to match it by name. An
  // instrument's place in NameInstr is its index, so the order of the five names matters.
  explicit LZB(uint16_t brh = 170, uint16_t vmz = 200) {
    lauf.Schritt(kDt);
    lzb.NameInstr = {"Ziel", "AFB", "Soll", "Weg", "Balken"};
    lzb.NameLM[LZBLMG] = "G";
    lzb.NameLMEnde = "Ende";
    lampeG.Name = "G";
    lampeEnde.Name = "Ende";
    for (auto* a : {&ziel, &afb, &soll, &weg, &balken}) lzb.MelderBinden(a);
    for (auto* m : {&lampeG, &lampeEnde}) lzb.MelderBinden(m);
    vorschau.StreckenGrenze = 200 * kmh;
    lzb.ZugdatenSetzen("", *Daten(brh, vmz, 7000), &schreiber, &vorschau, 0, true);
    lzb.GroessenUebernehmen({}, 35);
  }
  // Fills the step as the cab would and returns it after Ueberwachen has written its results, such
  // as LZBFuehrung and LZBSoll, into it. v is in km/h, but afbSoll is passed on unconverted in
  // m/s.
  TFstSchritt Schritt(float v, float afbSoll = 0) {
    TFstSchritt s;
    s.Geschwindigkeit = v * kmh;
    s.DruckHll = 5;
    s.AFBSoll = afbSoll;
    lzb.Ueberwachen(s);
    lauf.Warten(kDt);
    return s;
  }
  TFstTestLauf lauf;
  TFahrtenschreiber schreiber;
  TStreckenvorschau vorschau;
  TLZB80_I80 lzb;
  TAnzeige ziel{"Ziel"}, afb{"AFB"}, soll{"Soll"}, weg{"Weg"}, balken{"Balken"};
  TMelderDX lampeG, lampeEnde;
};

TEST(LZB80, LZBAnfangStartsOneGuidanceAndThePZBPartStandsBy) {
  LZB l;
  l.Schritt(100);
  EXPECT_EQ(l.lzb.PZB->Zustand, ZugsicherungInBetrieb);
  EXPECT_EQ(l.ziel.Text, " ");
  l.lzb.EreignisVerarbeiten({EreignisLZBAnfang, 0, ""});
  // A repeated event while guidance is running must not start a second process.
  l.lzb.EreignisVerarbeiten({EreignisLZBAnfang, 0, ""});
  EXPECT_EQ(l.lzb.Prozesse.size(), 1u);
  TFstSchritt s = l.Schritt(100);
  EXPECT_TRUE(s.LZBFuehrung);
  EXPECT_EQ(l.lzb.PZB->Zustand, ZugsicherungAusgesetzt);
  EXPECT_NEAR(s.LZBSoll / kmh, 200, 0.01f);
  // 200 km/h are 55.6 m/s, shown without decimals.
  EXPECT_EQ(l.soll.Text, "56");  // m/s, the element's factor 1
  const std::string status = l.lzb.Statustext();
  for (const char* teil : {"---- Indusi ----\r\n", "---- LZB80 ----\r\nVMZ 200\r\nZL 400\r\nBRH 170\r\nBRA 9\r\n",
                           "- - - - - -\r\n- Fahrtprozess \r\n"}) {
    EXPECT_NE(status.find(teil), std::string::npos) << teil << "\n" << status;
  }
  l.lzb.EreignisVerarbeiten({EreignisLZBEnde, 0, ""});
  s = l.Schritt(100);
  EXPECT_FALSE(s.LZBFuehrung);
  // Guidance is gone in the step after the end event; the PZB part's state is checked one step
  // later.
  l.Schritt(100);
  EXPECT_EQ(l.lzb.PZB->Zustand, ZugsicherungInBetrieb);

  // Train data below BRH 60 give no guidance.
  LZB schwach(59);
  schwach.lzb.EreignisVerarbeiten({EreignisLZBAnfang, 0, ""});
  EXPECT_TRUE(schwach.lzb.Prozesse.empty());
}

TEST(LZB80, TheDigitalTargetDistanceShowsOnlyAboveFourKilometres) {
  // A fresh LZB for each distance, so nothing shown for 4000 m carries over to 4001. Exactly 4000
  // m still leaves the digits blank, while the bar shows both.
  for (float entfernung : {4000.0f, 4001.0f}) {
    LZB l;
    l.lzb.EreignisVerarbeiten({EreignisLZBAnfang, 0, ""});
    // A stop target: target distance = distance - 15.
    l.vorschau.Punkte = {Punkt(VorschauSignal, entfernung + 15, 0, "A")};
    l.Schritt(100);
    if (entfernung > 4000) {
      EXPECT_EQ(l.weg.Text, "4001");
    } else {
      EXPECT_EQ(l.weg.Text, " ");
      EXPECT_EQ(l.weg.Wert, 0);
    }
    EXPECT_FLOAT_EQ(l.balken.Wert, entfernung);
    EXPECT_EQ(l.ziel.Text, "0");
  }
}

TEST(LZB80, WithoutGuidanceTheAFBInstrumentShowsTheVehiclesTarget) {
  LZB l;
  l.Schritt(100, 25);
  EXPECT_EQ(l.afb.Text, "25");
  EXPECT_EQ(l.soll.Text, " ");
}

TEST(LZB80, BrakingDemandStartsOneForcedBrakingThatEndsWhenItClears) {
  LZB l;
  l.lzb.EreignisVerarbeiten({EreignisLZBAnfang, 0, ""});
  l.vorschau.Punkte = {Punkt(VorschauStrecke, 500, 80 * kmh)};
  l.Schritt(150);
  // vSoll here: sqrt(80^2/3.6^2 + 2 x 0.5 x 500) = 31.3 m/s (113 km/h);
  // 150 km/h is above it and its margin.
  l.Schritt(150);
  // Guidance supplies its limit in the first step; the demand is checked after the second.
  EXPECT_TRUE(l.lzb.Bremsanforderung);
  ASSERT_EQ(l.schreiber.Eintraege.size(), 1u);
  // The recorder names the braking and the permitted speed it exceeded.
  EXPECT_EQ(l.schreiber.Eintraege[0]->FahrtTyp, FahrtTypZwangsbremsung);
  EXPECT_EQ(l.schreiber.Eintraege[0]->FahrtText, "LZB-Überwachung (max. 113 km/h)");
  EXPECT_EQ(l.lzb.Zwangsbremsgrund(), "LZB-Überwachung (max. 113 km/h)");
  // Still too fast, but the braking already under way must not be recorded again.
  l.Schritt(150);
  EXPECT_EQ(l.schreiber.Eintraege.size(), 1u);
  TBediendaten bd;
  l.lzb.BediendatenSchreiben(bd);
  EXPECT_EQ(bd.Bremsanforderung, 1);
  // 100 km/h is below the permitted 113, so the demand clears without any action by the driver.
  l.Schritt(100);
  l.Schritt(100);
  EXPECT_FALSE(l.lzb.Bremsanforderung);

  // Two processes demanding braking in the same step: the first starts it.
  LZB zwei;
  zwei.lzb.EreignisVerarbeiten({EreignisLZBAnfang, 0, ""});
  // The second process is put into the list by hand, since a second LZB-Anfang would not add one.
  // Sharing look-ahead and data with the first, it demands braking in the same step.
  auto zweite = std::make_unique<TLZB80ProzessFahrt>();
  zweite->Verbinden(&zwei.vorschau, &zwei.lzb.Prozesse);
  zweite->ParameterSetzen(zwei.lzb.AktiveDaten);
  zwei.lzb.Prozesse.push_back(std::move(zweite));
  zwei.vorschau.Punkte = {Punkt(VorschauStrecke, 500, 80 * kmh)};
  zwei.Schritt(150);
  zwei.Schritt(150);
  EXPECT_TRUE(zwei.lzb.Bremsanforderung);
  EXPECT_EQ(zwei.schreiber.Eintraege.size(), 1u);
}

// Magnets passed while the LZB guides: the PZB part standing by shows no
// limit of theirs to the look-ahead (nor to the driver's information line);
// once it supervises again, what is left of their time and distance.
TEST(LZB80, MagnetsPassedUnderTheLZBLimitTheLookAheadOnlyOnceThePZBSupervises) {
  LZB l;
  l.lzb.GroessenUebernehmen({}, 35);
  l.lzb.EreignisVerarbeiten({EreignisLZBAnfang, 0, ""});
  l.Schritt(100);
  ASSERT_EQ(l.lzb.PZB->Zustand, ZugsicherungAusgesetzt);
  l.lzb.EreignisVerarbeiten({1000, 0, ""});
  l.lzb.EreignisVerarbeiten({500, 0, ""});
  // Collects only the points the PZB part has entered, afresh at each call, and leaves the tests'
  // and the LZB's own points aside.
  const auto pzbPunkte = [&] {
    std::vector<TVorschaupunktEintrag> p;
    for (const auto& q : l.vorschau.Punkte)
      if (q.Art == VorschauPZB) p.push_back(q);
    return p;
  };
  for (int i = 0; i < 50; ++i) l.Schritt(100);  // 5 s, 139 m
  EXPECT_TRUE(pzbPunkte().empty());
  l.lzb.EreignisVerarbeiten({EreignisLZBEnde, 0, ""});
  l.Schritt(100);
  l.Schritt(100);
  ASSERT_EQ(l.lzb.PZB->Zustand, ZugsicherungInBetrieb);
  const auto punkte = pzbPunkte();
  ASSERT_EQ(punkte.size(), 2u);
  for (const auto& p : punkte) {
    // Wegpunkt decides the unit of Entfernung: metres if set, otherwise seconds. After 52 steps at
    // 100 km/h the train has run 144 m in 5.2 s, leaving about 36 of the 180 m and 14.8 of the 20
    // s.
    if (p.Wegpunkt) {
      // 500 Hz, train type O: 61 km/h at 180 m, of which some 145 m are run.
      EXPECT_NEAR(p.Geschw, 65 * kmh - 1, 1e-4f);
      EXPECT_GT(p.Entfernung, 25);
      EXPECT_LT(p.Entfernung, 40);
    } else {
      // 1000 Hz: 91 km/h within its 20 s, 5.2 of them gone.
      EXPECT_NEAR(p.Geschw, 95 * kmh - 1, 1e-4f);
      EXPECT_NEAR(p.Entfernung, 14.8f, 0.2f);
    }
  }
}

TEST(LZB80, TheSpeedControlTargetNeedsNoFrameTime) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst, "<LZB80_I80/>\n");
  TFahrtenschreiber schreiber;
  TStreckenvorschau vorschau;
  fst.ZugdatenSetzen("", *Daten(170, 200, 7000), &schreiber, 200, &vorschau, 0, true);
  fst.GroessenUebergeben({}, 35);
  fst.EreignisVerarbeiten({EreignisLZBAnfang, 0, ""});
  vorschau.Punkte = {Punkt(VorschauSignal, 2015, 0, "A")};
  lauf.Schritt(0.1f);
  TFuehrerstandSchritt s = fst.Berechnen(40 * kmh, 40 * kmh, 5, 0, &vorschau, false);
  EXPECT_TRUE(s.Fuehrung);
  vorschau.Punkte[0].Entfernung = 1800;
  // The clock at the end of a run: no time passes.
  lauf.Schritt(0);
  // The target moved 215 m nearer in no time, so a rate of change divided by the frame time would
  // not be finite. Expected is the plain parabola value for 1800 - 15 = 1785 m.
  s = fst.Berechnen(40 * kmh, 40 * kmh, 5, 0, &vorschau, false);
  EXPECT_TRUE(std::isfinite(s.Schutzgrenzgeschwindigkeit));
  EXPECT_NEAR(s.Schutzgrenzgeschwindigkeit, std::sqrt(1785.0f), 0.01f);
  lauf.Schritt(0.1f);
  vorschau.Punkte[0].Entfernung = 1795;
  // From 1785 to 1780 m the permitted speed falls by 0.059 m/s in 0.1 s, which over 10 s makes 5.9
  // m/s; the bound of 5 leaves some room.
  s = fst.Berechnen(40 * kmh, 40 * kmh, 5, 0, &vorschau, false);
  // 10 s ahead on the parabola: vSoll falls by 0.059 m/s a step.
  EXPECT_LT(s.Schutzgrenzgeschwindigkeit, std::sqrt(1780.0f) - 5);
}

TEST(LZB80, TheCompletedEndProcedureEndsGuidanceAndAsksTheHoldOnce) {
  LZB l;
  l.lzb.EreignisVerarbeiten({EreignisLZBAnfang, 0, ""});
  // No named signal comes before the end, so the procedure starts at once and needs only the
  // acknowledgement to finish.
  l.vorschau.Punkte = {Punkt(VorschauLZB, 500, LZBEnde)};
  l.Schritt(0);
  // The end procedure appended in this step has not yet taken a step.
  ASSERT_EQ(l.lzb.Prozesse.size(), 2u);
  auto* ende = dynamic_cast<TLZB80ProzessEnde*>(l.lzb.Prozesse[1].get());
  ASSERT_TRUE(ende);
  EXPECT_EQ(ende->Zeit, 0);
  l.Schritt(0);
  EXPECT_GT(ende->Zeit, 0);
  l.lzb.Eingabe(15, AktionAuf, 0, PZBFreiDown);
  l.Schritt(0);
  l.Schritt(0);  // acknowledged, and with no named signal the end is reached
  EXPECT_EQ(l.lampeEnde.Wert, 1);
  TFstSchritt s = l.Schritt(0);
  EXPECT_FALSE(s.LZBFuehrung);
  // The list owns the processes, so ende points to a destroyed object from here on.
  EXPECT_TRUE(l.lzb.Prozesse.empty());
  TBediendaten bd;
  l.lzb.BediendatenSchreiben(bd);
  // The hold request is handed out with the first write only; the second write finds it cleared.
  EXPECT_EQ(bd.AFBHalt, 1);
  TBediendaten danach;
  l.lzb.BediendatenSchreiben(danach);
  EXPECT_EQ(danach.AFBHalt, 0);
}

TEST(LZB80, DeskDataSetTheLookAheadFromBrakePercentageAndMaximumSpeed) {
  struct {
    uint16_t brh, vmz, weite;
  } const faelle[] = {{70, 160, 4000}, {70, 200, 7000}, {65, 101, 9900}, {120, 250, 9900}};
  for (const auto& f : faelle) {
    LZB l;
    // The look-ahead is passed as 0 and the source changed from 2 to 1, so the expected value has
    // to be worked out by the LZB80. At 70 % it is 4000 m for 160 km/h but 7000 m for 200. The
    // brake percentage also lands in Ersatzzugdaten.
    auto pult = Daten(f.brh, f.vmz, 0);
    pult->Datenquelle = 1;
    l.lzb.ParameterSetzen(*pult);
    EXPECT_EQ(l.lzb.AktiveDaten.Vorausschauweite, f.weite) << f.brh << "/" << f.vmz;
    EXPECT_EQ(l.lzb.Ersatzzugdaten.BRH, f.brh);
  }
}

TEST(LZB80, CabFilesCreateItWithItsLampsInstrumentsAndData) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst,
             "<LZB80_I80 LM500Hz=\"L5\" LMBefehl=\"LB\" LMLZBEnde=\"E\" LM1000Hz=\"L1\" LMZugartO=\"O\" "
             "LMLZBH=\"H\" InstrLZBZielGeschw=\"Z\" BalkenLZBZielweg=\"B\">"
             "<IndusiGrunddaten BRH=\"150\" VMZ=\"160\"/><IndusiErsatzzugdaten BRH=\"85\"/></LZB80_I80>\n");
  ASSERT_EQ(fst.Funktionen.size(), 1u);
  auto* lzb = dynamic_cast<TLZB80_I80*>(fst.Funktionen[0].get());
  ASSERT_TRUE(lzb);
  EXPECT_EQ(lzb->Name, "LZB80/I80");
  EXPECT_EQ(lzb->NameLM500Hz, "L5");
  EXPECT_EQ(lzb->NameLM[LZBLMH], "H");
  EXPECT_EQ(lzb->NameInstr[LZBInstrZielGeschw], "Z");
  EXPECT_EQ(lzb->NameInstr[LZBBalkenZielweg], "B");
  EXPECT_EQ(lzb->Grunddaten.VMZ, 160);
  EXPECT_EQ(lzb->Ersatzzugdaten.BRH, 85);
  // Saves the loaded cab again, so that names and data are checked on the way out as well as on
  // the way in.
  ASSERT_EQ(fst.SpeichernDatei(Datenverzeichnis, "kopie.ftd", nullptr), XMLErgebnisOK);
  const std::string text = testsupport::readFile(lauf.Ordner / "kopie.ftd");
  for (const char* teil : {"<LZB80_I80 LM500Hz=\"L5\" LMBefehl=\"LB\" LMLZBEnde=\"E\" LM1000Hz=\"L1\"",
                           "InstrLZBZielGeschw=\"Z\"", "<IndusiGrunddaten", "VMZ=\"160\"", "<IndusiErsatzzugdaten"}) {
    EXPECT_NE(text.find(teil), std::string::npos) << teil << "\n" << text;
  }
  // Older files name the instruments with a prefix.
  TFuehrerstand alt;
  lauf.Laden(alt, "<LZB80_I80 NameInstrLZBZielGeschw=\"Z\"/>\n", "", "A.0");
  auto* lzbAlt = dynamic_cast<TLZB80_I80*>(alt.Funktionen.at(0).get());
  ASSERT_TRUE(lzbAlt);
  EXPECT_EQ(lzbAlt->NameInstr[LZBInstrZielGeschw], "Z");
}

}  // namespace

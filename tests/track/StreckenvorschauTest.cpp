// The look-ahead of a train: scanning, limits, request holds, written
// orders, the governing target, the stop position and the driver hint.
#include <gtest/gtest.h>

#include "StreckenNetz.h"
#include "track/Register.h"
#include "track/Streckenvorschau.h"

using namespace netztest;

namespace {

// Stands in for the train and records the text of each written order, so a test can tell both
// whether and how often one was shown.
class FakeZug : public TStreckenvorschauZug {
 public:
  void BefehlErteilen(int32_t, const std::string& text) override { Befehle.push_back(text); }
  std::vector<std::string> Befehle;
};

// 30 elements of 100 m along x, linked.
class Vorschau : public ::testing::Test {
 protected:
  Vorschau() {
    // The chain stores its links as numbers; NachfolgerVerknuepfen turns them into successors the
    // scan can follow, so it has to come second.
    Kette(s, 30, 100);
    s.NachfolgerVerknuepfen();
  }
  TEreignisArray& Ereignisse(int element) { return s.Element(element)->InfoRichtung(true, true)->Ereignisse; }
  // Resets the look-ahead with the head `x` metres along the line.
  void Start(float x, float geschw = -1) {
    // Elements are 100 m long and numbered from 1, so x = 380 lies on element 4. x must stay below
    // 3000, the end of the line.
    TStreckenelement* e = s.Element(static_cast<int>(x / 100) + 1);
    vs.Zuruecksetzen({{x, 0, 0}, e, true}, 2, &zug, geschw);
    // Extending by 0 m scans ahead at once, without moving the head.
    vs.Erweitern(0);
  }
  // Moves the train `ds` metres in one step of `dt` seconds.
  void Fahren(float ds, float l = 100, float v = 10, float dt = 1) {
    // The distance is applied to the scan first and the limits are updated afterwards, with the
    // same ds.
    vs.Erweitern(ds);
    vs.Aktualisieren(l, v, dt, ds, -1);
  }
  const TVorschaupunktEintrag* Punkt(uint8_t art) {
    // Restarting the search makes each call return the first point of the kind, whatever was
    // searched before.
    vs.SucheBeginnen();
    return vs.NaechsterPunkt(1u << art);
  }

  TStrecke s;
  FakeZug zug;
  // Declared last and so destroyed first, since it holds pointers to the train and to elements of
  // the route.
  TStreckenvorschau vs;
};

TEST_F(Vorschau, FirstStepHasNoRestrictionAndScansToTheRange) {
  EXPECT_EQ(vs.Beschraenkung, -1);
  Start(0);
  EXPECT_EQ(vs.Beschraenkung, -1);
  vs.Aktualisieren(100, 0, 0.1f, 0, -1);
  vs.ZielBerechnen(100, "", false, -0.5f, 0);
  EXPECT_EQ(vs.ZielGeschw, -1);
  EXPECT_EQ(vs.ZielVerzoegerung, 1.0f);
  // The scan proceeds by whole elements and stops with the one that reaches the range, so it
  // overshoots by less than one element length.
  EXPECT_GE(vs.Abtastweite, vs.Reichweite);
  EXPECT_LT(vs.Abtastweite, vs.Reichweite + 100);
}

TEST_F(Vorschau, TimePointLastsTwoSecondsPastItsTime) {
  Start(0);
  // The second argument false makes this a point in time, so the last value is 3 seconds rather
  // than metres. It counts down with dt even while the train stands.
  vs.PunktHinzufuegen(VorschauPZB, false, "", "", nullptr, true, 0, false, 3);
  const auto zeitpunkte = [this] {
    int n = 0;
    for (const auto& p : vs.Punkte) n += !p.Wegpunkt;
    return n;
  };
  for (int t = 0; t < 5; ++t) Fahren(0);  // 3 - 5 = -2: not yet below
  EXPECT_EQ(zeitpunkte(), 1);
  // The sixth second brings the point to -3, below the limit of -2, and it is removed.
  Fahren(0);
  EXPECT_EQ(zeitpunkte(), 0);
}

// The higher limit begins at 500 m, but a train of 150 m has its tail there only when the head is
// at 650 m. Until then the old limit of 20 must hold.
TEST_F(Vorschau, LineSpeedHoldsUntilTheWholeTrainPassed) {
  for (int i = 6; i <= 30; ++i) s.Element(i)->InfoRichtung(true, true)->vMax = 30;
  for (int i = 1; i <= 5; ++i) s.Element(i)->InfoRichtung(true, true)->vMax = 20;
  Start(0, 20);
  const TVorschaupunktEintrag* p = Punkt(VorschauStrecke);
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->Entfernung, 500);
  EXPECT_FLOAT_EQ(p->Geschw, 30);
  float gefahren = 0;
  while (gefahren < 640) {
    Fahren(10, 150);
    gefahren += 10;
    EXPECT_FLOAT_EQ(vs.StreckenGrenze, 20) << gefahren;
  }
  // Goes from 640 to 660 m, so the result does not hang on the exact 650 m mark.
  Fahren(20, 150);  // the tail passes 500 m at 650 m
  EXPECT_FLOAT_EQ(vs.StreckenGrenze, 30);
}

TEST_F(Vorschau, SignalShowingStopHaltsTheScan) {
  TSignal* sig = Hauptsignal(s.Element(8), true, "S8");
  sig->ZeileStellen(-1);
  ASSERT_EQ(sig->Geschwindigkeit(), 0);
  Start(0);
  EXPECT_EQ(vs.Abtastende, s.Element(8));
  // The signal counts as standing at the end of its element: eight elements of 100 m put it at 800
  // m.
  EXPECT_FLOAT_EQ(vs.Abtastweite, 800);
  const TVorschaupunktEintrag* p = Punkt(VorschauSignal);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Zusatz, "S8");
  EXPECT_FLOAT_EQ(p->Entfernung, 800);
  std::string ort, name;
  float entfernung = 0;
  EXPECT_TRUE(vs.HaltzeigendesSignal(ort, name, entfernung));
  EXPECT_EQ(name, "S8");
  EXPECT_TRUE(sig->Angefordert());

  sig->ZeileStellen(1);
  // No distance is covered; the step alone notices the changed signal, resumes the scan beyond it
  // and updates the speed of the existing point.
  Fahren(0);
  EXPECT_GE(vs.Abtastweite, vs.Reichweite);
  EXPECT_FALSE(vs.HaltzeigendesSignal(ort, name, entfernung));
  EXPECT_FLOAT_EQ(Punkt(VorschauSignal)->Geschw, -1);
}

TEST_F(Vorschau, HeldRequestWaitsForEveryHoldAndTheLongestDelay) {
  // The events must be in place before Start, because the scan collects them on its way to the
  // signal.
  Ereignisse(3).push_back({13, 5, ""});
  Ereignisse(5).push_back({13, 20, ""});
  TSignal* sig = Hauptsignal(s.Element(8), true, "S8");
  sig->ZeileStellen(1);
  Start(0);
  EXPECT_EQ(vs.Sperren, 2);
  EXPECT_EQ(vs.GehaltenesSignal, sig);
  // Scanning the same stretch again after a cut-back counts no hold twice.
  vs.Abtastende = s.Element(2);
  vs.Abtastweite = 200;
  vs.Erweitern(0);
  EXPECT_EQ(vs.Sperren, 2);

  vs.AnforderungFreigeben(5);
  Fahren(0);
  vs.AnforderungFreigeben(20);
  // Twenty steps of one second use up the delay of 20 exactly, which is not yet enough; the
  // request goes out with the step after.
  for (int t = 0; t < 20; ++t) Fahren(0);
  EXPECT_FALSE(sig->Angefordert());
  Fahren(0);
  EXPECT_TRUE(sig->Angefordert());
  EXPECT_EQ(vs.GehaltenesSignal, nullptr);

  // A delay that ran out below zero holds nothing back.
  sig->ZeileStellen(-1);
  sig->ZeileStellen(1);
  ASSERT_FALSE(sig->Angefordert());
  vs.Verzoegerung = -0.5f;
  vs.Abtastende = s.Element(6);
  vs.Abtastweite = 600;
  vs.Erweitern(0);
  EXPECT_TRUE(sig->Angefordert());

  // A restart forgets the holds of the old scan.
  vs.AnforderungFreigeben(30);
  vs.Zuruecksetzen({{0, 0, 0}, s.Element(1), true}, 2, &zug, -1);
  EXPECT_EQ(vs.Sperren, 0);
  EXPECT_EQ(vs.Verzoegerung, 0);
}

TEST_F(Vorschau, WrittenOrderShownWhenItsSignalClears) {
  TSignal* sig = Hauptsignal(s.Element(8), true, "S8");
  sig->ZeileStellen(-1);
  Ereignisse(8).push_back({32, 0, "befehl.htm"});
  Start(0);
  Fahren(10);
  EXPECT_TRUE(zug.Befehle.empty());
  sig->ZeileStellen(1);
  Fahren(10);
  EXPECT_EQ(zug.Befehle, std::vector<std::string>{"befehl.htm"});
  // Value 0: shown at any distance.
  vs.BefehleEinblenden();
  EXPECT_EQ(zug.Befehle.size(), 2u);
}

TEST_F(Vorschau, StopSignalGovernsFromItsBrakingPoint) {
  // Constant braking over a distance: (0 - 20 * 20) / (2 * 781) = -0.256.
  EXPECT_NEAR(TStreckenvorschau::Beschleunigung(0, 20, 781), -0.256, 0.001);
  TSignal* sig = Hauptsignal(s.Element(8), true, "S8");
  sig->ZeileStellen(-1);
  struct Fall {
    float kopf;  // where the head stands; the signal point lies at 800 m
    bool massgebend;
  };
  // The numbers fit a braking path ending 19 m before the signal. At 380 m, 420 - 19 = 401 m needs
  // 400 / 802 = 0.499, still under the 0.5 allowed; at 381 m, 400 m needs exactly 0.5 and the
  // signal governs. The reported distance remains the full 419 m.
  for (const Fall f : {Fall{0, false}, Fall{380, false}, Fall{381, true}}) {
    Start(f.kopf);
    vs.ZielBerechnen(100, "", false, -0.5f, 20);
    EXPECT_EQ(vs.ZielGeschw == 0, f.massgebend) << f.kopf;
    if (f.massgebend) {
      EXPECT_FLOAT_EQ(vs.ZielEntfernung, 419);
      EXPECT_NEAR(vs.ZielVerzoegerung, -0.5, 1e-4);
    }
  }
}

TEST_F(Vorschau, CutBackOnlyAtASignalWithAnElement) {
  Start(0);
  TStreckenelement* ende = vs.Abtastende;
  // A stop point whose element is gone (a passed signal) leaves the scan alone.
  vs.PunktHinzufuegen(VorschauSignal, true, "", "", nullptr, true, 0, true, 300);
  vs.PunktHinzufuegen(VorschauStrecke, true, "", "7", nullptr, true, 10, false, 600);
  vs.ZielBerechnen(100, "", false, -0.5f, 10);
  EXPECT_EQ(vs.Abtastende, ende);
  EXPECT_EQ(vs.Punkte.size(), 2u);
}

TEST_F(Vorschau, StopPositionAndDriverHint) {
  // Platform points carry a position marker in the speed field instead of a speed.
  for (auto [geschw, entfernung] : {std::pair{BahnsteigAnfang, 100.0f}, {BahnsteigMitte, 150.0f}, {BahnsteigEnde, 250.0f}}) {
    vs.PunktHinzufuegen(VorschauBahnsteigRechts, true, "", "Halt", nullptr, true, geschw, false, entfernung);
  }
  // The platform begins at 100 m and the train is 120 m long, so the head stops at 220 m with the
  // tail just on the platform, short of its end at 250 m.
  EXPECT_FLOAT_EQ(vs.Haltepunkt("Halt", 120), 220);
  // The second call must find the halt point entered by the first one rather than add another,
  // which the count below confirms.
  EXPECT_FLOAT_EQ(vs.Haltepunkt("Halt", 120), 220);
  int halte = 0;
  for (const auto& p : vs.Punkte) halte += p.Geschw == BahnsteigHalt;
  EXPECT_EQ(halte, 1);
  std::string name;
  // Both flags start opposite to the expected result, so the checks prove that they are written
  // even when the call returns false.
  bool links = true, rechts = false;
  EXPECT_FALSE(vs.AktuellerBahnsteig(name, links, rechts));
  EXPECT_TRUE(rechts);
  EXPECT_FALSE(links);

  vs.Zugvmax = 30;
  vs.PunktHinzufuegen(VorschauSignal, true, "A", "Ort", nullptr, true, 40 * kmh, false, 500);
  EXPECT_EQ(vs.FahrhinweisText("Halt", 120), "  Halt in Halt nach 220 m   40 km/h nach 500 m");
  vs.PunktHinzufuegen(VorschauPZB, false, "", "", nullptr, true, 0, false, 5);
  // No platform point bears this name, so the stop appears without a distance. The time point of 0
  // km/h takes the place of the 40 km/h signal in the hint.
  EXPECT_EQ(vs.FahrhinweisText("Anderswo", 120), "  Nächster Halt: Anderswo   0 km/h nach 5 s");
  EXPECT_EQ(TStreckenvorschau().FahrhinweisText("", 100), "");

  const std::string liste = vs.Auflisten();
  // A search limited to position 0 tests how the text begins. The unlimited value -1 is converted
  // like any speed: -1 * 3.6 = -3.600.
  EXPECT_EQ(liste.rfind("GNT -3.600 km/h, Signal -3.600 km/h, Strecke -3.600 km/h\r\n", 0), 0u);
  EXPECT_NE(liste.find("0| 500.000 |      0 |   40.0 |  Signal  Ort: A\r\n"), std::string::npos) << liste;
}

}  // namespace

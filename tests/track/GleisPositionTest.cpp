/*
 * Checks how positions move along linked track elements, how switches steer that movement, and how
 * kilometres and signals are searched along the way. The networks are written as text, loaded
 * through a temporary folder and then linked by NachfolgerVerknuepfen, which has to run before any
 * walk or search because loading alone does not join the elements. Switch settings choose the
 * active successor slot, and the walks and searches follow it. Closed loops appear in several
 * tests, since a walk or search there must end by itself. The arc test needs no network and fills
 * its elements by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MeldungsMitschnitt.h"
#include "StreckenTestDatei.h"
#include "track/Rovu3GleisPosition.h"
#include "platform/Result.h"
#include "track/Signal.h"

using namespace streckentest;
using platform::gfx::Vector3;
using testsupport::MeldungsMitschnitt;
using testsupport::TempDir;

namespace {

// 1 (0..100) -> 2 (100..200), a switch: slot 1 -> 3 (length 0 at 200) -> 4
// (200..300, end of track); slot 2 -> 5 (north to y 50) -> 6, whose normal
// direction points back south (connection bit of 5's slot 1). Going back
// against the normal direction sets the connection bits of the opposite
// direction (256: its slot 1). 7 and 8 are elements of length 0 that lead
// into each other.
class Netz : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string zurueck = "Anschluss=\"256\"";
    Laden(dir_, s_,
          Element(1, 0, 0, 100, 0, "<NachNorm Nr=\"2\"/>") +
              Element(2, 100, 0, 200, 0, "<NachNorm Nr=\"3\"/><NachNorm Nr=\"5\"/><NachGegen Nr=\"1\"/>", zurueck) +
              Element(3, 200, 0, 200, 0, "<NachNorm Nr=\"4\"/><NachGegen Nr=\"2\"/>", zurueck) +
              Element(4, 200, 0, 300, 0, "<NachGegen Nr=\"3\"/>", zurueck) +
              Element(5, 200, 0, 200, 50, "<NachNorm Nr=\"6\"/><NachGegen Nr=\"2\"/>", "Anschluss=\"257\"") +
              Element(6, 200, 150, 200, 50, "<NachNorm Nr=\"5\"/>", "Anschluss=\"1\"") +
              Element(7, 500, 0, 500, 0, "<NachNorm Nr=\"8\"/>") + Element(8, 500, 0, 500, 0, "<NachNorm Nr=\"7\"/>"));
    s_.NachfolgerVerknuepfen();
  }
  TGleisPosition Pos(int nr, Vector3 p, bool richtung = true) { return {p, s_.Element(nr), richtung}; }

  TempDir dir_;
  TStrecke s_;
};

TEST_F(Netz, WalkTable) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Worked cases: "through length 0" uses 50 m up to x 200, nothing on element 3 and the last 10 m
  // on element 4, which gives x 210. "connection bit" uses 50 m on element 2 and 50 m on element
  // 5, then enters element 6 at its far end and goes 20 m to y 70, now against the normal
  // direction. "exactly the rest" lands on the start of element 2, not on the end of element 1.
  // Zero, negative and NaN distances return the start.
  struct Fall {
    const char* name;
    int element;
    Vector3 start;
    bool startRichtung;
    float distanz;
    int weiche;  // switch position of element 2
    int zielElement;
    Vector3 ziel;
    bool zielRichtung;
    // True when the track runs out, and then the start position comes back unchanged. Stopping
    // exactly on the last end counts too: 50 m from x 250 on element 4 would reach x 300, yet x
    // 250 is returned.
    bool ende;
  } faelle[] = {
      {"0 m", 1, {10, 0, 0}, false, 0, 1, 1, {10, 0, 0}, false, false},
      {"negative", 1, {10, 0, 0}, false, -5, 1, 1, {10, 0, 0}, false, false},
      {"NaN", 1, {10, 0, 0}, true, nan, 1, 1, {10, 0, 0}, true, false},
      {"within the element", 1, {10, 0, 0}, true, 30, 1, 1, {40, 0, 0}, true, false},
      {"exactly the rest", 1, {10, 0, 0}, true, 90, 1, 2, {100, 0, 0}, true, false},
      {"past the end", 4, {250, 0, 0}, true, 100, 1, 4, {250, 0, 0}, true, true},
      {"exactly to the end", 4, {250, 0, 0}, true, 50, 1, 4, {250, 0, 0}, true, true},
      {"through length 0", 2, {150, 0, 0}, true, 60, 1, 4, {210, 0, 0}, true, false},
      {"switch position 2", 2, {150, 0, 0}, true, 70, 2, 5, {200, 20, 0}, true, false},
      {"connection bit", 2, {150, 0, 0}, true, 120, 2, 6, {200, 70, 0}, false, false},
      {"backwards", 2, {150, 0, 0}, false, 100, 1, 1, {50, 0, 0}, false, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // The cases share one network, so each sets the switch anew instead of inheriting the position
    // of the case before.
    ASSERT_EQ(s_.Element(2)->WeicheStellen(f.weiche, 0, true, true, false), 0u);
    // Starts as the opposite of the expected value, so a walk that never writes the flag fails.
    bool ende = !f.ende;
    const TGleisPosition p =
        GleisPositionVerschieben(Pos(f.element, f.start, f.startRichtung), f.startRichtung, f.distanz, &ende);
    EXPECT_EQ(p.Element, s_.Element(f.zielElement));
    EXPECT_NEAR(p.Punkt.x, f.ziel.x, 1e-3);
    EXPECT_NEAR(p.Punkt.y, f.ziel.y, 1e-3);
    EXPECT_EQ(p.Richtung, f.zielRichtung);
    EXPECT_EQ(ende, f.ende);
  }
}

TEST_F(Netz, WalkOnALoopWithoutLengthStopsWithTheMessage) {
  MeldungsMitschnitt m;
  bool ende = false;
  // Neither element uses up any of the 5 m, so distance alone would never end this walk. It stops
  // with the start element and reports the end of track.
  const TGleisPosition p = GleisPositionVerschieben(Pos(7, {500, 0, 0}), true, 5, &ende);
  EXPECT_EQ(p.Element, s_.Element(7));
  EXPECT_TRUE(ende);
  EXPECT_TRUE(m.Enthaelt("Zirkelbezug - Abbruch an StreckenElement"));
}

TEST_F(Netz, SuccessorsAndPredecessors) {
  bool r = false;
  EXPECT_EQ(NachfolgerElement(s_.Element(2), true, r), s_.Element(3));
  EXPECT_TRUE(r);
  // Counts the linked slots, not just the active one.
  EXPECT_EQ(AnzahlNachfolger(s_.Element(2), true), 2);
  // Preset to the opposite of the expected result. Element 1 is entered from its end, so the
  // direction found there is false.
  r = true;
  EXPECT_EQ(VorgaengerElement(s_.Element(2), true, r), s_.Element(1));
  EXPECT_FALSE(r);
  r = true;
  EXPECT_EQ(VorgaengerElement(s_.Element(1), true, r), nullptr);
  EXPECT_TRUE(r) << "unchanged without a predecessor";
  // An active slot beyond the table is reported and gives no successor.
  MeldungsMitschnitt m;
  // Written directly because WeicheStellen refuses a position without a slot.
  s_.Element(4)->AktivNorm = 3;
  EXPECT_EQ(NachfolgerElement(s_.Element(4), true, r), nullptr);
  EXPECT_TRUE(m.Enthaelt("Weichenstellung 3"));
}

TEST_F(Netz, SwitchSettingRefusesWhatIsNoPosition) {
  MeldungsMitschnitt m;
  TStreckenelement& weiche = *s_.Element(2);
  // Element 2 has two slots, so 3 and -1 are both refused. Element 1 has a single successor and is
  // no switch, which makes even position 1 a failure there.
  EXPECT_EQ(weiche.WeicheStellen(3, 0, true, true, false), platform::kFail);
  EXPECT_EQ(weiche.WeicheStellen(-1, 0, true, false, true), platform::kFail);
  EXPECT_EQ(s_.Element(1)->WeicheStellen(1, 0, true, true, false), platform::kFail);
  EXPECT_EQ(m.Anzahl(), 2u) << "the quiet call reports nothing";
  EXPECT_EQ(weiche.Weichenlage(true), 1);
  // Position 0 is accepted, unlike -1, and switches the direction off.
  EXPECT_EQ(weiche.WeicheStellen(0, 0, true, false, false), 0u);
  bool r = true;
  EXPECT_EQ(NachfolgerElement(&weiche, true, r), nullptr) << "slot 0 leaves the direction without successor";
}

TEST(Weiche, CouplingReachesExactlyOneFurtherElement) {
  TempDir dir;
  TStrecke s;
  // Two entries that both lead to 9 are enough to make an element a switch; where the slots lead
  // does not matter here.
  const std::string zwei = "<NachNorm Nr=\"9\"/><NachNorm Nr=\"9\"/>";
  Laden(dir, s,
        Element(1, 0, 0, 10, 0, "<InfoNormRichtung KoppelWeicheNr=\"2\"/>" + zwei) +
            Element(2, 0, 5, 10, 5, "<InfoGegenRichtung KoppelWeicheNr=\"3\"/><NachGegen Nr=\"9\"/><NachGegen Nr=\"9\"/>") +
            Element(3, 0, 9, 10, 9, zwei) + Element(9, 20, 0, 30, 0));
  s.NachfolgerVerknuepfen();
  // Element 2 follows in its opposite direction, where its two slots are. It names element 3 as
  // its own coupled switch, but the chain is not followed further, so 3 stays at 1.
  ASSERT_EQ(s.Element(1)->WeicheStellen(2, 0, true, true, false), 0u);
  EXPECT_EQ(s.Element(1)->Weichenlage(true), 2);
  EXPECT_EQ(s.Element(2)->Weichenlage(false), 2);
  EXPECT_EQ(s.Element(3)->Weichenlage(true), 1);
  // A coupled element that does not exist: the own switch is still set.
  MeldungsMitschnitt m;
  s.Element(1)->InfoRichtung(true)->KoppelWeicheNr = 77;
  EXPECT_EQ(s.Element(1)->WeicheStellen(1, 0, true, true, false), 0u);
  EXPECT_EQ(s.Element(1)->Weichenlage(true), 1);
  EXPECT_TRUE(m.Enthaelt("Koppelweiche an Element 77"));
}

TEST(Bogenpunkt, ArcOffsetToTheRightOfTravel) {
  TStreckenelement e;
  e.b = {20, 0, 0};
  // Has to follow the setting of the end point, from which the length is derived.
  e.LaengeBerechnen();
  e.kr = 0.05f;
  const TGleisPosition p{{10, 0, 0}, &e, true};
  Vector3 v = GleisPositionBogenpunkt(p);
  EXPECT_NEAR(v.x, 10, 1e-4);
  // The radius is 1 / 0.05 = 20 m. The 10 m from the middle to either end of the 20 m element span
  // 10 / 20 = 0.5 rad, so the offset is 20 * (1 - cos 0.5) = 2.448 m.
  EXPECT_NEAR(v.y, -20 * (1 - std::cos(0.5)), 1e-3);
  EXPECT_NEAR(v.y, -2.448, 1e-3);
  // The opposite direction sees the negated curvature and points the other
  // way: the same side of the track.
  v = GleisPositionBogenpunkt({{10, 0, 0}, &e, false});
  EXPECT_NEAR(v.y, -2.448, 1e-3);
  // The radius is now 10 m, so the 20 m element is as long as the full diameter. The point comes
  // back without an offset.
  e.kr = 0.1f;
  EXPECT_EQ(GleisPositionBogenpunkt(p), (Vector3{10, 0, 0}));
  // Without length there is no direction to offset against, so the point stays where it is despite
  // the curvature.
  TStreckenelement null;
  null.g = null.b = {3, 4, 0};
  null.LaengeBerechnen();
  null.kr = 0.05f;
  EXPECT_EQ(GleisPositionBogenpunkt({{3, 4, 0}, &null, true}), (Vector3{3, 4, 0}));
}

TEST(Kilometrierung, SearchTakesTheNextElementWithAKilometre) {
  TempDir dir;
  TStrecke s;
  Laden(dir, s,
        Element(1, 0, 0, 30, 0, "<NachNorm Nr=\"2\"/>") +
            Element(2, 30, 0, 60, 0, "<InfoNormRichtung km=\"12.5\" pos=\"1\"/><InfoGegenRichtung km=\"12.53\"/>") +
            Element(3, 0, 10, 10, 10, "<NachNorm Nr=\"4\"/>") + Element(4, 10, 10, 20, 10, "<NachNorm Nr=\"3\"/>"));
  s.NachfolgerVerknuepfen();
  bool gefunden = false, positiv = false;
  // Element 1 has no kilometre of its own. The next one is 12.5, rising, 30 m ahead, so the value
  // here is 12.5 - 0.030 = 12.47.
  EXPECT_NEAR(s.Element(1)->KilometrierungSuchen(true, 0, gefunden, positiv), 12.47f, 1e-5);
  EXPECT_TRUE(gefunden);
  EXPECT_TRUE(positiv);
  // Against the normal direction the values fall: 10 m on from 12.53 gives 12.52.
  EXPECT_NEAR(s.Element(2)->Kilometrierung(false, 10, gefunden, positiv), 12.52f, 1e-5);
  EXPECT_FALSE(positiv);
  // Kilometrierung looks at its own element only and returns 0 with gefunden false, where
  // KilometrierungSuchen went on to element 2.
  EXPECT_EQ(s.Element(1)->Kilometrierung(true, 10, gefunden, positiv), 0.0f);
  EXPECT_FALSE(gefunden);
  // A loop without any kilometre ends.
  EXPECT_EQ(s.Element(3)->KilometrierungSuchen(true, 0, gefunden, positiv), 0.0f);
  EXPECT_FALSE(gefunden);
}

TEST(NaechstesSignal, FindsTheMainSignalAndStopsOnALoop) {
  TempDir dir;
  TStrecke s;
  Laden(dir, s,
        Element(1, 0, 0, 10, 0, "<NachNorm Nr=\"2\"/>") + Element(2, 10, 0, 20, 0, "<NachNorm Nr=\"1\"/>"));
  s.NachfolgerVerknuepfen();
  bool r = false, durchgehend = false;
  MeldungsMitschnitt m;
  // No element carries a signal yet, so the search goes round once and gives up with a message.
  EXPECT_EQ(s.Element(1)->NaechstesSignal(true, 2, r, durchgehend), nullptr);
  EXPECT_TRUE(m.Enthaelt("Zirkelbezug"));

  auto signal = std::make_unique<TSignal>();
  signal->Zeilen = {{TypZugBit, 0}};
  signal->NameBetriebsstelle = "Nordheim";
  s.Element(2)->InfoRichtung(true, true)->Signal = std::move(signal);
  EXPECT_EQ(s.Element(1)->NaechstesSignal(true, 2, r, durchgehend), s.Element(2));
  EXPECT_TRUE(r);
  EXPECT_FALSE(durchgehend) << "element 2 is not set back towards element 1";
  EXPECT_EQ(s.Element(1)->NaechstesSignal(true, 1, r, durchgehend), nullptr) << "no shunting signal";
  // Starts behind the signal on element 2 itself, so the search passes element 1 and comes back to
  // the same signal.
  EXPECT_EQ(s.Element(2)->FolgendesSignal(true, 2, r, durchgehend), s.Element(2)) << "round the loop";
  // A platform event without a text takes the operating point of the signal.
  s.Element(1)->InfoRichtung(true, true)->Ereignisse = {{1000011, 0, ""}};
  EXPECT_EQ(s.Element(1)->Bahnsteigname(true), "Nordheim");
}

}  // namespace

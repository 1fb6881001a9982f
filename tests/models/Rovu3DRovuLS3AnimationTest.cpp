// Landscape animations: definitions played, driven by animation functions,
// endless and two-way, and the key-point interpolation of subset and link
// movements.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "LandschaftTestFixture.h"
#include "platform/gfx/Math.h"

using namespace landschafttest;
namespace gfx = platform::gfx;

namespace {

// Fills a landscape record with definitions and key-point animations, prepares it with
// AnimationenInitialisieren, then plays it and reads back times and matrices. A definition names
// its animations through AniNrs, which are matched against AniNr. The record has to be complete
// before the preparation, because the states and running animations the tests read come from
// there. After that, AnimationAbspielen or AnimationSetzen starts a state, and each Aktualisieren
// moves it on by the frame time set in the fixture.
TAniPunkt Punkt(float zeit, float x, float dimmung = 0, gfx::Vector4 q = {0, 0, 0, 1}) {
  return {zeit, {x, 0, 0}, q, dimmung};
}

// The fixture owns the record and the object merely points to it, so TearDown detaches it before
// the base class cleans up. The frame time of 0.1 makes one Aktualisieren advance an animation of
// speed 1 by 0.1.
class Ls3AnimationTest : public LandschaftTest {
 protected:
  void SetUp() override {
    LandschaftTest::SetUp();
    zentral_.Timer->FFramezeit = 0.1f;
    objekt.LS3 = &record;
    record.Animationen = std::make_unique<std::vector<std::unique_ptr<TRovuAnimationInfo>>>();
    record.MeshAnimationen = std::make_unique<TRovuAnimationsListe>();
  }
  void TearDown() override {
    objekt.LS3 = nullptr;
    LandschaftTest::TearDown();
  }

  // The returned reference points at the heap object, so it stays valid when further definitions
  // are added. It ends when record.Animationen is cleared.
  TRovuAnimationInfo& Definition(const std::string& name, int32_t id, bool loopen, std::vector<int32_t> nrs) {
    auto d = std::make_unique<TRovuAnimationInfo>();
    d->AniBeschreibung = name;
    d->AniID = id;
    d->AniLoopen = loopen;
    d->AniNrs = std::move(nrs);
    record.Animationen->push_back(std::move(d));
    return *record.Animationen->back();
  }
  void MeshAnimation(int32_t nr, int32_t index, std::vector<TAniPunkt> punkte, float geschw = 1) {
    auto a = std::make_unique<TRovuAnimation>();
    a->AniNr = nr;
    a->AniIndex = index;
    a->AniGeschw = geschw;
    a->Punkte = std::move(punkte);
    record.MeshAnimationen->push_back(std::move(a));
  }
  // The subset animation's moved x after jumping to `zeit`.
  float XBei(TRovuAnimationInfo& d, float zeit, float geschwindigkeit = 0) {
    // The calls that jump to a value pass 1 after it; those that start a run pass 0. Entry 0
    // exists only once AnimationenInitialisieren has run.
    objekt.AnimationAbspielen(&d, {}, zeit, 1, geschwindigkeit, 1);
    return objekt.MeshAnimationsAblaeufe[0]->Matrix.m[3][0];
  }

  TRovu3DLS3Landschaft record;
  Landschaft objekt;
};

TEST_F(Ls3AnimationTest, KeyPointsInterpolateOneWayAndBack) {
  TRovuAnimationInfo& d = Definition("Schranke", 5, false, {1});
  MeshAnimation(1, 0, {Punkt(0, 0), Punkt(0.5f, 10), Punkt(1, 30)});
  objekt.AnimationenInitialisieren();
  // Both flags are derived from the key points during preparation: x varies between them, while
  // every rotation is the identity.
  EXPECT_TRUE(record.MeshAnimationen->front()->HatVerschiebung);
  EXPECT_FALSE(record.MeshAnimationen->front()->HatDrehung);
  struct Fall {
    float zeit, x;
  };
  // Between key points the value is linear: 0.25 is halfway from 0 to 10 and gives 5, 0.75 is
  // halfway from 10 to 30 and gives 20.
  for (const Fall& f : {Fall{0, 0}, Fall{0.25f, 5}, Fall{0.5f, 10}, Fall{0.75f, 20}, Fall{1, 30}}) {
    SCOPED_TRACE(f.zeit);
    EXPECT_NEAR(XBei(d, f.zeit), f.x, 1e-4);
    EXPECT_FLOAT_EQ(objekt.MeshAnimationsAblaeufe[0]->Zeit, f.zeit);
  }

  // A two-way animation (key times up to 2) played backwards looks up the
  // way back: Zeit 0.25 lies at key time 1.75.
  record.Animationen->clear();
  record.MeshAnimationen->clear();
  TRovuAnimationInfo& zurueck = Definition("Tor", 6, true, {2});
  MeshAnimation(2, 0, {Punkt(0, 0), Punkt(1, 10), Punkt(2, 0)});
  objekt.AnimationenInitialisieren();
  EXPECT_TRUE(objekt.MeshAnimationsAblaeufe[0]->Zweiteilig);
  // A looping definition keeps its speed when it jumps, and the jump's step
  // still advances it by the frame time.
  zentral_.Timer->FFramezeit = 0;
  // Backwards, key time 1.75 lies three quarters of the way from 10 down to 0, which is 2.5.
  // Forwards, 0.25 lies a quarter of the way up to 10, which is 2.5 as well.
  EXPECT_NEAR(XBei(zurueck, 0.25f, -1), 2.5f, 1e-4);
  EXPECT_NEAR(XBei(zurueck, 0.25f, 1), 2.5f, 1e-4);
}

TEST_F(Ls3AnimationTest, PlayedDefinitionsRunToTheirTargetOrRoundAndRound) {
  TRovuAnimationInfo& einmal = Definition("Tuer", 1, false, {1});
  TRovuAnimationInfo& endlos = Definition("Rad", 2, true, {2});
  MeshAnimation(1, 0, {Punkt(0, 0), Punkt(1, 10)}, 2);
  MeshAnimation(2, 1, {Punkt(0, 0), Punkt(1, 10)});
  objekt.AnimationenInitialisieren();
  ASSERT_EQ(objekt.AnimationsAnzahl(), 2);

  objekt.AnimationAbspielen(&einmal, {}, 0, 0, 1, 1);
  objekt.AnimationAbspielen(&endlos, {}, 0, 0, 1, 1);
  TAnimationsZustand& z0 = *objekt.AnimationsZustand(0);
  TAnimationsZustand& z1 = *objekt.AnimationsZustand(1);
  EXPECT_EQ(z0.Ziel, 1);
  EXPECT_EQ(z1.Ziel, -1) << "a looping definition with a target runs endlessly";

  // Endless: a value of 0.95 passes 1 and wraps to just above 0.
  z1.Wert = 0.95f;
  // The state and the running animation each keep a time of their own, so both are set. One step
  // of 0.1 takes 0.95 to 1.05, which wraps to 0.05.
  objekt.MeshAnimationsAblaeufe[1]->Zeit = 0.95f;
  objekt.Aktualisieren(0);
  EXPECT_NEAR(z1.Wert, 0.05f, 1e-5);
  EXPECT_NEAR(objekt.MeshAnimationsAblaeufe[1]->Zeit, 0.05f, 1e-5);
  EXPECT_TRUE(z1.Laeuft);
  EXPECT_TRUE(objekt.AnimationLaeuft());

  // The door's animation runs twice as fast (AniGeschw 2) and stops at its end.
  EXPECT_NEAR(objekt.MeshAnimationsAblaeufe[0]->Zeit, 0.2f, 1e-5);
  // The first step took the door to 0.1 * 2 = 0.2. Six more would reach 1.4, but the time is held
  // at 1 and the state stops running.
  for (int i = 0; i < 6; ++i) objekt.Aktualisieren(0);
  EXPECT_FLOAT_EQ(objekt.MeshAnimationsAblaeufe[0]->Zeit, 1);
  EXPECT_FALSE(z0.Laeuft);
  EXPECT_NEAR(objekt.MeshAnimationsAblaeufe[0]->Matrix.m[3][0], 10, 1e-4);

  // A definition is found by its description, not by its object.
  TAnimation fremd{"Tuer"};
  // The door has stopped at this point, so a running state with speed -1 can only come from the
  // next call.
  z0.Wert = 0;
  objekt.AnimationAbspielen(&fremd, {}, 0, 0, -1, 1);
  EXPECT_TRUE(z0.Laeuft);
  EXPECT_EQ(z0.Geschwindigkeit, -1);
}

TEST_F(Ls3AnimationTest, FunctionDrivenDefinitionsFollowTheValue) {
  Definition("Signalflügel", 0x107, false, {1});  // id counts as one byte: 7
  // Shares animation 1 with the first definition but has another id, so function 7 must leave its
  // state at rest.
  Definition("Anderes", 8, false, {1});
  MeshAnimation(1, 0, {Punkt(0, 0), Punkt(1, 10)});
  objekt.AnimationenInitialisieren();

  objekt.AnimationSetzen({7}, false, 5, 0.3f, false);
  EXPECT_EQ(objekt.Lichtmaske, 5);
  const TAnimationsZustand& z = *objekt.AnimationsZustand(0);
  EXPECT_TRUE(z.Gesteuert);
  EXPECT_FALSE(objekt.AnimationsZustand(1)->Laeuft);
  // A played state would gain 0.1 per step and reach 0.6. A driven one stays at the given 0.3, and
  // so does its x of 0.3 * 10 = 3.
  for (int i = 0; i < 3; ++i) {
    objekt.Aktualisieren(0);
    EXPECT_FLOAT_EQ(objekt.MeshAnimationsAblaeufe[0]->Zeit, 0.3f);
    EXPECT_NEAR(objekt.MeshAnimationsAblaeufe[0]->Matrix.m[3][0], 3, 1e-4);
  }

  int32_t zustand = 0;
  // The lookup by function also writes the index of the state it found. Animation, further down,
  // looks up by index and returns null for 2, one past the last definition.
  EXPECT_EQ(objekt.AnimationNachFunktion(7, zustand), record.Animationen->front().get());
  EXPECT_EQ(zustand, 0);
  EXPECT_EQ(objekt.AnimationNachFunktion(9, zustand), nullptr);
  EXPECT_EQ(objekt.Animation(1, zustand), record.Animationen->back().get());
  EXPECT_EQ(objekt.Animation(2, zustand), nullptr);

  // The light mask is taken even without a record.
  objekt.LS3 = nullptr;
  objekt.AnimationSetzen({}, false, 2, 0, false);
  EXPECT_EQ(objekt.Lichtmaske, 2);
}

TEST_F(Ls3AnimationTest, LinkAnimationsTurnAndDimTheirChildren) {
  TRovuAnimationInfo& d = Definition("Kran", 1, false, {3});
  const float h = std::sin(std::numbers::pi_v<float> / 4);
  record.VerknAnimationen = std::make_unique<TRovuAnimationsListe>();
  // An empty entry in the list must be passed over: two entries are stored, yet the list of
  // running link animations has size 1.
  record.VerknAnimationen->push_back(nullptr);
  auto a = std::make_unique<TRovuAnimation>();
  a->AniNr = 3;
  a->AniIndex = 2;
  a->AniGeschw = 1;
  // With h = sin 45° the quaternion (0, 0, h, h) is a quarter turn about z. The dimming runs from
  // 0 to 1 beside it, so the jump to 0.5 gives 0.5.
  a->Punkte = {Punkt(0, 0, 0), Punkt(1, 0, 1, {0, 0, h, h})};
  record.VerknAnimationen->push_back(std::move(a));

  EXPECT_EQ(objekt.VerknuepfungsAnimationen(), nullptr) << "no states before the animations are prepared";
  objekt.AnimationenInitialisieren();
  EXPECT_TRUE(record.VerknAnimationen->back()->HatDrehung);
  EXPECT_FALSE(record.VerknAnimationen->back()->HatVerschiebung);
  objekt.AnimationAbspielen(&d, {}, 0.5f, 1, 0, 1);
  const auto* liste = objekt.VerknuepfungsAnimationen();
  ASSERT_NE(liste, nullptr);
  ASSERT_EQ(liste->size(), 1u);
  EXPECT_EQ(liste->front().Verknuepfung, 2);
  EXPECT_NEAR(liste->front().Dimmung, 0.5f, 1e-5);
  // Half of the quarter turn about z: an eighth turn.
  const gfx::Vector3 x = gfx::transformNormal({1, 0, 0}, liste->front().Matrix);
  EXPECT_NEAR(x.x, std::cos(std::numbers::pi_v<float> / 4), 1e-4);
  EXPECT_NEAR(x.y, std::sin(std::numbers::pi_v<float> / 4), 1e-4);
}

}  // namespace

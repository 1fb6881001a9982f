/*
 * Exercises the frame tree of the 3D scene: showing and hiding children by bit mask, matrices
 * along the parent chain, sounds tied to state changes, deletion, inherited settings, level of
 * detail and status text. Each test hangs children under the root frame of the fixture, gives them
 * test objects, drives the tree through a frame call and then reads frame fields or the counters
 * and call lists kept by those objects. Where a step records calls while the scene is being set
 * up, the list is cleared before the call under test, so that order of steps matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "MeldungsMitschnitt.h"
#include "SzenenTestObjekt.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DLichtquelle.h"
#include "platform/gfx/Math.h"

namespace {

using platform::gfx::Vector3;
using szenentest::Link;
using szenentest::TestObjekt;

// The fixture is declared before the root frame, so it is constructed first and destroyed last;
// the frames exist only while it does.
struct Rovu3DFrameTest : ::testing::Test {
  szenentest::SzenenFixture fixture;
  TRovu3DFrame wurzel;

  TRovu3DFrame* Kind(TRovu3DFrame& eltern, const std::string& datei, Vector3 p = {}) {
    TRovu3DFrame* k = eltern.KindHinzufuegen(*Link(datei, p), false);
    // EXPECT instead of ASSERT, because a function that returns a value cannot use the fatal form.
    EXPECT_EQ(k->ObjektErzeugen(), kOK);
    return k;
  }
};

TEST_F(Rovu3DFrameTest, SichtbarkeitsmaskeZeigtDieErstenKinder) {
  TRovu3DFrame* k[3] = {Kind(wurzel, "a.ls3"), Kind(wurzel, "b.ls3"), Kind(wurzel, "c.ls3")};
  wurzel.SichtbarkeitsmaskeSetzen(3);
  EXPECT_FALSE(k[0]->Ausgeblendet());
  EXPECT_FALSE(k[1]->Ausgeblendet());
  EXPECT_TRUE(k[2]->Ausgeblendet());
  wurzel.SichtbarkeitsmaskeSetzen(0);
  for (auto* f : k) EXPECT_TRUE(f->Ausgeblendet());
  // The field holds the inverse of the previous mask (3), not of the 0 just set. The XOR flips
  // bits 0 to 62 only, giving 0x7FFFFFFFFFFFFFFC with bit 63 clear.
  EXPECT_EQ(wurzel.UnsichtbarkeitAlt, 3u ^ uint64_t(INT64_MAX));
}

// Children past bit 63 have no bit of their own: they are left alone rather
// than taking a wrapped-around bit.
TEST_F(Rovu3DFrameTest, MaskenbitsAb64WerdenIgnoriert) {
  std::vector<TRovu3DFrame*> k;
  for (int i = 0; i < 66; ++i) k.push_back(Kind(wurzel, "k" + std::to_string(i) + ".ls3"));
  // Bits 1 to 62 are set and bit 63 is clear, yet child 63 is expected to be shown too. If child
  // 64 wrapped round to bit 0, it would be hidden here.
  wurzel.SichtbarkeitsmaskeSetzen(uint64_t(INT64_MAX) ^ 1u);  // child 0 hidden, all others shown
  EXPECT_TRUE(k[0]->Ausgeblendet());
  EXPECT_FALSE(k[63]->Ausgeblendet());
  EXPECT_FALSE(k[64]->Ausgeblendet());
  EXPECT_FALSE(k[65]->Ausgeblendet());
  // Hidden by hand first, so that the all-ones mask below would show it again if any bit reached
  // it.
  k[64]->AusgeblendetSetzen(true);
  wurzel.SichtbarkeitsmaskeSetzen(~uint64_t(0));
  EXPECT_TRUE(k[64]->Ausgeblendet());  // untouched
}

// A signal arm: a child with two animations takes two mask bits; the
// animations of bits that are shown play forwards, the others back.
TEST_F(Rovu3DFrameTest, MaskeSpieltAnimationenDerKinder) {
  // Records animation calls instead of playing them. The TAnimation pointers are mere handles,
  // addresses inside puffer that are never dereferenced; subtracting the start of the buffer gives
  // the index back. With four bytes, indices 0 to 3 are possible.
  struct Arm : TestObjekt {
    using TestObjekt::TestObjekt;
    TAnimation* Animation(int32_t index, int32_t&) override { return reinterpret_cast<TAnimation*>(&puffer[index]); }
    int32_t AnimationAbspielen(TAnimation* a, const std::vector<int32_t>&, float von, float, float bis,
                               float) override {
      aufrufe.push_back({int(reinterpret_cast<char*>(a) - puffer), von, bis});
      return 0;
    }
    struct Aufruf {
      int animation;
      float von, bis;
      bool operator==(const Aufruf&) const = default;
    };
    char puffer[4] = {};
    std::vector<Aufruf> aufrufe;
  };
  TRovu3DFrame* lampe = Kind(wurzel, "lampe.ls3");
  TRovu3DFrame* arm = wurzel.KindHinzufuegen(*Link("arm"), false);
  auto eigenes = std::make_unique<Arm>("arm");
  eigenes->animationen = 2;
  // The raw pointer is taken before ownership moves to the frame, and is valid only as long as the
  // frame keeps this object.
  Arm* o = eigenes.get();
  arm->ObjektSetzen(std::move(eigenes));
  arm->LadenAbschliessen();  // takes the animation count; applies the root's mask to its children
  ASSERT_EQ(arm->AnzahlAnimationen, 2);
  // Drops whatever was recorded while loading was completed, so that only the calls of the next
  // mask are compared.
  o->aufrufe.clear();
  wurzel.SichtbarkeitsmaskeSetzen(0b011);  // lamp and the arm's first animation shown
  EXPECT_FALSE(lampe->Ausgeblendet());
  EXPECT_FALSE(arm->Ausgeblendet());
  using A = Arm::Aufruf;
  // Entries are animation, von, bis, and their order counts. Bit 0 is the lamp, bits 1 and 2 are
  // the arm's animations 0 and 1. Both are first run back to -1, then animation 0, whose bit is
  // set, runs forwards to 1.
  EXPECT_EQ(o->aufrufe, (std::vector<A>{{0, 0, -1}, {1, 0, -1}, {0, 1, 1}}));
  o->aufrufe.clear();
  // Now the second: what was shown runs back, what is shown runs forwards.
  wurzel.SichtbarkeitsmaskeSetzen(0b101);
  // Bit 1 went off and bit 2 came on: animation 0 runs back, and animation 1 runs forwards without
  // being run back first.
  EXPECT_EQ(o->aufrufe, (std::vector<A>{{0, 0, -1}, {1, 1, 1}}));
}

TEST_F(Rovu3DFrameTest, MatrizenSkalierungUndKette) {
  auto l = Link("a.ls3", {10, 0, 0});
  // A scale of 0 means the axis is left unscaled, not flattened: (1, 1, 1) becomes (1 * 2 + 10, 1,
  // 1) = (12, 1, 1).
  l->sk = {2, 0, 0};
  TRovu3DFrame* a = wurzel.KindHinzufuegen(*l, false);
  const Vector3 x = platform::gfx::transformCoord({1, 1, 1}, a->WeltMatrix());
  EXPECT_FLOAT_EQ(x.x, 12);  // scaled by 2, then moved
  EXPECT_FLOAT_EQ(x.y, 1);
  EXPECT_FLOAT_EQ(x.z, 1);

  auto lb = Link("b.ls3", {0, 5, 0});
  // A quarter turn about z, which takes b's x axis to +y.
  lb->phi = {0, 0, std::numbers::pi_v<float> / 2};
  TRovu3DFrame* b = a->KindHinzufuegen(*lb, false);
  EXPECT_NEAR(b->WeltPosition().x, 10, 1e-5f);
  EXPECT_NEAR(b->WeltPosition().y, 5, 1e-5f);
  // Moving the parent carries the child along.
  a->PositionSetzen({20, 0, 0}, {}, false);
  EXPECT_NEAR(b->WeltPosition().x, 20, 1e-5f);
  const Vector3 bx = platform::gfx::transformCoord({1, 0, 0}, b->WeltMatrix());
  // b's x axis turned to +y: a's scaling in its own x leaves it alone.
  EXPECT_NEAR(bx.x, 20, 1e-4f);
  // 5 from b's own offset plus 1 for the turned unit vector; a scaling applied to y would give
  // another value.
  EXPECT_NEAR(bx.y, 6, 1e-4f);
}

TEST_F(Rovu3DFrameTest, SoundsFolgenDemZustandRendern) {
  TRovu3DFrame* f = Kind(wurzel, "a.ls3");
  auto* o = static_cast<TestObjekt*>(f->Objekt());
  f->ZustandSetzen(Bereit);
  f->ZustandSetzen(TFrameZustand::Rendern);
  // Setting the same state again must not start the sounds a second time; only the change into
  // Rendern counts.
  f->ZustandSetzen(TFrameZustand::Rendern);
  EXPECT_EQ(o->soundStarts, 1);
  EXPECT_EQ(o->soundStopps, 0);
  f->ZustandSetzen(Bereit);
  EXPECT_EQ(o->soundStopps, 1);
  f->ZustandSetzen(TFrameZustand::Rendern);
  EXPECT_EQ(o->soundStarts, 2);
  EXPECT_EQ(f->Zustand(), TFrameZustand::Rendern);
}

TEST_F(Rovu3DFrameTest, LoeschsperreUndFreigabe) {
  testsupport::MeldungsMitschnitt meldungen;
  TRovu3DFrame* a = Kind(wurzel, "a.ls3");
  Kind(*a, "a1.ls3");
  Kind(*a, "a2.ls3");
  wurzel.Parameter->Flags |= kFlagLoeschsperre;
  EXPECT_EQ(wurzel.KindLoeschen(0, false, nullptr), platform::kFail);
  EXPECT_EQ(wurzel.Kinder.size(), 1u);
  // The second argument overrides the lock that made the same call fail above.
  EXPECT_EQ(wurzel.KindLoeschen(0, true, nullptr), kOK);
  EXPECT_TRUE(wurzel.Kinder.empty());
  EXPECT_EQ(TestObjekt::entladen, 3);  // every object of the subtree unloaded
  // Forcing does not help when the index has no child: the list is empty by now.
  EXPECT_EQ(wurzel.KindLoeschen(0, true, nullptr), platform::kFail);
}

TEST_F(Rovu3DFrameTest, DauerhaftWirdVererbt) {
  TRovu3DFrame* a = Kind(wurzel, "a.ls3");
  // a1 is added before the flag is set on its parent and a2 after it, so a2 shows that a new child
  // takes the flag over.
  EXPECT_FALSE(Kind(*a, "a1.ls3")->Dauerhaft());
  a->DauerhaftSetzen(true);
  EXPECT_TRUE(Kind(*a, "a2.ls3")->Dauerhaft());
  auto l = Link("b.ls3");
  l->Flags = kFlagDauerhaft;
  EXPECT_TRUE(wurzel.KindHinzufuegen(*l, false)->Dauerhaft());  // the link's own bit stays
}

TEST_F(Rovu3DFrameTest, HelligkeitGiltNurWaehrendDesZeichnens) {
  TRovu3DLichtquelle licht;
  fixture.einstellungen.Szenenlicht = &licht;
  TRovu3DFrame* a = Kind(wurzel, "a.ls3");
  TRovu3DFrame* b = Kind(*a, "b.ls3");
  a->HelligkeitSetzen(0.3f);
  EXPECT_EQ(b->Parameter->Helligkeit, 0.3f);  // handed down the subtree
  std::vector<int> tiefen;
  // The hook runs while the object is being drawn and notes the light's depth at that moment. It
  // captures locals by reference, so nothing may be drawn after the test body ends.
  for (TRovu3DFrame* f : {a, b}) {
    static_cast<TestObjekt*>(f->Objekt())->beimZeichnen = [&] { tiefen.push_back(licht.Helligkeitstiefe); };
  }
  wurzel.Rendern(nullptr, true);
  // b lies below a and has the brightness too, yet it sees 1 and not 2: the levels do not add up
  // down the subtree.
  EXPECT_EQ(tiefen, (std::vector<int>{1, 1}));
  EXPECT_EQ(licht.Helligkeitstiefe, 0);
}

TEST_F(Rovu3DFrameTest, AnimationSetzenEndetAnUngeladenenFrames) {
  struct Zaehler : TestObjekt {
    using TestObjekt::TestObjekt;
    void AnimationSetzen(const std::vector<int32_t>&, bool, float, float, bool) override { ++gesetzt; }
    int gesetzt = 0;
  };
  auto objekt = [](TRovu3DFrame* f) {
    auto o = std::make_unique<Zaehler>("z");
    Zaehler* z = o.get();
    f->ObjektSetzen(std::move(o));
    return z;
  };
  TRovu3DFrame* a = wurzel.KindHinzufuegen(*Link("a"), false);
  TRovu3DFrame* b = a->KindHinzufuegen(*Link("b"), false);
  TRovu3DFrame* c = b->KindHinzufuegen(*Link("c"), false);
  Zaehler* za = objekt(a);
  Zaehler* zb = objekt(b);
  Zaehler* zc = objekt(c);
  a->ZustandSetzen(Bereit);
  // c's own state would let it take the animation; it stays at 0 because the descent stops at b,
  // which was never given a state here.
  c->ZustandSetzen(TFrameZustand::Rendern);  // below b, which is not loaded
  a->AnimationSetzen({1}, true, 1, 0, false);
  EXPECT_EQ(za->gesetzt, 1);
  EXPECT_EQ(zb->gesetzt, 0);
  EXPECT_EQ(zc->gesetzt, 0);
}

TEST_F(Rovu3DFrameTest, LevelOfDetailUndGruppen) {
  struct Fall {
    uint8_t lodbit;
    int32_t lod;
    bool editor, gruppeAn;
    uint8_t sichtbarkeit;
    bool hoechste;
  };
  // The LOD setting 7 is binary 111. Bit 8 is not in it, so the child gets 0; 2 is in it but is
  // not its top bit, so it is visible without being the highest level; 4 is the top bit and is
  // both. A child whose group is off gets 2 in editor mode.
  const Fall faelle[] = {
      {0, 7, false, true, 1, false}, {8, 7, false, true, 0, false}, {4, 7, false, true, 1, true},
      {2, 7, false, true, 1, false}, {4, 7, true, false, 2, true},  {4, 7, true, true, 1, true},
  };
  for (const auto& f : faelle) {
    // Settings come before the child is added, since the results are read straight after adding.
    fixture.grafik.LOD = uint8_t(f.lod);
    fixture.EditormodusSetzen(f.editor);
    fixture.GruppeSetzen("Baeume", f.gruppeAn);
    auto l = Link("a.ls3");
    l->LODbit = f.lodbit;
    l->GruppenName = "Baeume";
    TRovu3DFrame* k = wurzel.KindHinzufuegen(*l, false);
    EXPECT_EQ(k->Sichtbarkeit, f.sichtbarkeit) << int(f.lodbit) << " " << f.editor;
    EXPECT_EQ(k->HoechsteStufe, f.hoechste) << int(f.lodbit);
  }
}

TEST_F(Rovu3DFrameTest, StatusText) {
  TRovu3DFrame* a = Kind(wurzel, "Strecke\\haus.ls3", {3, 4, 0});
  a->ZustandSetzen(Bereit);
  const std::string z = a->StatusZeile({0, 0, 0});
  EXPECT_NE(z.find("haus.ls3 [Bereit]"), std::string::npos) << z;
  // The distance from the origin to (3, 4, 0) is 5; the net figure is 6 lower and may go negative
  // instead of stopping at 0.
  EXPECT_NE(z.find("Abst=5.0 m (netto -1.0 m)"), std::string::npos) << z;
  std::vector<std::string> knoten;
  wurzel.ZustandSetzen(TFrameZustand::Rendern);
  wurzel.StatusText(
      4, {},
      [&](void* e, const std::string& t) {
        // Returning the parent handle unchanged is enough here, as the test collects only the
        // texts.
        knoten.push_back(t);
        return e;
      },
      nullptr);
  // Fatal on purpose: the next line reads knoten[0], which must exist.
  ASSERT_EQ(knoten.size(), 1u);  // only the root passes the filter "Rendern"
  EXPECT_NE(knoten[0].find("Szene [Rendern]"), std::string::npos);
}

}  // namespace

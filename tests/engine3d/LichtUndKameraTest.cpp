/*
 * Checks the viewing angles and view matrix of the camera, the brightness override and frame
 * rotation of light sources, and the lines drawn for vertex normals. The camera cases are pure
 * arithmetic. The light and normal tests run on a device supplied by GfxTest, which the scene
 * fixture is handed as D3Device before anything is rendered. Light results are read back from the
 * device, as its light entries and render states, so a test sees what was really set there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../platform/gfx/GfxFixture.h"
#include "SzenenTestObjekt.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/Rovu3DLichtquelle.h"
#include "foundation/VerknuepfungsParameter.h"
#include "platform/gfx/Math.h"

namespace {

using platform::gfx::Matrix;
using platform::gfx::Vector3;
constexpr float kPi = std::numbers::pi_v<float>;

TEST(Rovu3DKamera, Blickwinkel) {
  struct Fall {
    Vector3 ziel;
    float kipp;
    float richtung, neigung;
  };
  // Blickneigung counts from straight down: 0 is down, -pi/2 level and -pi straight up.
  // Blickrichtung is the angle from x towards y. The tilted row is compared only with -pi in the
  // else branch, so its last two values are not read.
  const Fall faelle[] = {
      {{10, 0, 0}, 0, 0, -kPi / 2},        // level, along x
      {{0, 10, 0}, 0, kPi / 2, -kPi / 2},  // level, along y
      {{0, 0, -10}, 0, 0, 0},              // straight down
      {{10, 0, -10}, 0, 0, -kPi / 4},      // 45 degrees down
      {{0, 10, 0}, kPi / 2, 0, 0},         // tilted about x: the y view turns to +z
  };
  for (const auto& f : faelle) {
    TRovu3DKamera k;
    k.Setzen({0, 0, 0}, f.ziel, {0, 0, 1}, {}, nullptr);
    k.KippwinkelSetzen(f.kipp);
    k.ViewMatrixBerechnen(platform::gfx::identityMatrix());
    if (f.kipp == 0) {
      EXPECT_NEAR(k.Blickrichtung(), f.richtung, 1e-5f) << f.ziel.x << "," << f.ziel.y << "," << f.ziel.z;
      EXPECT_NEAR(k.Blickneigung(), f.neigung, 1e-5f) << f.ziel.x << "," << f.ziel.y << "," << f.ziel.z;
    } else {
      EXPECT_NEAR(k.Blickneigung(), -kPi, 1e-5f);  // looking straight up after the tilt
    }
  }
  // The eye follows the frame; the view matrix maps the target onto -z.
  TRovu3DKamera k;
  // The third argument is a point, not a direction: (1, 0, 3) lies one unit above the eye (1, 0,
  // 2), which is why Ausrichtung gives (0, 0, 1) as up below. The frame moves the eye to (101, 50,
  // 2) and the target to (111, 50, 2), 10 ahead, hence z = -10.
  k.Setzen({1, 0, 2}, {11, 0, 2}, {1, 0, 3}, {}, nullptr);
  const Matrix welt = platform::gfx::translationMatrix(100, 50, 0);
  const Matrix view = k.ViewMatrixBerechnen(welt);
  EXPECT_EQ(k.Position(), (Vector3{101, 50, 2}));
  const Vector3 ziel = platform::gfx::transformCoord({111, 50, 2}, view);
  EXPECT_NEAR(ziel.x, 0, 1e-4f);
  EXPECT_NEAR(ziel.y, 0, 1e-4f);
  EXPECT_NEAR(ziel.z, -10, 1e-4f);
  Vector3 auge, blick, oben;
  k.Ausrichtung(auge, blick, oben);
  EXPECT_EQ(blick, (Vector3{10, 0, 0}));
  EXPECT_EQ(oben, (Vector3{0, 0, 1}));
}

class LichtTest : public gfxtest::GfxTest {
 protected:
  // The base creates the device first, and the colours must be in the settings before the light is
  // rendered, since the tests expect them as the undimmed state. TearDown goes the other way round
  // and drops the scene before the base cleans up.
  void SetUp() override {
    GfxTest::SetUp();
    szene_ = std::make_unique<szenentest::SzenenFixture>();
    szene_->zentral.D3Device = device_.get();
    szene_->einstellungen.Umgebungsfarbe = 0x00202020;
    szene_->einstellungen.Nebelfarbe = 0x00804020;
    TVerknuepfungsParameter p;
    TVerknuepfungsListe l;
    ASSERT_EQ(licht_.Laden(nullptr, p, l), kOK);
    ASSERT_EQ(licht_.Render(0, {}), kOK);
  }
  void TearDown() override {
    szene_.reset();
    GfxTest::TearDown();
  }
  // Red stands for the whole diffuse colour. A failed lookup is reported, but the test goes on.
  float Diffus() {
    platform::gfx::Light l;
    EXPECT_EQ(device_->getLight(uint32_t(licht_.LichtIndex), l), platform::gfx::kOk);
    return l.diffuse.r;
  }
  uint32_t Zustand(platform::gfx::RenderState s) {
    uint32_t v = 0;
    device_->getRenderState(s, v);
    return v;
  }
  std::unique_ptr<szenentest::SzenenFixture> szene_;
  TRovu3DLichtquelle licht_;
};

// Overrides nest: only the outermost one takes effect, and only its matching reset restores the
// old values. So 0.2 inside 0.5 leaves 0.5.
TEST_F(LichtTest, VerschachtelteHelligkeitBehaeltDieErsteStufe) {
  EXPECT_NEAR(Diffus(), 0.43f, 1e-6f);
  licht_.HelligkeitSetzen(0.5f);
  licht_.HelligkeitSetzen(0.2f);
  EXPECT_NEAR(Diffus(), 0.5f, 0.01f);
  // Ambient becomes the grey of the brightness itself (0.5 gives 0x80), not a dimmed 0x202020. Fog
  // is scaled per channel: 0x80, 0x40, 0x20 halve to 0x40, 0x20, 0x10. The mask leaves the top
  // byte out of the comparison.
  EXPECT_EQ(Zustand(platform::gfx::RenderState::Ambient) & 0xFFFFFF, 0x808080u);
  EXPECT_EQ(Zustand(platform::gfx::RenderState::FogColor) & 0xFFFFFF, 0x402010u);
  licht_.HelligkeitZuruecksetzen();
  EXPECT_NEAR(Diffus(), 0.5f, 0.01f);  // the inner reset changes nothing
  licht_.HelligkeitZuruecksetzen();
  EXPECT_NEAR(Diffus(), 0.43f, 1e-6f);
  EXPECT_EQ(Zustand(platform::gfx::RenderState::Ambient), 0x00202020u);
  EXPECT_EQ(Zustand(platform::gfx::RenderState::FogColor), 0x00804020u);
  // An unmatched reset does not stop the next override from darkening.
  licht_.HelligkeitZuruecksetzen();
  // Values outside 0 to 1 end at the limits: -1 gives 0, and 1.7 further down gives 1.
  licht_.HelligkeitSetzen(-1);
  EXPECT_NEAR(Diffus(), 0.0f, 1e-6f);
  licht_.HelligkeitZuruecksetzen();
  licht_.HelligkeitSetzen(1.7f);
  EXPECT_NEAR(Diffus(), 1.0f, 1e-6f);
}

TEST_F(LichtTest, LichtImFrameFolgtDessenWinkeln) {
  TRovu3DFrame wurzel;
  TVerknuepfungsParameter p;
  p.phi = {0, 0, kPi / 2};  // turning about z leaves a straight-down light as it is
  p.phi.x = kPi / 2;        // about x: (0, 0, -1) turns to (0, 1, 0)
  TRovu3DFrame* f = wurzel.KindHinzufuegen(p, false);
  auto eigenes = std::make_unique<TRovu3DLichtquelle>();
  // The plain pointer is taken before ObjektSetzen receives the ownership; eigenes is empty after
  // the move.
  TRovu3DLichtquelle* licht = eigenes.get();
  TVerknuepfungsListe l;
  licht->Laden(nullptr, p, l);
  ASSERT_EQ(f->ObjektSetzen(std::move(eigenes)), kOK);
  EXPECT_NE(licht->LichtIndex, licht_.LichtIndex);
  f->Rendern(nullptr, false);
  platform::gfx::Light gesetzt;
  ASSERT_EQ(device_->getLight(uint32_t(licht->LichtIndex), gesetzt), platform::gfx::kOk);
  EXPECT_NEAR(gesetzt.direction.x, 0, 1e-5f);
  // This also pins the order of the rotations: with x applied before z, the light would end up
  // along the x axis instead.
  EXPECT_NEAR(gesetzt.direction.y, 1, 1e-5f);
  EXPECT_NEAR(gesetzt.direction.z, 0, 1e-5f);
  EXPECT_EQ(licht->Einschalten(true), kOK);
}

}  // namespace

namespace {

class NormalenTest : public gfxtest::GfxTest {};

TEST_F(NormalenTest, JederVertexEineLinie) {
  TRovu3DVertexArray v(100);
  for (size_t i = 0; i < v.size(); ++i) {
    v[i].Position = {float(i), 0, 0};
    v[i].Normale = {0, 0, 2};
  }
  const TRovu3DVertexArray l = TRovu3DObjekt::NormalenLinien(v);
  // Two vertices per normal: 2i is the vertex itself, 2i + 1 the tip of its line.
  ASSERT_EQ(l.size(), 200u);
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_EQ(l[2 * i].Position, v[i].Position);
    EXPECT_FLOAT_EQ(platform::gfx::length(l[2 * i + 1].Position - l[2 * i].Position), 0.8f);
  }
  // Drawn white through the device: a normal pointing at the viewer's left
  // half of the screen lights the pixels it crosses.
  szenentest::SzenenFixture szene;
  szene.zentral.D3Device = device_.get();
  // Lighting is switched on beforehand, so the line has to come out white in spite of it.
  device_->setRenderState(platform::gfx::RenderState::Lighting, 1);
  TRovu3DVertexArray eine(1);
  eine[0].Position = {-1, 0, 0.5f};
  eine[0].Normale = {5, 0, 0};  // a line across the middle row in clip space
  device_->clear(platform::gfx::ClearFlag::Target, platform::gfx::argb(255, 0, 0, 0), 1.0f, 0);
  ASSERT_EQ(device_->beginScene(), platform::gfx::kOk);
  EXPECT_EQ(TRovu3DObjekt::NormalenZeichnen(&eine), kOK);
  ASSERT_EQ(device_->endScene(), platform::gfx::kOk);
  EXPECT_RGB_NEAR(pixel(8, 16), 255, 255, 255, 2);
  // A null array is accepted and reported as success, even outside a scene.
  EXPECT_EQ(TRovu3DObjekt::NormalenZeichnen(nullptr), kOK);
}

}  // namespace

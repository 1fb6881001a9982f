// A small scene of frames drawn offscreen through the real device: the walk
// fills the sort tree, the tree draws far to near, and the nearer object
// covers the farther one.
#include <gtest/gtest.h>

#include <numbers>

#include "../platform/gfx/GfxFixture.h"
#include "SzenenTestObjekt.h"
#include "engine3d/ObjektListe.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/SzenenZugriff.h"
#include "platform/gfx/Math.h"

namespace {

using namespace platform::gfx;

// A square of one colour facing -x, `h` metres from its centre to each side.
class QuadObjekt : public szenentest::TestObjekt {
 public:
  QuadObjekt(Color farbe, float h) : TestObjekt("quad"), farbe_(farbe), h_(h) {}
  THResult Render(uint32_t, const Matrix&) override {
    struct V {
      float x, y, z;
      Color c;
    };
    const V quad[4] = {{0, -h_, -h_, farbe_}, {0, h_, -h_, farbe_}, {0, -h_, h_, farbe_}, {0, h_, h_, farbe_}};
    Device* d = SzenenDevice();
    d->setFVF(Fvf::PosDiffuse);
    return d->drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(V));
  }

 private:
  Color farbe_;
  float h_;
};

class SzeneZeichnenTest : public gfxtest::GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    fixture_ = std::make_unique<szenentest::SzenenFixture>();
    fixture_->zentral.D3Device = device_.get();

    ObjektKlasseRegistrieren(TObjektKlasse::X, [](const TVerknuepfungsParameter& p) {
      const bool rot = p.Datei.Dateiname == "rot.x";
      return std::make_unique<QuadObjekt>(rot ? argb(255, 255, 0, 0) : argb(255, 0, 255, 0), rot ? 2.0f : 6.0f);
    });
  }
  void TearDown() override {
    fixture_.reset();
    GfxTest::TearDown();
  }
  std::unique_ptr<szenentest::SzenenFixture> fixture_;
};

TEST_F(SzeneZeichnenTest, NaeheresObjektVerdecktDasFernere) {
  for (bool tiefenpuffer : {false, true}) {
    TRovu3DFrame wurzel;
    wurzel.ZustandSetzen(TFrameZustand::Rendern);
    // The near frame comes first in the tree: without sorting the far one
    // would be drawn over it.
    wurzel.KindHinzufuegen(*szenentest::Link("rot.x", {10, 0, 0}, 5), false);
    wurzel.KindHinzufuegen(*szenentest::Link("gruen.x", {20, 0, 0}, 5), false);
    TObjektListe liste;
    liste.SzeneSetzen(&wurzel, nullptr);
    TRovu3DKamera kamera;
    kamera.Setzen({0, 0, 0}, {10, 0, 0}, {0, 0, 1}, {}, &wurzel);
    TBaumSortiertVk& baum = fixture_->Baum();
    baum.ZeichnenSetzen([](TRovu3DFrame* f) { f->Rendern(nullptr, false); });

    for (int bild = 0; bild < 3; ++bild) {  // load, then draw
      baum.Leeren();
      float naechster = 0;
      liste.Aktualisieren(kamera, naechster, std::numbers::pi_v<float> / 4);
      device_->setTransform(TransformType::View, kamera.ViewMatrixBerechnen(wurzel.WeltMatrix()));
      device_->setTransform(TransformType::Projection,
                            perspectiveFovRH(std::numbers::pi_v<float> / 4, 1.0f, 1.0f, 100.0f));
      device_->setRenderState(RenderState::ZEnable, tiefenpuffer ? 1 : 0);
      ASSERT_EQ(device_->beginScene(), kOk);
      device_->clear(ClearFlag::Target | ClearFlag::ZBuffer, argb(255, 0, 0, 255), 1.0f, 0);
      baum.Zeichnen();
      ASSERT_EQ(device_->endScene(), kOk);
    }
    EXPECT_EQ(baum.AnzahlFern, 2);
    const auto pixels = readBack();
    auto px = [&](uint32_t x, uint32_t y) { return pixels[y * kSize + x]; };
    SCOPED_TRACE(tiefenpuffer ? "with depth buffer" : "without depth buffer");
    EXPECT_RGB_NEAR(px(16, 16), 255, 0, 0, 2);  // centre: the near square
    EXPECT_RGB_NEAR(px(16, 6), 0, 255, 0, 2);   // beside it: the far, larger square
    EXPECT_RGB_NEAR(px(0, 0), 0, 0, 255, 2);    // corner: nothing
  }
}

}  // namespace

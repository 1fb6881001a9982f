// A landscape object drawn offscreen through the real device: subsets in
// their material colours, switched-off lights, windows by daylight, subset
// animations, and the widening of distant subsets.
#include <gtest/gtest.h>

#include <algorithm>

#include "LandschaftTestFixture.h"
#include "ModellTestSzene.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuRenderVoreinstellungen.h"

using namespace modelltest;
using landschafttest::Ls3Text;

namespace {

// A 2 m square in the plane x = 0 facing the camera on -x, from y0 to y1.
std::string Quadrat(const char* farbe, float y0, float y1, const std::string& extra = "") {
  auto v = [](float y, float z) {
    return "<Vertex><p Y=\"" + std::to_string(y) + "\" Z=\"" + std::to_string(z) + "\"/><n X=\"-1\"/></Vertex>";
  };
  return std::string("<SubSet C=\"") + farbe + "\" " + extra + ">" + v(y0, -1) + v(y1, -1) + v(y1, 1) + v(y0, 1) +
         "<Face i=\"0;1;2\"/><Face i=\"0;2;3\"/></SubSet>";
}

constexpr const char* kRot = "0FF0000FF";
constexpr const char* kGruen = "0FF00FF00";

class Ls3ZeichnenTest : public ZeichenTest {
 protected:
  void Laden(const std::string& inhalt) {
    szene->ordner.write("daten/z.ls3", Ls3Text("A.1", inhalt));
    TVerknuepfungsListe links;
    ASSERT_EQ(objekt.Ls3Lesen(Datenverzeichnis, "z.ls3", &links), kOK);
    objekt.AnimationenInitialisieren();
  }
  void TearDown() override {
    objekt.RessourcenFreigeben(nullptr);
    ZeichenTest::TearDown();
  }
  Color Pixel(const std::vector<Color>& bild, uint32_t x, uint32_t y) { return bild[y * kSize + x]; }

  TRovu3DRovuLS3Datei objekt;
};

// +y lies to the left of the camera on -x looking along +x.
constexpr uint32_t kLinks = 11, kRechts = 20, kMitte = 16;

TEST_F(Ls3ZeichnenTest, SubsetsInTheirColoursAndLightsByTheMask) {
  Laden(Quadrat(kRot, 0.2f, 2, "ls3Typ=\"22\"") + Quadrat(kGruen, -2, -0.2f));
  // The light asks for a depth-only second pass; left out, it must not leave
  // depth writes off for the rest of the scene.
  objekt.Subset(0)->DoppeltRendern = true;
  auto bild = Zeichnen(objekt, identityMatrix());
  uint32_t zSchreiben = 0;
  device_->getRenderState(RenderState::ZWriteEnable, zSchreiben);
  EXPECT_EQ(zSchreiben, 1u);
  // The switched-off light (bit 1 of the mask clear) is left out, the subset
  // after it is still drawn.
  EXPECT_RGB_NEAR(Pixel(bild, kLinks, kMitte), 0, 0, 0, 3);
  EXPECT_RGB_NEAR(Pixel(bild, kRechts, kMitte), 0, 255, 0, 3);

  objekt.AnimationSetzen({}, false, 2, 0, false);
  bild = Zeichnen(objekt, identityMatrix());
  EXPECT_RGB_NEAR(Pixel(bild, kLinks, kMitte), 255, 0, 0, 3);
  EXPECT_RGB_NEAR(Pixel(bild, kRechts, kMitte), 0, 255, 0, 3);

  // A rebuilt subset is drawn as it is now, not from the buffers of before.
  TRovu3DVertexArray weg = objekt.Subset(1)->Vertices;
  for (auto& v : weg) v.Position.y -= 100;
  ASSERT_EQ(objekt.MeshAufbauen(weg, TRovu3DIndexArray(objekt.Subset(1)->Indizes), 1), kOK);
  bild = Zeichnen(objekt, identityMatrix());
  EXPECT_RGB_NEAR(Pixel(bild, kRechts, kMitte), 0, 0, 0, 3);
}

TEST_F(Ls3ZeichnenTest, WindowsFollowTheDaylight) {
  Laden(Quadrat(kRot, -1, 1));
  TRovu3DMesh& m = *objekt.Subset(0);
  struct Fall {
    uint8_t preset;
    float nacht, hell;
    bool gezeichnet;
    Color faktor;  // the texture factor left behind by a dimming window
  };
  for (const Fall& f : {Fall{9, 0, 0.25f, true, 0x80000000u}, Fall{9, 0, 0.6f, false, 0},
                        Fall{10, 0.5f, 0.6f, false, 0}, Fall{10, 0.5f, 0.4f, true, 0},
                        Fall{10, 0, 0.9f, true, 0}}) {
    SCOPED_TRACE(testing::Message() << int(f.preset) << " at " << f.hell);
    m.RenderFlags = szene->zentral.RenderFlagsVoreinstellung(f.preset)->Flags;
    m.Nachtumschaltung = f.nacht;
    szene->einstellungen.ZeitLicht.Helligkeit = f.hell;
    const auto bild = Zeichnen(objekt, identityMatrix());
    EXPECT_EQ((Pixel(bild, kMitte, kMitte) & 0xFFFFFF) != 0, f.gezeichnet);
    if (f.preset == 9 && f.gezeichnet) {
      uint32_t faktor = 0;
      device_->getRenderState(RenderState::TextureFactor, faktor);
      EXPECT_EQ(faktor, f.faktor);
    }
  }
}

TEST_F(Ls3ZeichnenTest, SubsetAnimationMovesOnlyItsSubset) {
  Laden(Quadrat(kRot, 0.2f, 2) + Quadrat(kGruen, -2, -0.2f) + R"(
<Animation AniBeschreibung="weg"><AniNrs AniNr="1"/></Animation>
<MeshAnimation AniIndex="1" AniNr="1" AniGeschw="1"><AniPunkt AniZeit="0"/><AniPunkt AniZeit="1"><p Y="-100"/></AniPunkt></MeshAnimation>)");
  TAnimation weg{"weg"};
  objekt.AnimationAbspielen(&weg, {}, 1, 1, 0, 1);
  const auto bild = Zeichnen(objekt, identityMatrix());
  EXPECT_RGB_NEAR(Pixel(bild, kLinks, kMitte), 255, 0, 0, 3);
  EXPECT_RGB_NEAR(Pixel(bild, kRechts, kMitte), 0, 0, 0, 3);
  Matrix welt;
  device_->getTransform(TransformType::World, welt);
  EXPECT_EQ(welt, identityMatrix()) << "the object's placement is restored";
}

TEST(Ls3ZZoom, WideningGrowsTo750MetresAndShrinksAgain) {
  struct Fall {
    float abstand, s;
  };
  for (const Fall& f : {Fall{100, 1}, Fall{750, 7.5f}, Fall{1000, 5}, Fall{1600, 1}}) {
    SCOPED_TRACE(f.abstand);
    EXPECT_FLOAT_EQ(ZZoomSkalierung(0.2f, 1, f.abstand), f.s);
  }
}

TEST_F(Ls3ZeichnenTest, DistantSubsetIsWidened) {
  // A 1 m square 700 m away: far below a pixel as it is, visible when widened.
  Laden(Quadrat(kRot, -0.5f, 0.5f, "zZoom=\"10\""));
  TRovu3DMesh& m = *objekt.Subset(0);
  for (auto& v : m.Vertices) v.Position.z *= 0.5f;
  ASSERT_EQ(objekt.MeshAufbauen(TRovu3DVertexArray(m.Vertices), TRovu3DIndexArray(m.Indizes), 0), kOK);
  TRovu3DKamera kamera;
  kamera.Setzen({-700, 0, 0}, {0, 0, 0}, {-700, 0, 1}, {}, nullptr);
  szene->zentral.Kamera = &kamera;
  device_->setTransform(TransformType::World, identityMatrix());
  auto zeichnen = [&] {
    device_->setTransform(TransformType::View, kamera.ViewMatrixBerechnen(identityMatrix()));
    device_->setTransform(TransformType::Projection,
                          perspectiveFovRH(std::numbers::pi_v<float> / 4, 1.0f, 1.0f, 2000.0f));
    device_->setRenderState(RenderState::Lighting, 1);
    device_->setRenderState(RenderState::Ambient, argb(255, 255, 255, 255));
    device_->beginScene();
    device_->clear(ClearFlag::Target | ClearFlag::ZBuffer, argb(255, 0, 0, 0), 1.0f, 0);
    objekt.Render(0, identityMatrix());
    device_->endScene();
    return readBack();
  };
  // 10 x 1 x 700 / 20 = 350: the square becomes 350 m wide and tall.
  auto bild = zeichnen();
  EXPECT_RGB_NEAR(Pixel(bild, kMitte, kMitte), 255, 0, 0, 3);
  m.zZoom = 0;
  bild = zeichnen();
  EXPECT_RGB_NEAR(Pixel(bild, kMitte - 1, kMitte - 1), 0, 0, 0, 3);
  szene->zentral.Kamera = nullptr;
}

}  // namespace

namespace {

// The editor's highlighted triangle: one triangle of a subset in purple,
// filled or as wireframe after the display options' switch.
TEST_F(Ls3ZeichnenTest, OneTriangleIsHighlightedFilledOrAsWireframe) {
  Laden(Quadrat(kGruen, -2, 2));
  ZentralObjekt->Einstellungen->Ls3TypAn.fill(true);
  ZentralObjekt->Einstellungen->GFTypAn.fill(true);
  auto dreieck = [&] {
    device_->setTransform(TransformType::World, identityMatrix());
    device_->setTransform(TransformType::View, lookAtRH({-10, 0, 0}, {0, 0, 0}, {0, 0, 1}));
    device_->setTransform(TransformType::Projection, perspectiveFovRH(std::numbers::pi_v<float> / 4, 1, 1, 100));
    device_->setRenderState(RenderState::Lighting, 1);
    device_->setRenderState(RenderState::Ambient, argb(255, 255, 255, 255));
    EXPECT_EQ(device_->beginScene(), kOk);
    device_->clear(ClearFlag::Target | ClearFlag::ZBuffer, argb(255, 0, 0, 0), 1.0f, 0);
    EXPECT_EQ(objekt.DreieckZeichnen(0, 0), 0);
    EXPECT_EQ(device_->endScene(), kOk);
    return readBack();
  };
  // Triangle 0 holds the corners y = -2 and 2 at the bottom and y = 2 at the
  // top: the lower left half of the square seen from -x.
  auto bild = dreieck();
  EXPECT_RGB_NEAR(Pixel(bild, 11, 18), 0x80, 0, 0x80, 4);
  EXPECT_RGB_NEAR(Pixel(bild, 21, 13), 0, 0, 0, 3);
  ZentralObjekt->Einstellungen->Drahtgitter = true;
  bild = dreieck();
  EXPECT_RGB_NEAR(Pixel(bild, 11, 18), 0, 0, 0, 3);
  EXPECT_GT(std::count_if(bild.begin(), bild.end(), [](Color c) { return (c & 0xFF) > 0x60; }), 8);  // its edges
  EXPECT_EQ(objekt.DreieckZeichnen(0, 5), 0);  // no such triangle: nothing drawn, no fault
}

}  // namespace

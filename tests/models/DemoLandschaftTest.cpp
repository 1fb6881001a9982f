// The demo route's landscape drawn offscreen: from above the platform track
// of Nordheim the picture shows the ground, the track bed and the platform
// in their colours.
#include <gtest/gtest.h>

#include <chrono>
#include <numbers>

#include "../platform/gfx/GfxFixture.h"
#include "MeldungsMitschnitt.h"
#include "engine3d/ObjektListe.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/VerknuepfungsParameter.h"
#include "models/RovuModellArten.h"
#include "platform/gfx/Math.h"
#include "platform/thread/MainThreadQueue.h"

namespace {

using namespace platform::gfx;

class DemoLandschaft : public gfxtest::GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    platform::MainThreadQueue::instance().setMainThread();
    zentral_.Einstellungen = &einstellungen_;
    zentral_.D3Device = device_.get();
    grafik_.LOD = 7;
    grafik_.LODSichtweitenFaktor = 1.0f;
    grafik_.SetzeHorizont(1700);
    grafik_.LadeThread = true;
    ZentralObjekt = &zentral_;
    SimEinstellungen = &grafik_;
    altDaten_ = Datenverzeichnis;
    Datenverzeichnis = std::string(ROVU_DEMO) + "/";
    ModellArtenRegistrieren();
  }
  void TearDown() override {
    liste_.LadeThreadAbwarten();
    wurzel_.KinderUndObjektFreigeben(liste_.AktuellerEintrag.Listen.get());
    liste_.AllesFreigeben();
    ModellArtenAbmelden();
    Datenverzeichnis = altDaten_;
    ZentralObjekt = nullptr;
    SimEinstellungen = nullptr;
    GfxTest::TearDown();
  }
  std::vector<Color> Bild() {
    TBaumSortiertVk& baum = *zentral_.SortierBaum;
    baum.Leeren();
    float naechster = 0;
    liste_.Aktualisieren(kamera_, naechster, std::numbers::pi_v<float> / 4);
    device_->setTransform(TransformType::View, kamera_.ViewMatrixBerechnen(wurzel_.WeltMatrix()));
    device_->setTransform(TransformType::Projection, perspectiveFovRH(std::numbers::pi_v<float> / 4, 1, 1, 100));
    device_->setRenderState(RenderState::Lighting, 1);
    device_->setRenderState(RenderState::Ambient, argb(255, 255, 255, 255));
    EXPECT_EQ(device_->beginScene(), kOk);
    device_->clear(ClearFlag::Target | ClearFlag::ZBuffer, argb(255, 0, 0, 0), 1.0f, 0);
    baum.Zeichnen();
    EXPECT_EQ(device_->endScene(), kOk);
    return readBack();
  }

  std::string altDaten_;
  testsupport::MeldungsMitschnitt meldungen_;
  TZentralObjekt zentral_;
  TRovuD3DEinstellungen einstellungen_{false};
  TSimEinstellungen grafik_;
  TRovu3DFrame wurzel_;
  TObjektListe liste_;
  TRovu3DKamera kamera_;
};

TEST_F(DemoLandschaft, GroundTrackBedAndPlatformInTheirColours) {
  wurzel_.ZustandSetzen(TFrameZustand::Rendern);
  TVerknuepfungsParameter link;
  link.Datei.Dateiname = "Strecken\\Demo\\Nordheim.ls3";
  link.BoundingR = 2500;
  TRovu3DFrame* frame = wurzel_.KindHinzufuegen(link, false);
  liste_.SzeneSetzen(&wurzel_, nullptr);
  zentral_.SortierBaum->ZeichnenSetzen([](TRovu3DFrame* f) { f->Rendern(nullptr, false); });
  // 20 m above the middle of the platform track, looking down, north up.
  const Vector3 auge{215, 0, 140};
  kamera_.Setzen(auge, {215, 0, 120}, auge + Vector3{0, 1, 0}, {}, &wurzel_);
  for (int i = 0; i < 2000 && frame->Zustand() != TFrameZustand::Rendern; ++i) {
    Bild();
    platform::MainThreadQueue::instance().waitAndDrain(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(frame->Zustand(), TFrameZustand::Rendern);
  const std::vector<Color> bild = Bild();
  const auto px = [&](uint32_t x, uint32_t y) { return bild[y * kSize + x]; };
  EXPECT_RGB_NEAR(px(16, 2), 0x46, 0x7A, 0x3C, 8);   // ground north of the track
  EXPECT_RGB_NEAR(px(16, 16), 0x84, 0x7A, 0x6E, 8);  // track bed between the rails
  EXPECT_RGB_NEAR(px(16, 22), 0xB4, 0xB0, 0xA8, 8);  // the platform south of it
  for (const auto& m : meldungen_.Eintraege()) EXPECT_GT(m.schwere, 2) << m.text;
}

}  // namespace

// The demo route's landscape drawn offscreen: from above the platform track
// of Nordheim the picture shows the ground, the track bed and the platform
// in their colours.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <numbers>

#include "Globale.h"
#include "../platform/gfx/GfxFixture.h"
#include "Artefakt.h"
#include "DemoKopie.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "engine3d/ObjektListe.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/VerknuepfungsParameter.h"
#include "models/RovuLandschaftBearbeitung.h"
#include "models/RovuModellArten.h"
#include "platform/gfx/Math.h"
#include "platform/thread/MainThreadQueue.h"

namespace {

using namespace platform::gfx;

// Loads a route landscape through the engine's object list and checks single pixels of the picture
// read back from the test device. The fixture ties the central object, the graphics settings and
// the data folder together. A test hangs a landscape file below `wurzel_`, hands that root to
// `liste_`, and then calls Bild() in turn with the main thread's queue until the new frame reports
// the state Rendern. Only then are colours compared, since loading runs beside the drawing.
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
    ModellArtenRegistrieren();
  }
  // The order matters: the loading thread must have ended before the frames it may be working on
  // are freed, and the model kinds are deregistered only once the objects are gone. The device
  // belongs to the base class, so its TearDown comes last.
  void TearDown() override {
    liste_.LadeThreadAbwarten();
    wurzel_.KinderUndObjektFreigeben(liste_.AktuellerEintrag.Listen.get());
    liste_.AllesFreigeben();
    ModellArtenAbmelden();
    GfxTest::TearDown();
  }
  // Draws one picture from the camera's present place. The sort tree is emptied first so that
  // nothing from the previous picture is drawn again. The waiting loops call this for its update
  // of the list as well, and ignore the pixels.
  std::vector<Color> Bild() {
    TBaumSortiertVk& baum = *zentral_.SortierBaum;
    baum.Leeren();
    float naechster = 0;
    liste_.Aktualisieren(kamera_, naechster, std::numbers::pi_v<float> / 4);
    device_->setTransform(TransformType::View, kamera_.ViewMatrixBerechnen(wurzel_.WeltMatrix()));
    // 45 degrees of view from 20 m up show 20 * tan(22.5°), about 8.3 m, to each side of the
    // middle.
    device_->setTransform(TransformType::Projection, perspectiveFovRH(std::numbers::pi_v<float> / 4, 1, 1, 100));
    device_->setRenderState(RenderState::Lighting, 1);
    device_->setRenderState(RenderState::Ambient, argb(255, 255, 255, 255));
    EXPECT_EQ(device_->beginScene(), kOk);
    device_->clear(ClearFlag::Target | ClearFlag::ZBuffer, argb(255, 0, 0, 0), 1.0f, 0);
    baum.Zeichnen();
    EXPECT_EQ(device_->endScene(), kOk);
    return readBack();
  }

  testsupport::MeldungsMitschnitt meldungen_;
  TZentralObjekt zentral_;
  TRovuD3DEinstellungen einstellungen_{false};
  TSimEinstellungen grafik_;
  // Declared after `zentral_`, whose address it takes, and before the root, list and camera, which
  // are therefore built while the global is set and destroyed before it changes back.
  testsupport::GlobalSetzen<TZentralObjekt*> zentralSetzen_{ZentralObjekt, &zentral_};
  testsupport::GeberSetzen<TSzenenGrafikGeber> grafikGeben_{SzenenGrafikGeben, [this] { return SzenenGrafikAus(grafik_); }};
  testsupport::Datenordner datenordner_{ROVU_DEMO};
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
  // The third argument is a point, not a direction: the eye moved 1 m along +y. Looking straight
  // down, a point above the eye would give no upward direction.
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
  // Smaller numbers are graver here: a recorded message of level 2 or below fails the test.
  for (const auto& m : meldungen_.Eintraege()) EXPECT_GT(m.schwere, 2) << m.text;
}

// A house moved in the landscape editor and saved stands at its new place
// when the route's landscape is loaded for a run, and its old place is free.
TEST_F(DemoLandschaft, AHouseMovedInTheEditorStandsThereInTheRun) {
  landschafttest::DemoKopie daten;  // the fixture gives the old data folder back
  const std::string suedtal = "Strecken\\Demo\\Suedtal.ls3";
  Vector3 alt, neu;
  {
    TLandschaftBearbeitung editor;
    ASSERT_TRUE(editor.Oeffnen(suedtal));
    TRovu3DRovuLS3Datei& o = *editor.Objekt();
    int32_t haus = -1, dach = -1;
    for (int32_t s = 0; s < o.SubsetAnzahl(); ++s) {
      if (o.MaterialInfo(s)->GruppenName == "Gebäude") haus = s;
      if (o.MaterialInfo(s)->GruppenName == "Dächer") dach = s;
    }
    ASSERT_GE(dach, 0);
    // The middle of the roof's first triangle surely lies on the roof, which the middle of the
    // whole house need not. It is taken before the move, so it marks the old place.
    const TRovu3DMesh& m = *o.Subset(dach);
    alt = (m.Vertices[m.Indizes[0]].Position + m.Vertices[m.Indizes[1]].Position + m.Vertices[m.Indizes[2]].Position) *
          (1.0f / 3);
    o.SubsetVerschieben({30, -10, 0}, haus);
    o.SubsetVerschieben({30, -10, 0}, dach);
    neu = alt + Vector3{30, -10, 0};
    ASSERT_TRUE(editor.Speichern());
  }
  wurzel_.ZustandSetzen(TFrameZustand::Rendern);
  TVerknuepfungsParameter link;
  link.Datei.Dateiname = suedtal;
  link.BoundingR = 2500;
  TRovu3DFrame* frame = wurzel_.KindHinzufuegen(link, false);
  liste_.SzeneSetzen(&wurzel_, nullptr);
  zentral_.SortierBaum->ZeichnenSetzen([](TRovu3DFrame* f) { f->Rendern(nullptr, false); });
  // Puts the given point in the middle of the picture, at pixel (16, 16). Old and new place lie
  // about 31.6 m apart, so neither point is in the other's picture.
  auto vonOben = [&](const Vector3& punkt) {
    const Vector3 auge = punkt + Vector3{0, 0, 20};
    kamera_.Setzen(auge, punkt, auge + Vector3{0, 1, 0}, {}, &wurzel_);
  };
  vonOben(neu);
  for (int i = 0; i < 2000 && frame->Zustand() != TFrameZustand::Rendern; ++i) {
    Bild();
    platform::MainThreadQueue::instance().waitAndDrain(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(frame->Zustand(), TFrameZustand::Rendern);
  std::vector<Color> bild = Bild();
  QImage png{int(kSize), int(kSize), QImage::Format_RGB32};
  for (uint32_t y = 0; y < kSize; ++y)
    for (uint32_t x = 0; x < kSize; ++x) png.setPixel(int(x), int(y), bild[y * kSize + x] | 0xFF000000u);
  png.scaled(256, 256).save(QString::fromStdString(testsupport::Artefakt("landschaftseditor_haus_im_lauf.png").string()));
  EXPECT_RGB_NEAR(bild[16 * kSize + 16], 0x6E, 0x30, 0x30, 8);  // the roof at its new place
  vonOben(alt);
  bild = Bild();
  const Color frei = bild[16 * kSize + 16];
  // Red and green differences are added. The roof check allows 8 per channel, 16 for both, so a
  // roof pixel stays below 24; ground of 46 7A 3C would give 40 + 74 = 114.
  EXPECT_GT(std::abs(int((frei >> 16) & 0xFF) - 0x6E) + std::abs(int((frei >> 8) & 0xFF) - 0x30), 24)
      << std::hex << frei;
}

}  // namespace

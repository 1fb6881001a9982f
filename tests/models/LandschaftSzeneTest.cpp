// A landscape file of our own through the whole scene path: a frame of the
// scene graph, the loader thread, the walk of the object list, drawing from
// the sort tree through the offscreen device, its scenery sound in the sound
// manager, and a save that gives back the file byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <numbers>

#include "Globale.h"
#include "../sound/SoundTestVerwaltung.h"
#include "../platform/gfx/GfxFixture.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "engine3d/ObjektListe.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/VerknuepfungsParameter.h"
#include "sound/RovuAllgSound.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "models/RovuModellArten.h"
#include "platform/gfx/Math.h"
#include "platform/thread/MainThreadQueue.h"

namespace {

using namespace platform::gfx;
namespace fs = std::filesystem;

// The recording manager, also noting whether every call came on the main thread.
struct HauptthreadVerwaltung : testsupport::AufzeichnendeVerwaltung {
  int32_t SoundErzeugen(TSounddaten daten) override {
    Pruefen();
    return AufzeichnendeVerwaltung::SoundErzeugen(daten);
  }
  bool Abspielen(int32_t index) override {
    Pruefen();
    return AufzeichnendeVerwaltung::Abspielen(index);
  }
  void Pruefen() { aufHauptthread = aufHauptthread && platform::MainThreadQueue::instance().isMainThread(); }
  bool aufHauptthread = true;
};

class LandschaftSzeneTest : public gfxtest::GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    platform::MainThreadQueue::instance().setMainThread();
    auto verwaltung = std::make_unique<HauptthreadVerwaltung>();
    sound_ = verwaltung.get();
    zentral_.SoundVerwaltungSetzen(std::move(verwaltung));
    zentral_.Einstellungen = &einstellungen_;
    zentral_.D3Device = device_.get();
    grafik_.LOD = 7;
    grafik_.LODSichtweitenFaktor = 1.0f;
    grafik_.SetzeHorizont(1700);
    grafik_.LadeThread = true;
    ModellArtenRegistrieren();
    fs::create_directories(daten_.path() / "Szene");
    for (const char* datei : {"haus.ls3", "haus.lsb", "blau.bmp"})
      fs::copy_file(fs::path(ROVU_FIXTURES) / "models/szene" / datei, daten_.path() / "Szene" / datei);
  }
  void TearDown() override {
    // The frames go with the lists of the scene part that loaded them.
    liste_.LadeThreadAbwarten();
    wurzel_.KinderUndObjektFreigeben(liste_.AktuellerEintrag.Listen.get());
    liste_.AllesFreigeben();
    ModellArtenAbmelden();
    GfxTest::TearDown();
  }

  // One frame of the run: the walk (loading in the background), then the
  // sort tree draws what is ready, lit by a white ambient light.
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

  testsupport::TempDir daten_;
  testsupport::Datenordner datenordner_{daten_.path()};
  testsupport::MeldungsMitschnitt meldungen_;
  TZentralObjekt zentral_;
  TRovuD3DEinstellungen einstellungen_{false};
  TSimEinstellungen grafik_;
  testsupport::GlobalSetzen<TZentralObjekt*> zentralSetzen_{ZentralObjekt, &zentral_};
  testsupport::GeberSetzen<TSzenenGrafikGeber> grafikGeben_{SzenenGrafikGeben, [this] { return SzenenGrafikAus(grafik_); }};
  HauptthreadVerwaltung* sound_ = nullptr;
  TRovu3DFrame wurzel_;
  TObjektListe liste_;
  TRovu3DKamera kamera_;
};

TEST_F(LandschaftSzeneTest, LoadedInTheBackgroundDrawnHeardAndSavedUnchanged) {
  const std::string original = testsupport::readFile(daten_.path() / "Szene/haus.ls3");
  const std::string originalLsb = testsupport::readFile(daten_.path() / "Szene/haus.lsb");
  ASSERT_FALSE(original.empty());

  wurzel_.ZustandSetzen(TFrameZustand::Rendern);
  TVerknuepfungsParameter link;
  link.Datei.Dateiname = "Szene\\haus.ls3";
  link.p = {10, 0, 0};
  link.BoundingR = 5;
  TRovu3DFrame* frame = wurzel_.KindHinzufuegen(link, false);
  liste_.SzeneSetzen(&wurzel_, nullptr);
  zentral_.SortierBaum->ZeichnenSetzen([](TRovu3DFrame* f) { f->Rendern(nullptr, false); });
  // The camera at the origin looks along +x at the house 10 m away.
  kamera_.Setzen({0, 0, 0}, {10, 0, 0}, {0, 0, 1}, {}, &wurzel_);

  std::vector<Color> bild;
  bool threadGesehen = false;
  for (int i = 0; i < 2000 && frame->Zustand() != TFrameZustand::Rendern; ++i) {
    bild = Bild();
    threadGesehen = threadGesehen || liste_.LadeThreadAktiv();
    platform::MainThreadQueue::instance().waitAndDrain(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(frame->Zustand(), TFrameZustand::Rendern);
  EXPECT_TRUE(threadGesehen) << "the file is read by the loader thread";
  bild = Bild();

  // +y lies to the left: the textured wall shows its blue texture, the other
  // subset its red material.
  auto px = [&](uint32_t x, uint32_t y) { return bild[y * kSize + x]; };
  EXPECT_RGB_NEAR(px(12, 16), 0, 0, 255, 3);
  EXPECT_RGB_NEAR(px(20, 16), 255, 0, 0, 3);
  EXPECT_RGB_NEAR(px(16, 16), 0, 0, 0, 3);  // the gap between them
  EXPECT_RGB_NEAR(px(16, 2), 0, 0, 0, 3);

  auto& objekt = static_cast<TRovu3DRovuLS3Datei&>(*frame->FObjekt);
  ASSERT_NE(objekt.LS3, nullptr);
  ASSERT_TRUE(objekt.LS3->Ankerpunkte);
  EXPECT_EQ(objekt.LS3->Ankerpunkte->size(), 1u);
  // The scenery sound: registered with the manager, started when the frame
  // came into view and on the clock from then on.
  ASSERT_EQ(sound_->erzeugt.size(), 1u);
  EXPECT_EQ(sound_->erzeugt[0].Datei.Dateiname, "Sound\\wind.wav");
  EXPECT_EQ(sound_->erzeugt[0].MaxRadius, 40.0f);
  ASSERT_EQ(objekt.Sounds.size(), 1u);
  EXPECT_EQ(objekt.Sounds[0]->Index, 0);
  EXPECT_NE(std::find(sound_->aufrufe.begin(), sound_->aufrufe.end(), "play 0"), sound_->aufrufe.end());
  EXPECT_TRUE(sound_->aufHauptthread) << "the manager is used on the main thread only";
  EXPECT_EQ(dynamic_cast<const TRovuAllgSound&>(*objekt.Sounds[0]).Dateiname(), "wind.wav");
  // The sound's range (40 m) widens the box of the two walls.
  Vector3 mn, mx;
  ASSERT_EQ(objekt.BoundingBox(mn, mx), kOK);
  EXPECT_NEAR(mx.y, 0.707f * 40, 1e-3);
  EXPECT_NEAR(mn.x, -0.707f * 40, 1e-3);
  EXPECT_EQ(mn.z, -1.0f);
  EXPECT_EQ(mx.z, 1.0f);

  // Saved again under its own name, the pair is what was read.
  ASSERT_EQ(objekt.SpeichernUnter("Szene\\haus.ls3", nullptr, 0, 0), kOK);
  EXPECT_EQ(testsupport::readFile(daten_.path() / "Szene/haus.ls3"), original);
  EXPECT_EQ(testsupport::readFile(daten_.path() / "Szene/haus.lsb"), originalLsb);

  // Leaving the view stops the sound.
  frame->ZustandSetzen(Bereit);
  EXPECT_EQ(sound_->aufrufe.back(), "stop 0");
}

// Files that link themselves, or each other, load once each: the link back
// is reported and left out, where it used to make frames without end (four
// self-links grew every level fourfold).
TEST_F(LandschaftSzeneTest, FilesLinkingThemselvesLoadOnceAndAreReported) {
  for (const char* datei : {"kreis_selbst.ls3", "kreis_a.ls3", "kreis_b.ls3"})
    fs::copy_file(fs::path(ROVU_FIXTURES) / "ls3" / datei, daten_.path() / "Szene" / datei);
  wurzel_.ZustandSetzen(TFrameZustand::Rendern);
  TVerknuepfungsParameter link;
  link.Datei.Dateiname = "Szene\\kreis_selbst.ls3";
  TRovu3DFrame* selbst = wurzel_.KindHinzufuegen(link, false);
  liste_.SzeneSetzen(&wurzel_, nullptr);
  kamera_.Setzen({-20, 0, 0}, {10, 0, 0}, {0, 0, 1}, {}, &wurzel_);
  const auto frames = [&] {
    size_t n = 0;
    std::vector<const TRovu3DFrame*> offen{&wurzel_};
    while (!offen.empty()) {
      const TRovu3DFrame* f = offen.back();
      offen.pop_back();
      for (const auto& k : f->Kinder) offen.push_back(k.get()), ++n;
    }
    return n;
  };
  // Loaded in the background until nothing more comes, or far beyond.
  size_t vorher = 0;
  for (int i = 0, ruhig = 0; i < 2000 && ruhig < 20 && frames() < 100; ++i) {
    Bild();
    platform::MainThreadQueue::instance().waitAndDrain(std::chrono::milliseconds(1));
    const bool fertig = frames() == vorher && liste_.WarteschlangeAnzahl() == 0 && !liste_.LadeThreadAktiv();
    ruhig = fertig ? ruhig + 1 : 0;
    vorher = frames();
  }
  // kreis_selbst -> kreis_a -> kreis_b; nothing else.
  ASSERT_EQ(frames(), 3u);
  ASSERT_EQ(selbst->Kinder.size(), 1u);
  const TRovu3DFrame* a = selbst->Kinder[0].get();
  ASSERT_EQ(a->Kinder.size(), 1u);
  const TRovu3DFrame* b = a->Kinder[0].get();
  EXPECT_EQ(b->Parameter->Datei.Dateiname, "Szene\\kreis_b.ls3");
  EXPECT_TRUE(b->Kinder.empty());
  EXPECT_EQ(b->Zustand(), TFrameZustand::Rendern);
  size_t berichtet = 0;
  for (const auto& e : meldungen_.Eintraege())
    berichtet += e.schwere == 2 && e.text.find("im Kreis") != std::string::npos;
  EXPECT_EQ(berichtet, 6u);
  EXPECT_TRUE(meldungen_.Enthaelt(
      "Verknüpfung auf Szene/Kreis_A.ls3 übergangen: die Datei verknüpft sich damit selbst (im Kreis) "
      "(Szene/kreis_b.ls3)"));
}

}  // namespace

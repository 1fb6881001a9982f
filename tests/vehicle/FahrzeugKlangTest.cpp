// What a listener riding along hears of a vehicle: a 1 kHz tone played from
// a vehicle running at 80 km/h, rendered by a loopback device for a listener
// 15 m ahead that moves with the train. Whatever the vehicle's level of
// detail, the tone keeps its pitch; a sound left standing would be heard
// about 6 % low.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Globale.h"
#include "SoundMessung.h"
#include "StreamPumpe.h"
#include "TempDir.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "sound/RovuAllgSound.h"
#include "sound/RovuSound2D.h"
#include "sound/RovuSoundVerwaltung.h"
#include "platform/gfx/Math.h"
#include "platform/thread/MainThreadQueue.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugGrunddaten.h"
#include "vehicle/RovuFahrzeugSound.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr float kV = 80.0f / 3.6f;  // m/s, along x

class FahrzeugKlang : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::MainThreadQueue::instance().setMainThread();
    const auto f = testsupport::PcmFormat(kRate, 16, 1);
    const auto wave = platform::sound::buildWave(f, testsupport::Ton(f, {{1.0, 0.5}}));
    daten_.write("ton.wav", std::string(wave.begin(), wave.end()));
    std::string fehler;
    auto geraet = platform::sound::Device::openLoopback(kRate, fehler);
    ASSERT_TRUE(geraet) << fehler;
    geraet_ = geraet.get();
    auto verwaltung = std::make_unique<TSoundVerwaltung>();
    verwaltung->GeraetSetzen(std::move(geraet));
    zentral_.SoundVerwaltungSetzen(std::move(verwaltung));
    zentral_.Timer->FFramezeit = 0.025f;

    auto gd = std::make_unique<TFahrzeugGrunddaten>();
    gd->Masse = 40000;
    gd->Laenge = 20;
    gd->spMax = 40;
    fz_.Grunddaten.push_back(std::move(gd));
    auto s = std::make_unique<TFahrzeugSound>();
    TSounddaten& d = s->Sound->Sounddaten->Sounddaten;
    d.Datei.Dateiname = "ton.wav";
    d.dreiD = true;
    d.Loop = true;
    d.MinRadius = 10;
    d.MaxRadius = 400;
    fz_.Sounds.push_back(std::move(s));
    fz_.VarianteWaehlen(0, 1);
    fz_.AntriebBremse.Zuruecksetzen();
    // Running along x with its front pivot at x = 20.
    fz_.DrehpunktVorne = {20, 0, 0};
    fz_.DrehpunktHinten = {5, 0, 0};
  }
  void TearDown() override {
    fz_.ZustandSetzen(RolleFern);
    platform::MainThreadQueue::instance().drain();
  }

  // One step of the vehicle at the level, then the tone's frequency heard by
  // the listener ahead.
  double Gehoert(uint8_t stufe) {
    fz_.AntriebBremse.Schritt.Geschwindigkeit = kV;
    fz_.Render(stufe, 0, 10, 5);
    geraet_->setListenerPosition({35, 0, 0});
    geraet_->setListenerVelocity({kV, 0, 0});
    geraet_->setListenerOrientation({1, 0, 0}, {0, 0, 1});
    geraet_->commit();
    testsupport::Aufnahme a;
    for (int n = 0; n < 50; ++n) {
      std::vector<int16_t> s(kRate / 100 * 2);
      EXPECT_TRUE(geraet_->render(s));
      a.Anhaengen(s);
      EXPECT_TRUE(testsupport::StreamBenachrichtigungenAbarbeiten());
    }
    EXPECT_GT(a.Pegel(0.1, 0.5), 0.01) << "level " << int(stufe);
    return a.Nulldurchgaenge(0.1, 0.5, 0) / 2;
  }

  testsupport::TempDir daten_;
  testsupport::Datenordner datenordner_{daten_.path()};
  TZentralObjekt zentral_;
  testsupport::GlobalSetzen<TZentralObjekt*> zentralSetzen_{ZentralObjekt, &zentral_};
  platform::sound::Device* geraet_ = nullptr;
  TFahrzeug fz_;
};

TEST_F(FahrzeugKlang, ARidingListenerHearsTheVehicleAtItsOwnPitchAtEveryLevel) {
  fz_.ZustandSetzen(RolleSpielerzug);
  ASSERT_NE(fz_.Sounds[0]->Sound->Index, -1);
  for (uint8_t stufe : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) EXPECT_NEAR(Gehoert(stufe), 1000.0, 10.0) << "level " << int(stufe);
}

TEST_F(FahrzeugKlang, ACabCameraMovesWithItsVehicleAtEveryLevel) {
  TRovu3DKamera kamera;
  fz_.Kamerahalter = std::make_unique<TRovu3DKamera*>(&kamera);
  for (uint8_t stufe : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
    kamera.Zusatzvektor = {};
    fz_.AntriebBremse.Schritt.Geschwindigkeit = kV;
    fz_.Render(stufe, 0, 10, 5);
    EXPECT_NEAR(kamera.Zusatzvektor.x, kV, 1e-3) << "level " << int(stufe);
    EXPECT_EQ(kamera.Zusatzvektor.y, 0) << "level " << int(stufe);
  }
  fz_.Kamerahalter.reset();
}

}  // namespace

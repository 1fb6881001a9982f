#pragma once
// A sound manager on a loopback device over a data folder of its own, with
// the wave files a test writes there and a recording that pumps the main
// thread as the program's frames do, so that streamed sounds are refilled.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Globale.h"
#include "SoundMessung.h"
#include "StreamPumpe.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "sound/RovuSoundVerwaltung.h"
#include "platform/thread/MainThreadQueue.h"

namespace testsupport {

class SoundGeraetTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kRate = 44100;

  void SetUp() override {
    platform::MainThreadQueue::instance().setMainThread();
    std::string fehler;
    auto geraet = platform::sound::Device::openLoopback(kRate, fehler);
    ASSERT_TRUE(geraet) << fehler;
    verwaltung = std::make_unique<TSoundVerwaltung>();
    verwaltung->GeraetSetzen(std::move(geraet));
  }
  void TearDown() override {
    verwaltung.reset();
    platform::MainThreadQueue::instance().drain();
  }

  // Writes a wave file of the data folder.
  void Datei(const std::string& name, const platform::sound::WaveFormat& f, const std::vector<uint8_t>& pcm) {
    const auto bytes = platform::sound::buildWave(f, pcm);
    daten.write(name, std::string(bytes.begin(), bytes.end()));
  }
  static TSounddaten Daten(const std::string& name) {
    TSounddaten d;
    d.Datei.Dateiname = name;
    return d;
  }

  // Renders in pieces of 10 ms; after each, every notification a streaming
  // thread took is handled on this (the main) thread before rendering goes on.
  void Aufnehmen(double sekunden) {
    for (size_t n = static_cast<size_t>(sekunden * 100 + 0.5); n > 0; --n) {
      std::vector<int16_t> s(kRate / 100 * 2);
      ASSERT_TRUE(verwaltung->Geraet()->render(s));
      aufnahme.Anhaengen(s);
      Pumpen();
    }
  }
  void Pumpen() { ASSERT_TRUE(testsupport::StreamBenachrichtigungenAbarbeiten()); }
  // Seconds from `ab` until the level first leaves `pegel` (+- 15 %).
  double Dauer(double ab, double pegel, double bezug) const {
    double t = ab;
    while (t + 0.01 <= aufnahme.Sekunden() && std::abs(aufnahme.Pegel(t, t + 0.01) / bezug - pegel) < 0.15 * pegel)
      t += 0.01;
    return t - ab;
  }

  TempDir daten;
  Datenordner datenordner{daten.path()};
  std::unique_ptr<TSoundVerwaltung> verwaltung;
  Aufnahme aufnahme;
};

}  // namespace testsupport

// Buffers played through the loopback device and measured in what it rendered.
#include "platform/sound/Device.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SoundMessung.h"
#include "platform/thread/StartThread.h"

using namespace platform::sound;

namespace {

constexpr uint32_t kRate = 44100;

struct Loopback : ::testing::Test {
  void SetUp() override {
    std::string fehler;
    device = Device::openLoopback(kRate, fehler);
    ASSERT_TRUE(device) << fehler;
  }
  std::unique_ptr<Buffer> Puffer(const WaveFormat& f, const std::vector<uint8_t>& daten, bool dreiD = false) {
    std::string fehler;
    auto b = device->createBuffer({f, static_cast<uint32_t>(daten.size()), dreiD, true}, fehler);
    EXPECT_TRUE(b) << fehler;
    if (b) b->write(0, daten);
    return b;
  }
  // Renders in pieces of 10 ms, so that what a notification sees of the
  // recording tells when it came.
  void Aufnehmen(double sekunden) {
    for (size_t n = static_cast<size_t>(sekunden * 100 + 0.5); n > 0; --n) {
      std::vector<int16_t> s(kRate / 100 * 2);
      ASSERT_TRUE(device->render(s));
      aufnahme.Anhaengen(s);
    }
  }
  std::unique_ptr<Device> device;
  testsupport::Aufnahme aufnahme;
};

}  // namespace

TEST_F(Loopback, PlaysOnceOrLoopsFromAnyOffsetInEveryFormat) {
  struct Fall {
    const char* name;
    WaveFormat format;
  } faelle[] = {
      {"mono 16", testsupport::PcmFormat(kRate, 16, 1)},
      {"mono 8", testsupport::PcmFormat(kRate, 8, 1)},
      {"stereo 16", testsupport::PcmFormat(kRate, 16, 2)},
      {"stereo 8 at 22050", testsupport::PcmFormat(22050, 8, 2)},
  };
  for (const auto& f : faelle) {
    aufnahme = {};
    // 0.2 s loud, 0.2 s quiet.
    auto b = Puffer(f.format, testsupport::Ton(f.format, {{0.2, 0.8}, {0.2, 0.2}}));
    ASSERT_TRUE(b) << f.name;
    b->play(false);
    Aufnehmen(0.6);
    const double laut = aufnahme.Pegel(0.02, 0.18), leise = aufnahme.Pegel(0.22, 0.38);
    EXPECT_GT(laut, 0.2) << f.name;
    EXPECT_NEAR(leise / laut, 0.25, 0.03) << f.name;
    EXPECT_LT(aufnahme.Pegel(0.42, 0.6), 1e-4) << f.name << ": silent after its end";
    EXPECT_EQ(b->status(), 0u) << f.name;

    // Looping from the middle: the quiet half first, then both again.
    aufnahme = {};
    ASSERT_TRUE(b->setCurrentPosition(b->size() / 2));
    b->play(true);
    EXPECT_EQ(b->status(), kStatusPlaying | kStatusLooping) << f.name;
    Aufnehmen(0.7);
    EXPECT_NEAR(aufnahme.Pegel(0.02, 0.18) / laut, 0.25, 0.03) << f.name;
    EXPECT_NEAR(aufnahme.Pegel(0.22, 0.38) / laut, 1.0, 0.05) << f.name;
    EXPECT_NEAR(aufnahme.Pegel(0.42, 0.58) / laut, 0.25, 0.03) << f.name;
    // Stop keeps the position (0.1 s into the second pass); play resumes there.
    b->stop();
    EXPECT_NEAR(static_cast<double>(b->currentPosition()) / b->size(), 0.25, 0.02) << f.name;
    aufnahme = {};
    b->play(false);
    Aufnehmen(0.4);
    EXPECT_NEAR(aufnahme.Pegel(0.02, 0.08) / laut, 1.0, 0.05) << f.name;
    EXPECT_NEAR(aufnahme.Pegel(0.12, 0.28) / laut, 0.25, 0.03) << f.name;
    EXPECT_LT(aufnahme.Pegel(0.32, 0.4), 1e-4) << f.name;
    EXPECT_FALSE(b->setCurrentPosition(b->size() + 1));
  }
  // A 3D buffer must be mono; 3 channels are not played.
  std::string fehler;
  EXPECT_FALSE(device->createBuffer({testsupport::PcmFormat(kRate, 16, 2), 400, true, false}, fehler));
  EXPECT_FALSE(device->createBuffer({testsupport::PcmFormat(kRate, 16, 3), 600, false, false}, fehler));
  EXPECT_TRUE(device->createBuffer({testsupport::PcmFormat(kRate, 16, 6), 1200, false, false}, fehler)) << fehler;
}

TEST_F(Loopback, VolumeFrequencyAndNotifications) {
  const WaveFormat f = testsupport::PcmFormat(kRate, 16, 1);
  auto b = Puffer(f, testsupport::Ton(f, {{1.0, 0.8}}));
  std::vector<std::pair<int, uint32_t>> gemeldet;
  b->setNotifications({b->size() / 8, b->size() * 5 / 8}, [&](int i) {
    gemeldet.push_back({i, static_cast<uint32_t>(aufnahme.samples.size() / 2)});
  });
  b->play(true);
  Aufnehmen(0.5);
  const double voll = aufnahme.Pegel(0.1, 0.5);
  b->setVolume(-600);  // -6 dB: half the amplitude
  Aufnehmen(0.5);
  EXPECT_NEAR(aufnahme.Pegel(0.6, 1.0) / voll, 0.501, 0.02);
  b->setVolume(kVolumeMin);
  Aufnehmen(0.5);
  // (OpenAL dithers its 16-bit output: silence measures a fraction of one step.)
  EXPECT_LT(aufnahme.Pegel(1.05, 1.5), 1e-4) << "the lowest volume is silence";
  b->setVolume(0);
  // Double the frequency: the 1 kHz tone sounds at 2 kHz.
  Aufnehmen(0.2);
  EXPECT_NEAR(aufnahme.Nulldurchgaenge(1.52, 1.7, 0), 2000, 100);
  b->setFrequency(2 * kRate);
  EXPECT_EQ(b->frequency(), 2 * kRate);
  Aufnehmen(0.2);
  EXPECT_NEAR(aufnahme.Nulldurchgaenge(1.72, 1.9, 0), 4000, 200);
  b->setFrequency(1);
  EXPECT_EQ(b->frequency(), kMinSampleRate);
  b->setFrequency(10'000'000);
  EXPECT_EQ(b->frequency(), kMaxSampleRate);
  // Notifications at 1/8 and 5/8 of each pass of the one-second loop.
  ASSERT_GE(gemeldet.size(), 3u);
  EXPECT_EQ(gemeldet[0].first, 0);
  EXPECT_EQ(gemeldet[1].first, 1);
  EXPECT_EQ(gemeldet[2].first, 0);
  EXPECT_NEAR(gemeldet[0].second, kRate / 8, 500);
  EXPECT_NEAR(gemeldet[1].second, kRate * 5 / 8, 500);
  EXPECT_NEAR(gemeldet[2].second, kRate + kRate / 8, 500);
}

TEST_F(Loopback, ThreeDBuffersAreHeardFromTheirSideAndMutedBeyondTheirRange) {
  const WaveFormat f = testsupport::PcmFormat(kRate, 16, 1);
  auto b = Puffer(f, testsupport::Ton(f, {{0.5, 0.8}}), true);
  b->setMinDistance(1);
  b->setMaxDistance(100);
  // Listener at the origin looking along +y with z up: -x is to its left.
  device->setListenerPosition({0, 0, 0});
  device->setListenerOrientation({0, 1, 0}, {0, 0, 1});
  b->setPosition({-5, 0, 0}, true);
  device->commit();
  b->play(true);
  Aufnehmen(0.3);
  const double links = aufnahme.Pegel(0.1, 0.3, 0), rechts = aufnahme.Pegel(0.1, 0.3, 1);
  EXPECT_GT(links, 2 * rechts) << links << " " << rechts;
  // Deferred positions wait for the commit.
  b->setPosition({5, 0, 0}, true);
  Aufnehmen(0.3);
  EXPECT_GT(aufnahme.Pegel(0.4, 0.6, 0), 2 * aufnahme.Pegel(0.4, 0.6, 1));
  device->commit();
  Aufnehmen(0.3);
  EXPECT_GT(aufnahme.Pegel(0.7, 0.9, 1), 2 * aufnahme.Pegel(0.7, 0.9, 0));
  // Farther is quieter; beyond the maximum distance nothing is heard.
  b->setPosition({0, 50, 0}, false);
  Aufnehmen(0.3);
  const double fern = aufnahme.Pegel(1.0, 1.2);
  EXPECT_LT(fern, links / 5);
  EXPECT_GT(fern, 0.0);
  b->setPosition({0, 150, 0}, false);
  Aufnehmen(0.3);
  EXPECT_LT(aufnahme.Pegel(1.3, 1.5), 1e-4);
}

// OpenAL is loaded when the first device opens. A machine without it gets no
// device, with the same clear reason each time it is asked, and no crash.
int OhneOpenAlOeffnen() {
  chooseOpenAlLibrary("libkein-openal-hier.so.1");
  std::string erstens, zweitens, rueckspiel;
  const bool keins =
      !Device::openDefault(erstens) && !Device::openDefault(zweitens) && !Device::openLoopback(kRate, rueckspiel);
  const bool gesagt =
      erstens.find("libkein-openal-hier.so.1") != std::string::npos && zweitens == erstens && rueckspiel == erstens;
  std::fprintf(stderr, "%s\n", erstens.c_str());
  return keins && gesagt ? 0 : 1;
}

// In a fresh process: in this one an earlier test has loaded the library.
TEST(OhneOpenAl, NoDeviceOpensAndEveryAttemptSaysWhy) {
  const std::string stil = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(OhneOpenAlOeffnen()), ::testing::ExitedWithCode(0), "OpenAL lässt sich nicht laden");
  GTEST_FLAG_SET(death_test_style, stil);
}

// A real output is served by a thread of its own: refused by the system, no
// device opens, and the reason says so (the program then runs without sound).
TEST(Ausgabe, WithoutItsServiceThreadNoOutputOpens) {
  std::string fehler;
  if (!Device::openDefault(fehler)) GTEST_SKIP() << "no sound output on this machine: " << fehler;
  platform::ThreadStartRefusal verweigert("Tonausgabe");
  EXPECT_EQ(Device::openDefault(fehler), nullptr);
  EXPECT_EQ(fehler, "der Thread der Tonausgabe ließ sich nicht starten");
}

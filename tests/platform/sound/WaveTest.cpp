/*
 * Checks that the wave parser takes well-formed PCM and refuses headers whose fields contradict
 * each other. The tests start from a small valid file image, overwrite single header fields at
 * fixed byte offsets, and parse the result. The refusal test also looks for a piece of the error
 * text, so a case passes only if the intended check caught it.
 */
#include "platform/sound/Wave.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "SoundMessung.h"
#include "TempDir.h"

using namespace platform::sound;

namespace {

// 400 bytes are 100 frames of 4 bytes. The offsets used below count on a 44-byte header: "fmt "
// content from 20, the "data" size at 40, samples from 44.
std::vector<uint8_t> Gut() {
  const WaveFormat f = testsupport::PcmFormat(22050, 16, 2);
  return buildWave(f, std::vector<uint8_t>(400, 7));
}

// Writes the low byte first, as RIFF stores numbers. The vector must already reach past the last
// byte written, since nothing here grows it.
void Setze16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
  v[at] = static_cast<uint8_t>(x);
  v[at + 1] = static_cast<uint8_t>(x >> 8);
}
void Setze32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  Setze16(v, at, static_cast<uint16_t>(x));
  Setze16(v, at + 2, static_cast<uint16_t>(x >> 16));
}

}  // namespace

TEST(Wave, ReadsPcmAndSkipsOtherChunks) {
  // A "LIST" chunk of odd size (padded) before "fmt ", an 18-byte "fmt " with
  // its extension size, and a data chunk with half a frame at its end.
  std::vector<uint8_t> v = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T', 3, 0, 0, 0,
                            'a', 'b', 'c', 0,   'f', 'm', 't', ' ', 18,  0,   0,   0};
  const WaveFormat f = testsupport::PcmFormat(8000, 8, 1);
  std::vector<uint8_t> fmt(18, 0);
  Setze16(fmt, 0, 1);
  Setze16(fmt, 2, 1);
  Setze32(fmt, 4, 8000);
  Setze32(fmt, 8, 8000);
  Setze16(fmt, 12, 1);
  Setze16(fmt, 14, 8);
  v.insert(v.end(), fmt.begin(), fmt.end());
  v.insert(v.end(), {'d', 'a', 't', 'a', 5, 0, 0, 0, 1, 2, 3, 4, 5, 0});
  // Set last, when the length is final: the RIFF size leaves out its own 8-byte header, so 64
  // bytes give 56.
  Setze32(v, 4, static_cast<uint32_t>(v.size() - 8));
  WaveFile w;
  std::string fehler;
  ASSERT_TRUE(parseWave(v, w, fehler)) << fehler;
  EXPECT_EQ(w.format.samplesPerSec, f.samplesPerSec);
  EXPECT_EQ(w.format.bitsPerSample, 8);
  EXPECT_EQ(w.data, (std::vector<uint8_t>{1, 2, 3, 4, 5}));

  // Stereo 16-bit: a trailing half frame is cut.
  std::vector<uint8_t> g = Gut();
  // 399 bytes hold 99 whole frames, so 396 remain. The 400th byte now serves as padding, and the
  // RIFF size still fits.
  Setze32(g, 40, 399);
  ASSERT_TRUE(parseWave(g, w, fehler)) << fehler;
  EXPECT_EQ(w.data.size(), 396u);

  testsupport::TempDir dir;
  const auto pfad = dir.path() / "t.wav";
  const auto bytes = Gut();
  dir.write("t.wav", std::string(bytes.begin(), bytes.end()));
  ASSERT_TRUE(readWaveFile(pfad, w, fehler)) << fehler;
  EXPECT_EQ(w.format.channels, 2);
  EXPECT_FALSE(readWaveFile(dir.path() / "fehlt.wav", w, fehler));
}

TEST(Wave, RefusesHeadersThatDisagree) {
  struct Fall {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> aendern;
    // Where one change upsets several fields, this text also fixes which check speaks first: 24
    // bits no longer suit a block alignment of 4 either, yet the bits must be named. The rate of
    // 400000 gets a matching 1600000 bytes per second, so that only the rate is wrong. A "fmt "
    // size of 12 makes the walk take the bytes at 32 for the next chunk header, with the letters
    // "data" as its huge size.
    const char* grund;
  } faelle[] = {
      {"not RIFF", [](auto& v) { v[0] = 'X'; }, "RIFF"},
      {"RIFF size past the file", [](auto& v) { Setze32(v, 4, static_cast<uint32_t>(v.size())); }, "RIFF size"},
      {"RIFF size tiny", [](auto& v) { Setze32(v, 4, 2); }, "RIFF size"},
      {"data chunk past the file", [](auto& v) { Setze32(v, 40, 0xFFFFFFF0u); }, "chunk size"},
      {"fmt chunk too short", [](auto& v) { Setze32(v, 16, 12); }, "runs past"},
      {"not PCM", [](auto& v) { Setze16(v, 20, 3); }, "not PCM"},
      {"extensible", [](auto& v) { Setze16(v, 20, 0xFFFE); }, "not PCM"},
      {"no channels", [](auto& v) { Setze16(v, 22, 0); }, "no channels"},
      {"24 bits", [](auto& v) { Setze16(v, 34, 24); }, "bits"},
      {"block align 0", [](auto& v) { Setze16(v, 32, 0); }, "block alignment"},
      {"block align wrong", [](auto& v) { Setze16(v, 32, 2); }, "block alignment"},
      {"rate 0", [](auto& v) { Setze32(v, 24, 0); }, "sample rate"},
      {"rate too high", [](auto& v) { Setze32(v, 24, 400000); Setze32(v, 28, 1600000); }, "sample rate"},
      {"bytes per second 0", [](auto& v) { Setze32(v, 28, 0); }, "bytes per second"},
      {"bytes per second off", [](auto& v) { Setze32(v, 28, 88201); }, "bytes per second"},
      {"no data chunk", [](auto& v) { v[36] = 'x'; }, "no \"data\""},
      {"empty data", [](auto& v) { Setze32(v, 40, 3); v.resize(48); Setze32(v, 4, 40); }, "no sample"},
      {"truncated", [](auto& v) { v.resize(16); Setze32(v, 4, 8); }, "truncated"},
  };
  for (const auto& f : faelle) {
    // A fresh image for each case, so that changes do not add up.
    std::vector<uint8_t> v = Gut();
    f.aendern(v);
    WaveFile w;
    std::string fehler;
    EXPECT_FALSE(parseWave(v, w, fehler)) << f.name;
    EXPECT_NE(fehler.find(f.grund), std::string::npos) << f.name << ": " << fehler;
  }
}

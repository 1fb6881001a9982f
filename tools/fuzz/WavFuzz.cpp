// libFuzzer driver for the wave-file reader: every input is parsed as a wave
// file; one that is taken must hold whole sample frames of a checked format.
// Build and run: scripts/fuzz.sh wav <seconds>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sound/Wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::sound::WaveFile w;
  std::string fehler;
  if (!platform::sound::parseWave({data, size}, w, fehler)) {
    if (fehler.empty()) std::abort();
    return 0;
  }
  const auto& f = w.format;
  if (f.blockAlign == 0 || w.data.empty() || w.data.size() % f.blockAlign != 0 || w.data.size() > size) std::abort();
  if (f.avgBytesPerSec != f.samplesPerSec * f.blockAlign) std::abort();
  return 0;
}

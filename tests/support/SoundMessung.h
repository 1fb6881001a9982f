#pragma once
// Sound made and measured in tests: PCM tones of given sections and the level
// of what a loopback device rendered, per channel and time window.
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/sound/Device.h"
#include "platform/sound/Wave.h"

namespace testsupport {

inline platform::sound::WaveFormat PcmFormat(uint32_t rate, uint16_t bits, uint16_t channels) {
  platform::sound::WaveFormat f;
  f.formatTag = platform::sound::kWaveFormatPcm;
  f.channels = channels;
  f.samplesPerSec = rate;
  f.bitsPerSample = bits;
  f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.avgBytesPerSec = rate * f.blockAlign;
  return f;
}

// A 1 kHz sine whose amplitude (0..1) changes by sections of (seconds, amplitude),
// the same on every channel.
inline std::vector<uint8_t> Ton(const platform::sound::WaveFormat& f,
                                const std::vector<std::pair<double, double>>& abschnitte) {
  std::vector<uint8_t> daten;
  size_t n = 0;
  for (const auto& [dauer, amplitude] : abschnitte) {
    const size_t frames = static_cast<size_t>(std::lround(dauer * f.samplesPerSec));
    for (size_t i = 0; i < frames; ++i, ++n) {
      const double s = amplitude * std::sin(2 * M_PI * 1000.0 * static_cast<double>(n) / f.samplesPerSec);
      for (uint16_t c = 0; c < f.channels; ++c) {
        if (f.bitsPerSample == 8) {
          daten.push_back(static_cast<uint8_t>(std::lround(128 + 127 * s)));
        } else {
          const auto v = static_cast<int16_t>(std::lround(32767 * s));
          daten.push_back(static_cast<uint8_t>(v & 0xFF));
          daten.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
        }
      }
    }
  }
  return daten;
}

// Interleaved stereo samples rendered by a loopback device.
struct Aufnahme {
  uint32_t rate = 44100;
  std::vector<int16_t> samples;

  double Sekunden() const { return static_cast<double>(samples.size()) / 2 / rate; }
  // Root mean square level (0..1) of one channel (0 left, 1 right) in [von, bis) seconds.
  double Pegel(double von, double bis, int kanal) const {
    const size_t a = static_cast<size_t>(von * rate), b = std::min(samples.size() / 2, static_cast<size_t>(bis * rate));
    if (b <= a) return 0;
    double summe = 0;
    for (size_t i = a; i < b; ++i) {
      const double s = samples[i * 2 + static_cast<size_t>(kanal)] / 32768.0;
      summe += s * s;
    }
    return std::sqrt(summe / static_cast<double>(b - a));
  }
  // Sign changes per second of one channel in [von, bis): twice the frequency of a tone.
  double Nulldurchgaenge(double von, double bis, int kanal) const {
    const size_t a = static_cast<size_t>(von * rate), b = std::min(samples.size() / 2, static_cast<size_t>(bis * rate));
    size_t n = 0;
    for (size_t i = a + 1; i < b; ++i)
      if ((samples[i * 2 + static_cast<size_t>(kanal)] >= 0) != (samples[(i - 1) * 2 + static_cast<size_t>(kanal)] >= 0)) ++n;
    return b > a ? static_cast<double>(n) / (static_cast<double>(b - a) / rate) : 0;
  }
  // The level of both channels.
  double Pegel(double von, double bis) const { return std::max(Pegel(von, bis, 0), Pegel(von, bis, 1)); }
  void Anhaengen(const std::vector<int16_t>& mehr) { samples.insert(samples.end(), mehr.begin(), mehr.end()); }
};

}  // namespace testsupport

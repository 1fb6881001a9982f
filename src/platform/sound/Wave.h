#pragma once
// Reading PCM wave files: the RIFF container of form "WAVE" with its "fmt "
// and "data" chunks. Every header value is checked against the others and
// against the file's size before it is used, so a damaged or hostile file is
// refused with a reason instead of becoming a divisor or an allocation size.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace platform::sound {

// The format fields of the "fmt " chunk (its first 18 bytes; an extension
// beyond them is not read).
struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t extraSize = 0;
};

inline constexpr uint16_t kWaveFormatPcm = 1;
// The sample rates the sound buffers accept.
inline constexpr uint32_t kMinSampleRate = 100;
inline constexpr uint32_t kMaxSampleRate = 200000;

struct WaveFile {
  WaveFormat format;
  // The content of the "data" chunk, cut to whole sample frames.
  std::vector<uint8_t> data;
};

// Parses a whole file held in memory. False with `error` set when the file is
// no PCM wave file of 8 or 16 bits whose sizes agree.
bool parseWave(std::span<const uint8_t> bytes, WaveFile& out, std::string& error);

// Reads and parses a file. False with `error` set when it cannot be read or parsed.
bool readWaveFile(const std::filesystem::path& path, WaveFile& out, std::string& error);

// Builds a PCM wave file (tests and tools write their sounds with it).
std::vector<uint8_t> buildWave(const WaveFormat& format, std::span<const uint8_t> data);

}  // namespace platform::sound

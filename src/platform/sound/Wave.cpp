/*
 * Reads PCM WAVE data into a format and its sample bytes, and builds such files from them.
 * readWaveFile loads a file into memory and hands it to parseWave, which walks the chunks, checks
 * the format fields against each other and copies whole sample frames. buildWave goes the other
 * way with a fixed 44-byte header and does not check the format it is given.
 */
#include "platform/sound/Wave.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <optional>

namespace platform::sound {

namespace {

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before the shift, since a top byte of 0x80 or more would overflow a signed
// int. Building from single bytes also works for unaligned data and either host byte order.
uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
struct Chunk {
  size_t offset;  // of the content
  uint32_t size;
};

// Checks the format fields against each other.
bool checkFormat(const WaveFormat& f, std::string& error) {
  if (f.formatTag != kWaveFormatPcm) {
    error = "format " + std::to_string(f.formatTag) + " is not PCM";
    return false;
  }
  if (f.channels == 0) {
    error = "no channels";
    return false;
  }
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) {
    error = std::to_string(f.bitsPerSample) + " bits per sample (8 or 16 are played)";
    return false;
  }
  // 16-bit stereo needs 2 * (16 / 8) = 4. As channels and bits are checked above, a format that
  // passes has a nonzero blockAlign, by which parseWave divides.
  if (f.blockAlign != f.channels * (f.bitsPerSample / 8)) {
    error = "block alignment " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
            " channels of " + std::to_string(f.bitsPerSample) + " bits";
    return false;
  }
  if (f.samplesPerSec < kMinSampleRate || f.samplesPerSec > kMaxSampleRate) {
    error = "sample rate " + std::to_string(f.samplesPerSec) + " outside " + std::to_string(kMinSampleRate) + ".." +
            std::to_string(kMaxSampleRate);
    return false;
  }
  // Multiplied in 64 bits so that a large product cannot wrap into a match. 44100 Hz with 4-byte
  // frames must state 176400.
  if (static_cast<uint64_t>(f.samplesPerSec) * f.blockAlign != f.avgBytesPerSec) {
    error = "bytes per second " + std::to_string(f.avgBytesPerSec) + " do not match the sample rate and alignment";
    return false;
  }
  return true;
}

}  // namespace

bool parseWave(std::span<const uint8_t> bytes, WaveFile& out, std::string& error) {
  const uint8_t* b = bytes.data();
  if (bytes.size() < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    error = "no RIFF file of form WAVE";
    return false;
  }
  const uint32_t riffSize = le32(b + 4);
  // The RIFF size leaves out the first 8 bytes but includes the 4 of "WAVE". The sum is taken in
  // 64 bits because a size near the 32-bit limit would wrap; bytes after the stated end are
  // ignored.
  if (riffSize < 4 || static_cast<uint64_t>(riffSize) + 8 > bytes.size()) {
    error = "RIFF size " + std::to_string(riffSize) + " does not fit the file of " + std::to_string(bytes.size()) +
            " bytes";
    return false;
  }
  const size_t end = static_cast<size_t>(riffSize) + 8;
  std::optional<Chunk> fmt, data;
  for (size_t pos = 12; pos < end;) {
    if (end - pos < 8) {
      error = "truncated chunk header at " + std::to_string(pos);
      return false;
    }
    const uint32_t size = le32(b + pos + 4);
    // Compared by subtraction, which cannot go below zero after the header check above, whereas
    // adding the size to pos could wrap where size_t has 32 bits.
    if (size > end - pos - 8) {
      error = "chunk size " + std::to_string(size) + " at " + std::to_string(pos) + " runs past the RIFF data";
      return false;
    }
    const Chunk c{pos + 8, size};
    // The first chunk of each kind counts. Later duplicates and other chunks are skipped, and the
    // two may come in either order.
    if (std::memcmp(b + pos, "fmt ", 4) == 0 && !fmt) fmt = c;
    else if (std::memcmp(b + pos, "data", 4) == 0 && !data) data = c;
    // Chunks start at even distances, so an odd size is followed by a pad byte: size 5 advances by
    // 8 + 5 + 1 = 14. If the last pad is absent, pos passes `end` by one and the loop still stops.
    pos += 8 + static_cast<size_t>(size) + (size & 1u);
  }
  if (!fmt) {
    error = "no \"fmt \" chunk";
    return false;
  }
  if (!data) {
    error = "no \"data\" chunk";
    return false;
  }
  // The fixed fields read below take 16 bytes; the extra size exists only from 18 on.
  if (fmt->size < 16) {
    error = "\"fmt \" chunk of " + std::to_string(fmt->size) + " bytes is too short";
    return false;
  }
  const uint8_t* f = b + fmt->offset;
  WaveFormat w;
  w.formatTag = le16(f);
  w.channels = le16(f + 2);
  w.samplesPerSec = le32(f + 4);
  w.avgBytesPerSec = le32(f + 8);
  w.blockAlign = le16(f + 12);
  w.bitsPerSample = le16(f + 14);
  w.extraSize = fmt->size >= 18 ? le16(f + 16) : 0;
  if (!checkFormat(w, error)) return false;
  // An incomplete last frame is dropped: 10 bytes with a blockAlign of 4 give 2 frames, so 8 bytes
  // are copied.
  const uint32_t frames = data->size / w.blockAlign;
  if (frames == 0) {
    error = "no sample in the \"data\" chunk";
    return false;
  }
  // `out` is written only after every check, so a failed parse leaves it unchanged.
  out.format = w;
  out.data.assign(b + data->offset, b + data->offset + static_cast<size_t>(frames) * w.blockAlign);
  return true;
}

bool readWaveFile(const std::filesystem::path& path, WaveFile& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path.string();
    return false;
  }
  // With an error code file_size reports a failure through `ec` instead of throwing.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // The buffers hold at most 0x0FFFFFFF bytes; a bigger file is no sound of ours.
  if (ec || size > 0x10000000u) {
    error = ec ? "cannot read " + path.string() : "file of " + std::to_string(size) + " bytes is too big";
    return false;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // Reading fewer bytes than asked counts as failure, so a file that has shrunk since its size was
  // taken is refused. An empty file gets through here and fails in parseWave.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot read " + path.string();
    return false;
  }
  return parseWave(bytes, out, error);
}

std::vector<uint8_t> buildWave(const WaveFormat& f, std::span<const uint8_t> data) {
  // The 44-byte header is written into a fixed array and the samples appended
  // in one go: growing the vector field by field from an initializer list
  // makes GCC 12 at -O2 warn of a write past a region it sizes as empty.
  std::array<uint8_t, 44> kopf{};
  size_t at = 0;
  // Takes exactly four letters plus the terminating zero, which is not copied.
  const auto text = [&](const char (&t)[5]) {
    std::memcpy(kopf.data() + at, t, 4);
    at += 4;
  };
  // Writes the low byte first: 44100 in 4 bytes becomes 44 AC 00 00 in hexadecimal.
  const auto wert = [&](uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) kopf[at++] = static_cast<uint8_t>(x >> (8 * i));
  };
  text("RIFF");
  // 36 is the header without its first 8 bytes. Five data bytes give 36 + 5 + 1 = 42, as the pad
  // byte counts here but not in the data chunk's own size.
  wert(static_cast<uint32_t>(36 + data.size() + (data.size() & 1u)), 4);
  text("WAVE");
  text("fmt ");
  wert(16, 4);
  wert(f.formatTag, 2);
  wert(f.channels, 2);
  wert(f.samplesPerSec, 4);
  wert(f.avgBytesPerSec, 4);
  wert(f.blockAlign, 2);
  wert(f.bitsPerSample, 2);
  text("data");
  wert(static_cast<uint32_t>(data.size()), 4);
  // Filled with zeros, which already supplies the pad byte after data of odd length.
  std::vector<uint8_t> v(kopf.size() + data.size() + (data.size() & 1u), 0);
  std::copy(kopf.begin(), kopf.end(), v.begin());
  std::copy(data.begin(), data.end(), v.begin() + static_cast<std::ptrdiff_t>(kopf.size()));
  return v;
}

}  // namespace platform::sound

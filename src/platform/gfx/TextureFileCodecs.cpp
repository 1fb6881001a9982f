#include "platform/gfx/TextureFileCodecs.h"

#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/gfx/PngDecode.h"

namespace platform::gfx::codecs {

namespace {

bool startsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> sig) {
  return bytes.size() >= sig.size() && std::equal(sig.begin(), sig.end(), bytes.begin());
}

struct TjHandle {
  tjhandle h = tjInitDecompress();
  ~TjHandle() {
    if (h != nullptr) tjDestroy(h);
  }
};

bool fitsInt(std::span<const uint8_t> bytes, std::string& error) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = "picture file too large";
    return false;
  }
  return true;
}

// Whether the picture is coded arithmetically (frame markers C9 to CF but
// CC), found by walking the segments up to the first scan.
bool jpegArithmetic(std::span<const uint8_t> b) {
  for (size_t at = 2; at + 4 <= b.size() && b[at] == 0xFF;) {
    const uint8_t marker = b[at + 1];
    if (marker == 0xDA) break;
    if (marker >= 0xC9 && marker <= 0xCF && marker != 0xCC) return true;
    at += 2 + (size_t{b[at + 2]} << 8 | b[at + 3]);
  }
  return false;
}

bool jpegInfo(TjHandle& tj, std::span<const uint8_t> bytes, int& w, int& h, std::string& error) {
  int subsamp = 0, colorspace = 0;
  if (tj.h == nullptr ||
      tjDecompressHeader3(tj.h, bytes.data(), static_cast<unsigned long>(bytes.size()), &w, &h, &subsamp, &colorspace) !=
          0) {
    error = std::string("JPEG: ") + (tj.h ? tjGetErrorStr2(tj.h) : "decoder not available");
    return false;
  }
  // Huffman coding spends at least one bit on every block of 8 x 8 pixels
  // (its DC value): a file with fewer bits than the picture has blocks cannot
  // hold it, and is refused before the picture's room is taken.
  if (w > 0 && h > 0 && subsamp >= 0 && subsamp < TJ_NUMSAMP && !jpegArithmetic(bytes)) {
    const uint64_t mcus = uint64_t((w + tjMCUWidth[subsamp] - 1) / tjMCUWidth[subsamp]) *
                          uint64_t((h + tjMCUHeight[subsamp] - 1) / tjMCUHeight[subsamp]);
    if (mcus > uint64_t{bytes.size()} * 8) {
      error = "picture data truncated (" + std::to_string(bytes.size()) + " bytes cannot hold a JPEG picture of " +
              std::to_string(w) + " x " + std::to_string(h) + ")";
      return false;
    }
  }
  return true;
}

uint32_t le16(std::span<const uint8_t> b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t le32(std::span<const uint8_t> b, size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }

bool truncatedHeader(const char* kind, size_t have, size_t need, std::string& error) {
  error = std::string(kind) + " header truncated (" + std::to_string(have) + " of " + std::to_string(need) + " bytes)";
  return false;
}

// stb fills missing pixel rows of uncompressed BMP and TGA files with zeros;
// a file shorter than its header promises is refused instead. The header
// fields are only read where the file holds them.
bool pixelDataComplete(std::span<const uint8_t> bytes, std::string& error) {
  if (looksLikePng(bytes) || looksLikeJpeg(bytes)) return true;
  uint64_t need = 0;
  if (looksLikeBmp(bytes)) {
    if (bytes.size() < 18) return truncatedHeader("BMP", bytes.size(), 18, error);
    uint64_t width = 0, rows = 0, bits = 0;
    if (le32(bytes, 14) == 12) {
      // The old header of 12 bytes: 16-bit sizes, never compressed.
      if (bytes.size() < 26) return truncatedHeader("BMP", bytes.size(), 26, error);
      width = le16(bytes, 18);
      rows = le16(bytes, 20);
      bits = le16(bytes, 24);
    } else {
      if (bytes.size() < 34) return truncatedHeader("BMP", bytes.size(), 34, error);
      // The decoder knows plain rows (0) and bit fields (3) only. It reads the
      // field as a signed number, so a value from 0x80000000 up would pass its
      // own check and skip this size check.
      const uint32_t compression = le32(bytes, 30);
      if (compression != 0 && compression != 3) {
        error = "BMP compression " + std::to_string(compression) + " not supported";
        return false;
      }
      width = le32(bytes, 18);
      const auto height = static_cast<int32_t>(le32(bytes, 22));
      rows = height < 0 ? 0 - static_cast<int64_t>(height) : height;
      bits = le16(bytes, 28);
    }
    need = le32(bytes, 10) + (width * bits + 31) / 32 * 4 * rows;
  } else if (bytes.size() < 18) {
    // Neither BMP nor PNG nor JPEG: the file is read as TGA, whose header alone is 18 bytes.
    return truncatedHeader("TGA", bytes.size(), 18, error);
  } else if ((bytes[2] & 7) >= 1 && (bytes[2] & 7) <= 3) {
    const uint64_t start = 18 + uint64_t{bytes[0]} + le16(bytes, 5) * ((uint64_t{bytes[7]} + 7) / 8);
    const uint64_t pixelBytes = (uint64_t{bytes[16]} + 7) / 8;
    const uint64_t pixels = uint64_t{le16(bytes, 12)} * le16(bytes, 14);
    if (bytes[2] < 8) {
      need = start + pixels * pixelBytes;
    } else {
      // Run-length packets: walk them to find where the pixels end.
      need = start;
      uint64_t left = pixels;
      while (left > 0 && need < bytes.size()) {
        const uint8_t packet = bytes[need++];
        const uint64_t count = std::min<uint64_t>((packet & 0x7F) + 1, left);
        need += (packet & 0x80) ? pixelBytes : count * pixelBytes;
        left -= count;
      }
      if (left > 0) need = std::max<uint64_t>(need, bytes.size() + 1);
    }
  }
  if (need > bytes.size()) {
    error = "picture data truncated (" + std::to_string(bytes.size()) + " of " + std::to_string(need) + " bytes)";
    return false;
  }
  return true;
}

bool checkSize(int w, int h, std::string& error) {
  if (w <= 0 || h <= 0 || static_cast<uint32_t>(w) > kMaxImageSide || static_cast<uint32_t>(h) > kMaxImageSide) {
    error = "picture size " + std::to_string(w) + " x " + std::to_string(h) + " out of range";
    return false;
  }
  return true;
}

}  // namespace

bool looksLikeJpeg(std::span<const uint8_t> bytes) { return startsWith(bytes, {0xFF, 0xD8, 0xFF}); }
bool looksLikePng(std::span<const uint8_t> bytes) { return startsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A}); }
bool looksLikeBmp(std::span<const uint8_t> bytes) { return startsWith(bytes, {'B', 'M'}); }

bool pictureInfo(std::span<const uint8_t> bytes, uint32_t& width, uint32_t& height, bool& alpha, std::string& error) {
  if (!fitsInt(bytes, error)) return false;
  int w = 0, h = 0, comp = 0;
  if (looksLikeJpeg(bytes)) {
    TjHandle tj;
    if (!jpegInfo(tj, bytes, w, h, error)) return false;
    comp = 3;
  } else if (looksLikePng(bytes)) {
    uint32_t pw = 0, ph = 0;
    bool pngAlpha = false;
    if (!png::info(bytes, pw, ph, pngAlpha, error)) return false;
    w = static_cast<int>(std::min<uint32_t>(pw, INT_MAX));
    h = static_cast<int>(std::min<uint32_t>(ph, INT_MAX));
    comp = pngAlpha ? 4 : 3;
  } else if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp)) {
    error = std::string("unreadable picture: ") + stbi_failure_reason();
    return false;
  }
  if (!checkSize(w, h, error) || !pixelDataComplete(bytes, error)) return false;
  width = static_cast<uint32_t>(w);
  height = static_cast<uint32_t>(h);
  alpha = comp == 2 || comp == 4;
  return true;
}

bool decodePicture(std::span<const uint8_t> bytes, ArgbPixels& out, bool& alpha, std::string& error) {
  static_assert(std::endian::native == std::endian::little, "JPEG pixels are decoded as BGRA bytes");
  uint32_t width = 0, height = 0;
  if (!pictureInfo(bytes, width, height, alpha, error) || !pictureSizeAllowed(width, height, error)) return false;
  const size_t n = size_t{width} * height;
  try {
    if (looksLikeJpeg(bytes)) {
      // The decoder needs the whole picture's room up front. BGRA bytes are
      // ARGB words on a little-endian machine, so it decodes straight into the
      // pixels, and the alpha byte it writes is 0xFF.
      ArgbPixels px;
      px.width = width;
      px.height = height;
      px.pixels.resize(n);
      TjHandle tj;
      if (tj.h == nullptr ||
          tjDecompress2(tj.h, bytes.data(), static_cast<unsigned long>(bytes.size()),
                        reinterpret_cast<unsigned char*>(px.pixels.data()), static_cast<int>(width), 0,
                        static_cast<int>(height), TJPF_BGRA, TJFLAG_ACCURATEDCT) != 0) {
        // Warnings about stray bytes are common in real files and harmless; a
        // missing end means the picture is incomplete.
        const std::string why = tj.h ? tjGetErrorStr2(tj.h) : "decoder not available";
        std::string lower = why;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tj.h == nullptr || tjGetErrorCode(tj.h) == TJERR_FATAL || lower.find("premature end") != std::string::npos) {
          error = "JPEG: " + why;
          return false;
        }
      }
      out = std::move(px);
      return true;
    }
    if (looksLikePng(bytes)) return png::decode(bytes, out, alpha, error);
    // stb checks the data as it decodes and returns null, never throws, when
    // it is short or memory runs out; the pixels are allocated only once the
    // picture has been decoded.
    int w = 0, h = 0, comp = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp, 4), stbi_image_free);
    if (!rgba || static_cast<uint32_t>(w) != width || static_cast<uint32_t>(h) != height) {
      error = std::string("unreadable picture: ") + (rgba ? "size changed while decoding" : stbi_failure_reason());
      return false;
    }
    ArgbPixels px;
    px.width = width;
    px.height = height;
    px.pixels.resize(n);
    const stbi_uc* p = rgba.get();
    for (size_t i = 0; i < n; ++i) px.pixels[i] = argb(p[4 * i + 3], p[4 * i], p[4 * i + 1], p[4 * i + 2]);
    out = std::move(px);
    return true;
  } catch (const std::bad_alloc&) {
    error = "not enough memory for a picture of " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
}

bool encodePicture(Encoding encoding, const ArgbPixels& pixels, bool alpha, std::string& out) {
  const int comp = alpha ? 4 : 3;
  std::vector<uint8_t> data(pixels.pixels.size() * static_cast<size_t>(comp));
  for (size_t i = 0; i < pixels.pixels.size(); ++i) {
    const uint32_t c = pixels.pixels[i];
    uint8_t* d = data.data() + i * static_cast<size_t>(comp);
    d[0] = (c >> 16) & 0xFF;
    d[1] = (c >> 8) & 0xFF;
    d[2] = c & 0xFF;
    if (alpha) d[3] = static_cast<uint8_t>(c >> 24);
  }
  out.clear();
  const auto sink = [](void* context, void* bytes, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(bytes), static_cast<size_t>(size));
  };
  const int w = static_cast<int>(pixels.width), h = static_cast<int>(pixels.height);
  switch (encoding) {
    case Encoding::Png:
      return stbi_write_png_to_func(sink, &out, w, h, comp, data.data(), w * comp) != 0;
    case Encoding::Bmp:
      return stbi_write_bmp_to_func(sink, &out, w, h, comp, data.data()) != 0;
    case Encoding::Tga:
      return stbi_write_tga_to_func(sink, &out, w, h, comp, data.data()) != 0;
  }
  return false;
}

}  // namespace platform::gfx::codecs

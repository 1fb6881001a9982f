#pragma once
// Conversions between the picture formats. Every format goes through 32-bit
// ARGB pixels (alpha in the top byte), which the filters work on.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gfx/Image.h"

namespace platform::gfx {

// One level as ARGB pixels, row by row.
struct ArgbPixels {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
};

// Decodes one level; `bytes` must hold levelByteSize(format, width, height).
// Formats without alpha decode with alpha 0xFF. False for a format that is no
// image format or too few bytes.
bool decodeLevel(Format format, uint32_t width, uint32_t height, std::span<const uint8_t> bytes, ArgbPixels& out);
// Encodes ARGB pixels into one level of `format` (DXT through libsquish).
std::vector<uint8_t> encodeLevel(Format format, const ArgbPixels& in);

// Converts every level of `in` into `target`. kInvalidCall when either format
// is no image format or a level is short.
Result convertImage(const Image& in, Format target, Image& out);

}  // namespace platform::gfx

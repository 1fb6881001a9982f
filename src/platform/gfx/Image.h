#pragma once
// A picture on the CPU side: its size, its pixel format and its mip levels as
// bytes in that format (level 0 first, each level half the size of the one
// before, at least 1). Pixels are stored as the device expects them: 32-bit
// ARGB formats little-endian (bytes B, G, R, A), 16-bit formats as
// little-endian words, DXT formats as 4 x 4 blocks.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Types.h"

namespace platform::gfx {

struct Image {
  uint32_t width = 0;
  uint32_t height = 0;
  Format format = Format::Unknown;
  std::vector<std::vector<uint8_t>> levels;

  uint32_t levelWidth(uint32_t level) const { return width >> level ? width >> level : 1; }
  uint32_t levelHeight(uint32_t level) const { return height >> level ? height >> level : 1; }
};

// The formats pictures can be held in: A8R8G8B8, X8R8G8B8, A8B8G8R8, R8G8B8,
// R5G6B5, A1R5G5B5, X1R5G5B5, A4R4G4B4, X4R4G4B4, A8, DXT1, DXT3, DXT5.
bool isImageFormat(Format f);
bool isCompressed(Format f);
bool hasAlphaChannel(Format f);
// Bytes per pixel of an uncompressed format, bytes per 4 x 4 block of a DXT
// format, 0 for anything else.
uint32_t bytesPerUnit(Format f);
// Bytes of one level of that size; 0 for a format that is no image format.
uint64_t levelByteSize(Format f, uint32_t width, uint32_t height);
// Bytes of one row (uncompressed) or one row of blocks (DXT).
uint64_t rowPitch(Format f, uint32_t width);
// Number of levels of a full chain down to 1 x 1.
uint32_t mipChainLength(uint32_t width, uint32_t height);
// The smallest power of two not below n (1 for 0).
uint32_t nextPowerOfTwo(uint32_t n);

// The largest side the loaders accept; bigger pictures are refused as damaged.
inline constexpr uint32_t kMaxImageSide = 16384;
// The most pixels a decoded picture may have: 64 Mi (8192 x 8192 or
// 16384 x 4096), 256 MiB as ARGB. Every real texture fits; a small file that
// claims more (deflate and run lengths pack a huge blank picture into a few
// hundred kilobytes) is refused before its pixels are allocated.
inline constexpr uint64_t kMaxImagePixels = uint64_t{1} << 26;
// Whether a picture of that size may be decoded: both sides 1..kMaxImageSide
// and at most kMaxImagePixels pixels; otherwise false with the reason.
bool pictureSizeAllowed(uint32_t width, uint32_t height, std::string& error);

}  // namespace platform::gfx

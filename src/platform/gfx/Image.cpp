/*
 * Answers size and layout questions about pixel formats: which are supported, how many bytes a row
 * or level takes, and how long a mip chain is. bytesPerUnit is the base of the size calculations
 * and of isImageFormat, so a new format must be added there first.
 */
#include "platform/gfx/Image.h"

namespace platform::gfx {

bool pictureSizeAllowed(uint32_t width, uint32_t height, std::string& error) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) {
    error = "picture size " + size + " out of range";
    return false;
  }
  // The limit itself is allowed: 16384 x 4096 passes, 16384 x 4097 does not.
  if (uint64_t{width} * height > kMaxImagePixels) {
    error = "picture of " + size + " exceeds the limit of " + std::to_string(kMaxImagePixels) + " pixels";
    return false;
  }
  return true;
}

bool isImageFormat(Format f) { return bytesPerUnit(f) != 0; }

bool isCompressed(Format f) { return f == Format::DXT1 || f == Format::DXT3 || f == Format::DXT5; }

bool hasAlphaChannel(Format f) {
  switch (f) {
    case Format::A8R8G8B8:
    case Format::A8B8G8R8:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
    case Format::A8:
    case Format::DXT1:
    case Format::DXT3:
    case Format::DXT5:
      return true;
    default:
      return false;
  }
}

uint32_t bytesPerUnit(Format f) {
  switch (f) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
    case Format::A8B8G8R8:
      return 4;
    case Format::R8G8B8:
      return 3;
    case Format::R5G6B5:
    case Format::A1R5G5B5:
    case Format::X1R5G5B5:
    case Format::A4R4G4B4:
    case Format::X4R4G4B4:
      return 2;
    case Format::A8:
      return 1;
    case Format::DXT1:
      return 8;
    case Format::DXT3:
    case Format::DXT5:
      return 16;
    default:
      return 0;
  }
}

uint64_t rowPitch(Format f, uint32_t width) {
  // DXT widths round up to whole blocks: a DXT1 row 5 pixels wide has 2 blocks, 16 bytes.
  // Uncompressed rows have no padding, so 5 pixels of R8G8B8 take 15 bytes.
  const uint64_t units = isCompressed(f) ? (uint64_t{width} + 3) / 4 : width;
  return units * bytesPerUnit(f);
}

uint64_t levelByteSize(Format f, uint32_t width, uint32_t height) {
  const uint64_t rows = isCompressed(f) ? (uint64_t{height} + 3) / 4 : height;
  return rowPitch(f, width) * rows;
}

uint32_t mipChainLength(uint32_t width, uint32_t height) {
  uint32_t n = 1;
  // A side that reaches 0 early does no harm, as the other one keeps the loop going: 8 x 2 gives
  // 8, 4, 2, 1, so 4 levels.
  while (width > 1 || height > 1) {
    width >>= 1;
    height >>= 1;
    ++n;
  }
  return n;
}

// Doubles from 1, so 300 gives 512. The loop stops at 0x80000000, since one more shift would wrap
// to 0 and never reach n.
uint32_t nextPowerOfTwo(uint32_t n) {
  uint32_t p = 1;
  while (p < n && p < 0x80000000u) p <<= 1;
  return p;
}

}  // namespace platform::gfx

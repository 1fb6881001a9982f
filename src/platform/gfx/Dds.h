#pragma once
// Reader and writer of DDS picture files: 2D textures with their mip levels in
// the formats of Image.h. Every size taken from a file is checked against the
// bytes that are there before anything is read or allocated.
#include <cstdint>
#include <span>
#include <string>

#include "platform/gfx/Image.h"

namespace platform::gfx {

#pragma pack(push, 1)
struct DdsPixelFormat {
  uint32_t size;
  uint32_t flags;
  uint32_t fourCC;
  uint32_t rgbBitCount;
  uint32_t rBitMask;
  uint32_t gBitMask;
  uint32_t bBitMask;
  uint32_t aBitMask;
};

struct DdsHeader {
  uint32_t size;
  uint32_t flags;
  uint32_t height;
  uint32_t width;
  uint32_t pitchOrLinearSize;
  uint32_t depth;
  uint32_t mipMapCount;
  uint32_t reserved1[11];
  DdsPixelFormat pixelFormat;
  uint32_t caps;
  uint32_t caps2;
  uint32_t caps3;
  uint32_t caps4;
  uint32_t reserved2;
};
#pragma pack(pop)
static_assert(sizeof(DdsPixelFormat) == 32);
static_assert(sizeof(DdsHeader) == 124);

// "DDS " and the header.
inline constexpr size_t kDdsHeaderBytes = 4 + sizeof(DdsHeader);

struct DdsInfo {
  uint32_t width = 0, height = 0, mipLevels = 0;
  Format format = Format::Unknown;
};

// True when the bytes start like a DDS file.
bool looksLikeDds(std::span<const uint8_t> bytes);

// Reads the header only. On failure returns kInvalidData and says why in
// `error` (when given).
Result readDdsInfo(std::span<const uint8_t> bytes, DdsInfo& info, std::string* error = nullptr);

// Reads the whole picture with every level the file holds.
Result readDds(std::span<const uint8_t> bytes, Image& out, std::string* error = nullptr);

// The file image of `image` (all its levels), or an empty string when its
// format is no image format or its levels do not match its size.
std::string writeDds(const Image& image);

}  // namespace platform::gfx

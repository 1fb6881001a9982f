#pragma once
// Memory layout of the surface formats the layer stores: bytes per pixel or
// per 4x4 block, and the size of one level.
#include <cstdint>

#include "platform/gfx/Types.h"

namespace platform::gfx {

struct FormatInfo {
  bool supported = false;    // the layer can hold and draw textures of it
  bool compressed = false;   // 4x4 blocks
  uint32_t bytes = 0;        // per pixel, or per block when compressed
  bool hasAlpha = false;
};

FormatInfo formatInfo(Format format);

// Bytes from one row (of pixels, or of blocks) to the next.
uint32_t levelPitch(Format format, uint32_t width);
// Rows of pixels, or of blocks, in a level.
uint32_t levelRows(Format format, uint32_t height);

}  // namespace platform::gfx

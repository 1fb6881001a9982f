#pragma once
// The 40-byte vertex of every mesh the engine builds (position, normal, two
// texture-coordinate pairs; vertex format 0x212) and the arrays that hold
// vertices and 16-bit triangle indices.
#include <cstdint>
#include <vector>

#include "platform/gfx/Types.h"

struct TRovu3DVertex {
  platform::gfx::Vector3 Position;
  platform::gfx::Vector3 Normale;
  float tu = 0, tv = 0;
  float tu2 = 0, tv2 = 0;
};
static_assert(sizeof(TRovu3DVertex) == 40);

using TRovu3DVertexArray = std::vector<TRovu3DVertex>;
using TRovu3DIndexArray = std::vector<uint16_t>;

#pragma once
// Flexible vertex formats: a bit set naming which elements a vertex holds, in
// this order: position (3 floats, or 4 when pre-transformed), normal
// (3 floats), diffuse and specular colour (32-bit ARGB each), then up to eight
// texture-coordinate pairs (2 floats each). The bit values are the ones the
// program's files and callers use (0x212: position, normal, two pairs).
#include <cstdint>

namespace platform::gfx {

namespace fvf {
inline constexpr uint32_t kXyz = 0x002;
inline constexpr uint32_t kXyzRhw = 0x004;
inline constexpr uint32_t kNormal = 0x010;
inline constexpr uint32_t kDiffuse = 0x040;
inline constexpr uint32_t kSpecular = 0x080;
inline constexpr uint32_t kTexCountShift = 8;
inline constexpr uint32_t kTexCountMask = 0xF00;
inline constexpr uint32_t kTex1 = 0x100;
inline constexpr uint32_t kTex2 = 0x200;
}  // namespace fvf

// Byte offsets of the elements of one vertex; -1 where an element is absent.
struct VertexLayout {
  uint32_t size = 0;
  int32_t position = -1;
  int32_t normal = -1;
  int32_t diffuse = -1;
  int32_t specular = -1;
  uint32_t texCount = 0;
  int32_t texCoord[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  bool valid = false;  // false for bits this layer does not know
};

VertexLayout vertexLayout(uint32_t format);

}  // namespace platform::gfx

#pragma once
// Flexible vertex formats: a bit set naming the parts of a vertex in their
// fixed order (position, normal, diffuse, specular, texture pairs). The
// device reads vertices through the layout decoded here.
#include <cstdint>

namespace platform::gfx {

namespace Fvf {
inline constexpr uint32_t PositionMask = 0x400E, Xyz = 0x002, XyzRhw = 0x004, Normal = 0x010, PointSize = 0x020,
                          Diffuse = 0x040, Specular = 0x080, TexCountMask = 0xF00, TexCountShift = 8;
inline constexpr uint32_t tex(uint32_t n) { return n << TexCountShift; }
// Size code of texture set i in the upper bits: 0 two floats, 1 three, 2 four, 3 one.
inline constexpr uint32_t texCoordSize3(uint32_t i) { return 1u << (i * 2 + 16); }

// The formats the program uses.
inline constexpr uint32_t PosNormalTex2 = Xyz | Normal | tex(2);      // 0x212, 40 bytes
inline constexpr uint32_t RhwTex1 = XyzRhw | tex(1);                  // 0x104, 24 bytes
inline constexpr uint32_t RhwTex2 = XyzRhw | tex(2);                  // 0x204, 32 bytes
inline constexpr uint32_t PosDiffuse = Xyz | Diffuse;                 // 0x042, 16 bytes
inline constexpr uint32_t PosDiffuseTex1 = Xyz | Diffuse | tex(1);    // 0x142, 24 bytes
inline constexpr uint32_t PosTex1 = Xyz | tex(1);                     // 0x102, 20 bytes
}  // namespace Fvf

inline constexpr uint32_t kMaxTextureSets = 8;

// Where each part of a vertex lies; -1 for a part the format lacks.
struct VertexLayout {
  uint32_t stride = 0;
  bool pretransformed = false;  // position is x, y, z, rhw in screen pixels
  int32_t position = -1;
  int32_t normal = -1;
  int32_t pointSize = -1;
  int32_t diffuse = -1;
  int32_t specular = -1;
  uint32_t texSets = 0;
  int32_t texOffset[kMaxTextureSets] = {-1, -1, -1, -1, -1, -1, -1, -1};
  uint8_t texComponents[kMaxTextureSets] = {};
};

// Decodes a format; false for a format the layer cannot read (blend weights,
// no position, more than eight texture sets).
bool decodeVertexFormat(uint32_t fvf, VertexLayout& layout);

// Bytes of one vertex of the format; 0 for an unreadable format.
uint32_t vertexSize(uint32_t fvf);

}  // namespace platform::gfx

/*
 * Turns a vertex format's bits into byte offsets by walking the parts in their fixed order with a
 * running offset, whose final value is the stride. For 0x212 the normal lies at 12, two float
 * pairs at 24 and 32, and the stride is 40.
 */
#include "platform/gfx/VertexFormat.h"

namespace platform::gfx {

bool decodeVertexFormat(uint32_t fvf, VertexLayout& layout) {
  layout = VertexLayout{};
  uint32_t offset = 0;
  switch (fvf & Fvf::PositionMask) {
    case Fvf::Xyz:
      layout.position = 0;
      offset = 12;
      break;
    case Fvf::XyzRhw:
      layout.position = 0;
      layout.pretransformed = true;
      offset = 16;
      break;
    default:
      return false;  // no position, or blend weights the layer does not emulate
  }
  if (fvf & Fvf::Normal) {
    layout.normal = static_cast<int32_t>(offset);
    offset += 12;
  }
  if (fvf & Fvf::PointSize) {
    layout.pointSize = static_cast<int32_t>(offset);
    offset += 4;
  }
  if (fvf & Fvf::Diffuse) {
    layout.diffuse = static_cast<int32_t>(offset);
    offset += 4;
  }
  if (fvf & Fvf::Specular) {
    layout.specular = static_cast<int32_t>(offset);
    offset += 4;
  }
  const uint32_t sets = (fvf & Fvf::TexCountMask) >> Fvf::TexCountShift;
  // Must precede the loop: the count field can reach 15, but the layout arrays hold eight entries.
  if (sets > kMaxTextureSets) return false;
  layout.texSets = sets;
  for (uint32_t i = 0; i < sets; ++i) {
    static constexpr uint8_t kComponents[4] = {2, 3, 4, 1};
    // Two bits per set, from bit 16 up, index the table; code 0 means two floats, so plain formats
    // need no size bits.
    const uint8_t n = kComponents[(fvf >> (16 + 2 * i)) & 3];
    layout.texOffset[i] = static_cast<int32_t>(offset);
    layout.texComponents[i] = n;
    offset += 4u * n;
  }
  layout.stride = offset;
  return true;
}

uint32_t vertexSize(uint32_t fvf) {
  VertexLayout layout;
  return decodeVertexFormat(fvf, layout) ? layout.stride : 0;
}

}  // namespace platform::gfx

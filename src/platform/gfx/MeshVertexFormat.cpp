/*
 * Turns the bits of a vertex format into byte offsets by packing the elements without gaps in a
 * fixed order. For 0x212 the normal lies at 12, the two pairs at 24 and 32, and the size is 40.
 */
#include "platform/gfx/MeshVertexFormat.h"

namespace platform::gfx {

VertexLayout vertexLayout(uint32_t format) {
  VertexLayout l;
  constexpr uint32_t known = fvf::kXyz | fvf::kXyzRhw | fvf::kNormal | fvf::kDiffuse | fvf::kSpecular |
                             fvf::kTexCountMask;
  const uint32_t positionBits = format & (fvf::kXyz | fvf::kXyzRhw);
  l.texCount = (format & fvf::kTexCountMask) >> fvf::kTexCountShift;
  // Unknown bits, both position kinds at once or more than eight pairs leave valid false.
  if ((format & ~known) != 0 || positionBits == (fvf::kXyz | fvf::kXyzRhw) || l.texCount > 8) return l;
  uint32_t at = 0;
  if (positionBits != 0) {
    l.position = 0;
    at = positionBits == fvf::kXyz ? 12 : 16;
  }
  const auto take = [&at](int32_t& offset, uint32_t bytes) {
    offset = static_cast<int32_t>(at);
    at += bytes;
  };
  if (format & fvf::kNormal) take(l.normal, 12);
  if (format & fvf::kDiffuse) take(l.diffuse, 4);
  if (format & fvf::kSpecular) take(l.specular, 4);
  for (uint32_t t = 0; t < l.texCount; ++t) take(l.texCoord[t], 8);
  l.size = at;
  l.valid = true;
  return l;
}

}  // namespace platform::gfx

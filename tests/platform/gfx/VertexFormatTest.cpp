/*
 * Checks that decodeVertexFormat turns a format code into the right stride and field offsets, and
 * that formats it cannot lay out are refused.
 */
#include "platform/gfx/VertexFormat.h"

#include <gtest/gtest.h>

namespace platform::gfx {
namespace {

TEST(VertexFormat, SizesAndOffsetsOfTheFormatsInUse) {
  struct Case {
    uint32_t fvf, size;
    int32_t diffuse, tex0;
  };
  // Offsets add up in field order, with -1 for an absent field: position and normal take 12 bytes
  // each, so PosNormalTex2 has its first texture pair at 24 and ends at 24 + 2 * 8 = 40.
  for (const Case c : {Case{Fvf::PosNormalTex2, 40, -1, 24}, Case{Fvf::RhwTex1, 24, -1, 16},
                       Case{Fvf::RhwTex2, 32, -1, 16}, Case{Fvf::PosDiffuse, 16, 12, -1},
                       Case{Fvf::PosDiffuseTex1, 24, 12, 16}, Case{Fvf::PosTex1, 20, -1, 12}}) {
    VertexLayout layout;
    ASSERT_TRUE(decodeVertexFormat(c.fvf, layout)) << c.fvf;
    EXPECT_EQ(layout.stride, c.size) << c.fvf;
    EXPECT_EQ(layout.diffuse, c.diffuse) << c.fvf;
    EXPECT_EQ(layout.texOffset[0], c.tex0) << c.fvf;
  }
  VertexLayout layout;
  // Set 0 holds three floats here, so set 1 starts at 12 + 12 = 24 instead of 20.
  ASSERT_TRUE(decodeVertexFormat(Fvf::Xyz | Fvf::tex(2) | Fvf::texCoordSize3(0), layout));
  EXPECT_EQ(layout.texOffset[1], 24);
  EXPECT_FALSE(decodeVertexFormat(Fvf::Normal, layout)) << "no position";
  EXPECT_FALSE(decodeVertexFormat(0x006, layout)) << "blend weights";
  EXPECT_EQ(vertexSize(Fvf::Xyz | Fvf::tex(9)), 0u);
}

}  // namespace
}  // namespace platform::gfx

#include "platform/gfx/MeshDraw.h"

#include <gtest/gtest.h>

#include "GfxFixture.h"

namespace gfxtest {
namespace {

class MeshDrawTest : public GfxTest {
 protected:
  // Two quads side by side in clip space, the left one of subset 1 and the
  // right one of subset 0, their faces interleaved: 1, 0, 1, 0. The ninth
  // vertex is used by no face.
  std::unique_ptr<Mesh> twoQuads() {
    std::unique_ptr<Mesh> m;
    EXPECT_EQ(Mesh::create(4, 9, Fvf::Xyz | Fvf::Normal, m), kOk);
    const Vector3 corners[8] = {{-1, -1, 0.5f}, {0, -1, 0.5f}, {-1, 1, 0.5f}, {0, 1, 0.5f},
                                {0, -1, 0.5f},  {1, -1, 0.5f}, {0, 1, 0.5f},  {1, 1, 0.5f}};
    for (uint32_t v = 0; v < 8; ++v) {
      m->setPosition(v, corners[v]);
      m->setNormal(v, {0, 0, -1});
    }
    const uint16_t indices[12] = {0, 2, 1, 4, 6, 5, 1, 2, 3, 5, 6, 7};
    std::copy(std::begin(indices), std::end(indices), m->indices().begin());
    const uint32_t attributes[4] = {1, 0, 1, 0};
    std::copy(std::begin(attributes), std::end(attributes), m->attributes().begin());
    return m;
  }

  // Lit with no lights, a subset shows its material's emissive colour.
  void drawInColour(MeshDraw& draw, uint32_t subset, ColorValue colour) {
    Material material;
    material.emissive = colour;
    device_->setMaterial(material);
    EXPECT_EQ(draw.drawSubset(*device_, subset), kOk);
  }

  void SetUp() override {
    GfxTest::SetUp();
    device_->setRenderState(RenderState::Lighting, 1);
  }
};

TEST_F(MeshDrawTest, EachSubsetDrawsInItsMaterialsColour) {
  const ColorValue red{1, 0, 0, 1}, green{0, 1, 0, 1};
  for (bool optimized : {false, true}) {
    SCOPED_TRACE(optimized ? "from the attribute table" : "from runs of attributes");
    auto mesh = twoQuads();
    if (optimized) {
      ASSERT_EQ(mesh->optimize(kMeshOptimizeAttrSort | kMeshOptimizeCompact), kOk);
      ASSERT_EQ(mesh->attributeTable().size(), 2u);
    }
    MeshDraw draw(*mesh);
    device_->clear(ClearFlag::Target, 0, 1.0f, 0);
    drawInColour(draw, 0, red);
    drawInColour(draw, 1, green);
    EXPECT_EQ(draw.drawSubset(*device_, 7), kOk) << "a subset without faces draws nothing";
    const auto px = readBack();
    for (uint32_t y : {2u, 16u, 29u}) {
      EXPECT_RGB_NEAR(px[y * kSize + 4], 0, 255, 0, 1);
      EXPECT_RGB_NEAR(px[y * kSize + 27], 255, 0, 0, 1);
    }
  }
}

TEST_F(MeshDrawTest, ChangedMeshIsDrawnAsItIsNow) {
  auto mesh = twoQuads();
  ASSERT_EQ(mesh->optimize(kMeshOptimizeAttrSort), kOk);
  MeshDraw draw(*mesh);
  const ColorValue blue{0, 0, 1, 1};
  drawInColour(draw, 1, blue);
  EXPECT_RGB_NEAR(pixel(4, 16), 0, 0, 255, 1);

  // The left quad shrinks to its lower half.
  mesh->setPosition(2, {-1, 0, 0.5f});
  mesh->setPosition(3, {0, 0, 0.5f});
  device_->clear(ClearFlag::Target, 0, 1.0f, 0);
  drawInColour(draw, 1, blue);
  EXPECT_RGB_NEAR(pixel(4, 4), 0, 0, 0, 1);
  EXPECT_RGB_NEAR(pixel(4, 28), 0, 0, 255, 1);

  // The right quad joins subset 1, and compaction drops the unused vertex.
  auto attributes = mesh->attributes();
  std::fill(attributes.begin(), attributes.end(), 1u);
  ASSERT_EQ(mesh->optimize(kMeshOptimizeAttrSort | kMeshOptimizeCompact), kOk);
  ASSERT_EQ(mesh->vertexCount(), 8u);
  device_->clear(ClearFlag::Target, 0, 1.0f, 0);
  drawInColour(draw, 1, blue);
  EXPECT_RGB_NEAR(pixel(27, 4), 0, 0, 255, 1);
  EXPECT_RGB_NEAR(pixel(4, 28), 0, 0, 255, 1);
}

}  // namespace
}  // namespace gfxtest

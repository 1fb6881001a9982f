/*
 * Checks the way from a font name to a file, and from an opened font to measured and drawn text.
 * Measuring and drawing are tied together: the extent reported for a text bounds the pixels that
 * drawing it may touch. The expectations are ranges and relations rather than exact images, which
 * leaves room for differences between rasterizer builds.
 */
#include "platform/text/GlyphRasterizer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/text/FontFace.h"

namespace {

using namespace platform::text;

TEST(FontFaceTest, NamesResolveToInstalledFilesWithAStandIn) {
  // Unknown and empty names must also yield an existing file, so callers need no case for a
  // missing font.
  for (const char* name : {"Arial", "DejaVu Sans", "No Such Face At All", ""}) {
    SCOPED_TRACE(name);
    const FontFile f = findFontFile(name, false, false);
    EXPECT_TRUE(std::filesystem::is_regular_file(f.path)) << f.path;
  }
  EXPECT_TRUE(findFontFile("DejaVu Sans", true, false).bold);
  EXPECT_FALSE(findFontFile("DejaVu Sans", false, false).bold);
}

class RasterizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    font_ = GlyphRasterizer::open({"DejaVu Sans", 16, false, false}, error);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use font_
    // without checking it for null.
    ASSERT_TRUE(font_) << error;
  }
  std::unique_ptr<GlyphRasterizer> font_;
};

TEST_F(RasterizerTest, ExtentIsTheSumOfAdvancesByTheCellHeight) {
  std::string error;
  TextExtent x, xx, m, empty;
  ASSERT_TRUE(font_->measure("x", x, error));
  ASSERT_TRUE(font_->measure("xx", xx, error));
  ASSERT_TRUE(font_->measure("m", m, error));
  ASSERT_TRUE(font_->measure("", empty, error));
  EXPECT_GT(x.width, 4);
  // Exact equality: the advance of a glyph may not depend on its neighbour or on rounding of the
  // sum.
  EXPECT_EQ(xx.width, 2 * x.width);
  EXPECT_GT(m.width, x.width);
  EXPECT_EQ(empty.width, 0);
  // The cell holds ascent and descent: more than the em height, the same for every text.
  EXPECT_GE(x.height, 16);
  EXPECT_LE(x.height, 24);
  EXPECT_EQ(m.height, x.height);
  EXPECT_EQ(empty.height, x.height);
}

TEST_F(RasterizerTest, DrawsGreyCoverageInsideTheCellAndClipsAtTheEdges) {
  constexpr uint32_t w = 40, h = 30;
  std::vector<uint32_t> pixels(w * h + 16, 0xDEADBEEF);  // a guard after the bitmap
  // Zero marks untouched pixels, which the loop below skips. The guard keeps its pattern.
  std::fill(pixels.begin(), pixels.begin() + w * h, 0u);
  std::string error;
  TextExtent cell;
  ASSERT_TRUE(font_->measure("H", cell, error));
  ASSERT_TRUE(font_->draw("H", 5, 4, pixels.data(), w, h, error));
  int ink = 0;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      const uint32_t p = pixels[y * w + x];
      if (p == 0) continue;
      EXPECT_EQ(p >> 24, 0u);
      EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF);  // grey
      // The casts keep the comparison signed, as the extent is. With a height of at most 24, the
      // cell ends by row 28 and fits the bitmap whole.
      EXPECT_GE(int(x), 5);
      EXPECT_LT(int(x), 5 + cell.width);
      EXPECT_GE(int(y), 4);
      EXPECT_LT(int(y), 4 + cell.height);
      if ((p & 0xFF) == 0xFF) ++ink;
    }
  EXPECT_GT(ink, 20);  // the stems are solid
  // Text hanging over every edge is cut off, nothing written beyond the bitmap.
  ASSERT_TRUE(font_->draw("WWWWWW", -7, -5, pixels.data(), w, h, error));
  // Only 10 columns and 10 rows remain from here, so this call crosses the right and bottom edges,
  // the one before it the left and top.
  ASSERT_TRUE(font_->draw("WWWWWW", 30, 20, pixels.data(), w, h, error));
  for (size_t i = w * h; i < pixels.size(); ++i) EXPECT_EQ(pixels[i], 0xDEADBEEFu);
}

}  // namespace

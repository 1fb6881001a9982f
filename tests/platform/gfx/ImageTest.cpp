/*
 * Runs the image code on small pixel arrays in memory, with no device. Pixels are ARGB words that
 * go through encodeLevel into the bytes of a format and back through decodeLevel, while resizing,
 * halving and colour keying work on the words themselves. Expected values are exact, so the tests
 * also pin down rounding and byte order.
 */
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageConvert.h"
#include "platform/gfx/ImageFilter.h"

#include <gtest/gtest.h>

using namespace platform::gfx;

namespace {

// Colours every format holds exactly (channels at the ends of the range),
// one per 4 x 4 block so that the block formats keep them too.
ArgbPixels checker(uint32_t w, uint32_t h) {
  // The transparent entry is black because DXT1 decodes its transparent texel as black. A 12 x 8
  // image uses the entries 0, 1, 2 in its upper blocks and 2, 3, 4 in its lower ones.
  const uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0x00000000u, 0xFF000000u};
  ArgbPixels p{w, h, {}};
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) p.pixels.push_back(colours[(x / 4 + 2 * (y / 4)) % 6]);
  return p;
}

}  // namespace

TEST(Image, SizesOfLevelsAndChains) {
  EXPECT_EQ(levelByteSize(Format::A8R8G8B8, 3, 2), 24u);
  EXPECT_EQ(levelByteSize(Format::R5G6B5, 3, 2), 12u);
  // Block formats round up to whole 4 x 4 blocks: one pixel still takes a block, and 5 x 9 takes 2
  // x 3 of them.
  EXPECT_EQ(levelByteSize(Format::DXT1, 1, 1), 8u);
  EXPECT_EQ(levelByteSize(Format::DXT5, 5, 9), 16u * 2 * 3);
  EXPECT_EQ(levelByteSize(Format::D24S8, 4, 4), 0u);
  // 300, 150, 75, 37, 18, 9, 4, 2, 1: the longer side decides, halved and rounded down.
  EXPECT_EQ(mipChainLength(300, 100), 9u);
  EXPECT_EQ(mipChainLength(1, 1), 1u);
  EXPECT_EQ(nextPowerOfTwo(300), 512u);
  EXPECT_EQ(nextPowerOfTwo(128), 128u);
  Image img{5, 2, Format::A8R8G8B8, {}};
  EXPECT_EQ(img.levelWidth(2), 1u);
  EXPECT_EQ(img.levelHeight(1), 1u);
}

TEST(Image, EveryFormatRoundTripsThroughArgb) {
  const ArgbPixels src = checker(12, 8);
  for (Format f : {Format::A8R8G8B8, Format::X8R8G8B8, Format::A8B8G8R8, Format::R8G8B8, Format::R5G6B5,
                   Format::A1R5G5B5, Format::X1R5G5B5, Format::A4R4G4B4, Format::X4R4G4B4, Format::A8, Format::DXT1,
                   Format::DXT3, Format::DXT5}) {
    SCOPED_TRACE(static_cast<uint32_t>(f));
    const auto bytes = encodeLevel(f, src);
    ASSERT_EQ(bytes.size(), levelByteSize(f, 12, 8));
    ArgbPixels back;
    ASSERT_TRUE(decodeLevel(f, 12, 8, bytes, back));
    for (size_t i = 0; i < src.pixels.size(); ++i) {
      uint32_t want = src.pixels[i];
      // A format without alpha decodes as opaque, and A8 comes back with its colour channels at
      // zero.
      if (!hasAlphaChannel(f)) want |= 0xFF000000u;
      if (f == Format::A8) want &= 0xFF000000u;
      ASSERT_EQ(back.pixels[i], want) << i;
    }
  }
  ArgbPixels back;
  // 8 x 8 pixels of four bytes need 256 bytes, so ten are refused.
  EXPECT_FALSE(decodeLevel(Format::A8R8G8B8, 8, 8, std::vector<uint8_t>(10), back));
  EXPECT_FALSE(decodeLevel(Format::D24S8, 1, 1, std::vector<uint8_t>(10), back));
}

TEST(Image, SixteenBitFormatsKeepTheirBitLayout) {
  const ArgbPixels one{1, 1, {0x80FF8000u}};
  auto r565 = encodeLevel(Format::R5G6B5, one);
  // Green 128 scales to 128 * 63 / 255 = 31.6, stored as 32; the low byte comes first.
  EXPECT_EQ(r565[0] | (r565[1] << 8), (31u << 11) | (32u << 5) | 0u);
  auto a4 = encodeLevel(Format::A4R4G4B4, one);
  EXPECT_EQ(a4[0] | (a4[1] << 8), 0x8F80u);
  auto argb8 = encodeLevel(Format::A8R8G8B8, one);
  EXPECT_EQ(argb8, (std::vector<uint8_t>{0x00, 0x80, 0xFF, 0x80}));
}

TEST(Image, ConvertImageConvertsEveryLevel) {
  Image in{4, 2, Format::X8R8G8B8, {encodeLevel(Format::X8R8G8B8, checker(4, 2))}};
  ASSERT_EQ(generateMips(in, 0), kOk);
  ASSERT_EQ(in.levels.size(), 3u);
  Image out;
  ASSERT_EQ(convertImage(in, Format::R5G6B5, out), kOk);
  ASSERT_EQ(out.levels.size(), 3u);
  EXPECT_EQ(out.levels[2].size(), 2u);
  EXPECT_EQ(convertImage(in, Format::D16, out), kInvalidCall);
}

TEST(Image, ColourKeyTurnsExactlyTheKeyedPixelsTransparent) {
  // The third pixel has the key's colour but another alpha, so it stays: the key is compared with
  // all four channels.
  ArgbPixels p{3, 1, {0xFFFF00FFu, 0xFFFF00FEu, 0x00FF00FFu}};
  EXPECT_EQ(applyColorKey(p, 0xFFFF00FFu), 1u);
  EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0u, 0xFFFF00FEu, 0x00FF00FFu}));
}

TEST(Image, ResizeNearestAndLinear) {
  const ArgbPixels two{2, 1, {0xFF000000u, 0xFFFFFFFFu}};
  const ArgbPixels nearest = resizePixels(two, 4, 1, Filter::None);
  EXPECT_EQ(nearest.pixels, (std::vector<uint32_t>{0xFF000000u, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu}));
  const ArgbPixels linear = resizePixels(two, 4, 1, Filter::Linear);
  EXPECT_EQ(linear.pixels[0], 0xFF000000u);
  // The centre of pixel 1 maps to 1.5 * 2 / 4 - 0.5 = 0.25, and 0.25 * 255 rounds to 64.
  EXPECT_EQ(linear.pixels[1], 0xFF404040u);  // a quarter of the way
  EXPECT_EQ(linear.pixels[3], 0xFFFFFFFFu);
  const ArgbPixels big = resizePixels(checker(300, 100), 512, 128, Filter::Linear);
  EXPECT_EQ(big.pixels.size(), 512u * 128u);
}

TEST(Image, MipChainAveragesAndStopsAtOnePixel) {
  ArgbPixels p{2, 2, {0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u}};
  // Two black and two white pixels average 127.5, which rounds up to 0x80.
  EXPECT_EQ(halvePixels(p).pixels, (std::vector<uint32_t>{0xFF808080u}));
  Image img{8, 2, Format::A8R8G8B8, {encodeLevel(Format::A8R8G8B8, checker(8, 2))}};
  ASSERT_EQ(generateMips(img, 0), kOk);
  ASSERT_EQ(img.levels.size(), 4u);  // 8x2, 4x1, 2x1, 1x1
  EXPECT_EQ(img.levels[3].size(), 4u);
  // A count below the present chain length shortens the chain, and one above the possible length
  // is capped at four levels.
  ASSERT_EQ(generateMips(img, 2), kOk);
  EXPECT_EQ(img.levels.size(), 2u);
  ASSERT_EQ(generateMips(img, 99), kOk);
  EXPECT_EQ(img.levels.size(), 4u);
}

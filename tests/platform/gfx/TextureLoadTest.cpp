/*
 * Turns pictures into device textures and judges them by what the device draws or what the texture
 * gives back. Pictures are written to a temporary directory, held in memory or passed as an Image
 * straight to createTextureFromImage. The result is then drawn on a full quad and sampled from the
 * back buffer, or its levels are read back and compared byte for byte. Three of the four tests
 * start from quarters(), whose layout expectQuarters() looks for on screen.
 */
#include "platform/gfx/TextureLoad.h"

#include <gtest/gtest.h>

#include "GfxFixture.h"
#include "TempDir.h"
#include "platform/gfx/Dds.h"
#include "platform/gfx/ImageConvert.h"

namespace gfxtest {
namespace {

using testsupport::TempDir;

constexpr Color kRed = argb(255, 255, 0, 0), kGreen = argb(255, 0, 255, 0), kBlue = argb(255, 0, 0, 255),
                kWhite = argb(255, 255, 255, 255), kMagenta = argb(255, 255, 0, 255);

// An 8 x 8 picture of four 4 x 4 quarters: red, green / blue, white. Every
// DXT block is one colour, so even DXT1 keeps it exactly.
ArgbPixels quarters() {
  ArgbPixels p{8, 8, {}};
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 8; ++x) p.pixels.push_back(y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite));
  return p;
}

// Encodes level 0 only; a test that wants a chain calls generateMips on the result afterwards.
Image imageOf(const ArgbPixels& p, Format f) { return Image{p.width, p.height, f, {encodeLevel(f, p)}}; }

// Built from an iterator range, so zero bytes inside a level are kept and do not end the string.
std::string bytesOf(const std::vector<uint8_t>& v) { return {v.begin(), v.end()}; }

class TextureLoadTest : public GfxTest {
 protected:
  // The picture's four quarters on the screen-covering quad: the texture's
  // top row lies at the top of the back buffer.
  void expectQuarters() {
    // The pixels are indexed as packed rows of kSize, so the point (24, 8) is element 8 * kSize +
    // 24. Each sample lies well inside its quarter, away from the edges where filtering could mix
    // two colours.
    const auto px = readBack();
    const auto at = [&](uint32_t x, uint32_t y) { return px[y * kSize + x]; };
    EXPECT_RGB_NEAR(at(8, 8), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(at(24, 8), 0, 255, 0, 2);
    EXPECT_RGB_NEAR(at(8, 24), 0, 0, 255, 2);
    EXPECT_RGB_NEAR(at(24, 24), 255, 255, 255, 2);
  }
};

TEST_F(TextureLoadTest, PictureFilesLoadIntoTexturesThatShowTheirPixels) {
  TempDir dir;
  const ArgbPixels pic = quarters();
  ASSERT_EQ(saveTextureFile(dir / "q.png", ImageFileFormat::Png, imageOf(pic, Format::X8R8G8B8)), kOk);
  ASSERT_EQ(saveTextureFile(dir / "q.bmp", ImageFileFormat::Bmp, imageOf(pic, Format::X8R8G8B8)), kOk);
  struct Case {
    std::string file;
    Format format;  // of the texture
  };
  std::vector<Case> cases = {{"q.png", Format::X8R8G8B8}, {"q.bmp", Format::X8R8G8B8}};
  // DDS files with their mip chains; the byte order textures lack is converted.
  const std::pair<Format, Format> dds[] = {
      {Format::A8R8G8B8, Format::A8R8G8B8}, {Format::DXT1, Format::DXT1}, {Format::A8B8G8R8, Format::A8R8G8B8}};
  // The list already holds the two plain pictures, so the names run q2.dds, q3.dds, q4.dds and no
  // case overwrites another's file.
  for (const auto& [file, texture] : dds) {
    Image mipped = imageOf(pic, file);
    ASSERT_EQ(generateMips(mipped, 0), kOk);
    const std::string name = "q" + std::to_string(cases.size()) + ".dds";
    dir.write(name, writeDds(mipped));
    cases.push_back({name, texture});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::shared_ptr<Texture> t;
    ImageInfo info;
    ASSERT_EQ(loadTextureFromFile(*device_, dir / c.file, TextureLoadOptions{}, t, &info), kOk);
    EXPECT_EQ(t->format(), c.format);
    EXPECT_EQ(t->levelCount(), 4u) << "mip count 0 gives the full chain";
    EXPECT_EQ(info.width, 8u);
    device_->setTexture(0, t);
    // Each case draws the same picture, so without this clear a draw that did nothing would leave
    // the previous case's quarters on the target and still pass.
    device_->clear(ClearFlag::Target, 0, 1.0f, 0);
    drawFullQuad(kWhite);
    expectQuarters();
  }

  // From memory, with one level and a size made a power of two.
  const std::string png = testsupport::readFile(dir / "q.png");
  // The span only views the string's bytes, so png has to outlive both loads below.
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(png.data()), png.size());
  TextureLoadOptions o;
  o.mipLevels = 1;
  // Neither side is a power of two: 6 goes up to 8 and 3 to 4, although the picture itself is 8 x
  // 8.
  o.width = 6;
  o.height = 3;
  o.powerOfTwo = true;
  std::shared_ptr<Texture> t;
  ASSERT_EQ(loadTextureFromMemory(*device_, bytes, o, t), kOk);
  EXPECT_EQ(t->levelCount(), 1u);
  EXPECT_EQ(t->width(), 8u);
  EXPECT_EQ(t->height(), 4u);
  // The size options stay set, so the texture is again 8 x 4. Its full chain would be 8x4, 4x2,
  // 2x1, 1x1; the count of 2 stops it after the second level.
  o.mipLevels = 2;
  ASSERT_EQ(loadTextureFromMemory(*device_, bytes, o, t), kOk);
  EXPECT_EQ(t->levelCount(), 2u);
}

TEST_F(TextureLoadTest, DamagedPictureGivesTheLoadersCodeAndNoTexture) {
  TempDir dir;
  Image img = imageOf(quarters(), Format::A8R8G8B8);
  const std::string dds = writeDds(img);
  // The 8 x 8 level takes 256 bytes behind a 128-byte header. Dropping 10 bytes leaves the header
  // whole and only the pixel data short, so the failure comes from the data.
  const auto cut = dir.write("cut.dds", dds.substr(0, dds.size() - 10));
  // Starts out holding a real texture, so the null check after the load shows that a failed load
  // clears the result.
  std::shared_ptr<Texture> t = solidTexture(kRed);
  EXPECT_EQ(loadTextureFromFile(*device_, cut, TextureLoadOptions{}, t), kInvalidData);
  EXPECT_EQ(t, nullptr);
  EXPECT_EQ(loadTextureFromFile(*device_, dir / "missing.png", TextureLoadOptions{}, t), kNotAvailable);
  // An image whose level does not match its size never becomes a texture.
  img.levels[0].pop_back();
  // The level now has 255 bytes where 8 x 8 pixels of 4 bytes need 256.
  EXPECT_EQ(createTextureFromImage(*device_, img, t), kInvalidCall);
  EXPECT_EQ(t, nullptr);
}

TEST_F(TextureLoadTest, ColourKeyedTextureShowsTheBackgroundUnderAlphaTest) {
  TempDir dir;
  ArgbPixels pic = quarters();
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 4; ++x) pic.pixels[y * 8 + x] = kMagenta;  // the red quarter is keyed
  ASSERT_EQ(saveTextureFile(dir / "k.bmp", ImageFileFormat::Bmp, imageOf(pic, Format::X8R8G8B8)), kOk);
  TextureLoadOptions o;
  o.mipLevels = 1;
  o.colorKey = kMagenta;
  std::shared_ptr<Texture> t;
  ASSERT_EQ(loadTextureFromFile(*device_, dir / "k.bmp", o, t), kOk);
  EXPECT_EQ(t->format(), Format::A8R8G8B8) << "a file without alpha gains it for the key";
  // Keyed texels have alpha 0, which is not greater than 0x80, so their pixels are dropped and the
  // cleared background stays. The other quarters have alpha 255 and pass.
  device_->setRenderState(RenderState::AlphaTestEnable, 1);
  device_->setRenderState(RenderState::AlphaFunc, Cmp::Greater);
  device_->setRenderState(RenderState::AlphaRef, 0x80);
  device_->setTexture(0, t);
  const Color background = argb(255, 40, 50, 60);
  device_->clear(ClearFlag::Target, background, 1.0f, 0);
  drawFullQuad(kWhite);
  const auto px = readBack();
  // Compared exactly, since only the clear should have written here; the drawn quarters below get
  // a tolerance of 2.
  EXPECT_EQ(px[8 * kSize + 8], background);
  EXPECT_EQ(px[2 * kSize + 2], background);
  EXPECT_RGB_NEAR(px[8 * kSize + 24], 0, 255, 0, 2);
  EXPECT_RGB_NEAR(px[24 * kSize + 8], 0, 0, 255, 2);
  EXPECT_RGB_NEAR(px[24 * kSize + 24], 255, 255, 255, 2);
}

TEST_F(TextureLoadTest, TextureReadBackAndSavedAsDdsReloadsEqual) {
  TempDir dir;
  for (Format f : {Format::A8R8G8B8, Format::R5G6B5, Format::DXT1, Format::DXT5}) {
    SCOPED_TRACE(static_cast<uint32_t>(f));
    ArgbPixels pic{12, 8, {}};
    // Alpha falls from 255 at the first pixel to 160 at the last (i = 95), so it varies without
    // ever reaching the lower half of its range.
    for (uint32_t i = 0; i < 12 * 8; ++i) pic.pixels.push_back(argb(0xFF - i, i * 7, i * 13, i * 29));
    Image source = imageOf(pic, f);
    ASSERT_EQ(generateMips(source, 0), kOk);
    std::shared_ptr<Texture> t;
    ASSERT_EQ(createTextureFromImage(*device_, source, t), kOk);
    // The sizes are 12x8, 6x4, 3x2 and 1x1. The smaller ones are not whole multiples of a 4 x 4
    // DXT block, so partly filled blocks make the trip too.
    ASSERT_EQ(t->levelCount(), 4u);

    Image back;
    ASSERT_EQ(readTextureImage(*t, back), kOk);
    ASSERT_EQ(saveTextureFile(dir / "back.dds", ImageFileFormat::Dds, back), kOk);
    Image reloaded;
    ASSERT_EQ(loadTextureFile(dir / "back.dds", TextureLoadOptions{}, reloaded), kOk);
    EXPECT_EQ(reloaded.format, f);
    EXPECT_EQ(reloaded.width, 12u);
    EXPECT_EQ(reloaded.height, 8u);
    ASSERT_EQ(reloaded.levels.size(), source.levels.size());
    // Compared with the source rather than with the image read back, so a loss in the texture or
    // in the file would show. Equal bytes also mean that DXT blocks came through unchanged, which
    // decoding and encoding them again would not ensure.
    for (size_t level = 0; level < source.levels.size(); ++level)
      EXPECT_EQ(bytesOf(reloaded.levels[level]), bytesOf(source.levels[level])) << "level " << level;
  }
  std::shared_ptr<Texture> premultiplied;
  // The device accepts a DXT2 texture, whose colours are premultiplied by alpha, but reading it
  // back as an Image is refused.
  ASSERT_EQ(device_->createTexture(4, 4, 1, 0, Format::DXT2, Pool::Managed, premultiplied), kOk);
  Image none;
  EXPECT_EQ(readTextureImage(*premultiplied, none), kInvalidCall);
}

}  // namespace
}  // namespace gfxtest

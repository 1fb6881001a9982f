/*
 * Writes images to DDS bytes in memory, reads them back and compares, then feeds damaged bytes to
 * the reader. The images come from gradient(), so each has a mip chain that both sides must size
 * alike. A failed read has to name its reason and leave the output image alone; a failed write
 * gives an empty string.
 */
#include "platform/gfx/Dds.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gfx/ImageConvert.h"
#include "platform/gfx/ImageFilter.h"

using namespace platform::gfx;

namespace {

Image gradient(Format f, uint32_t w, uint32_t h) {
  ArgbPixels p{w, h, {}};
  for (uint32_t i = 0; i < w * h; ++i) p.pixels.push_back(argb(255, (i * 16) & 0xFF, 0x80, 0));
  Image img{w, h, f, {encodeLevel(f, p)}};
  // Zero sets no limit on the chain: 32x8 ends up with six levels, 32, 16, 8, 4, 2 and 1 wide.
  generateMips(img, 0);
  return img;
}

std::span<const uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

TEST(Dds, WriteThenReadKeepsFormatLevelsAndBytes) {
  for (Format f : {Format::A8R8G8B8, Format::X8R8G8B8, Format::R8G8B8, Format::R5G6B5, Format::A1R5G5B5,
                   Format::A4R4G4B4, Format::A8, Format::DXT1, Format::DXT3, Format::DXT5}) {
    SCOPED_TRACE(static_cast<uint32_t>(f));
    const Image img = gradient(f, 16, 4);
    const std::string file = writeDds(img);
    ASSERT_FALSE(file.empty());
    Image back;
    ASSERT_EQ(readDds(bytesOf(file), back), kOk);
    EXPECT_EQ(back.format, f);
    EXPECT_EQ(back.width, 16u);
    EXPECT_EQ(back.height, 4u);
    EXPECT_EQ(back.levels, img.levels);
  }
}

TEST(Dds, DamagedFilesFailWithAReason) {
  const std::string good = writeDds(gradient(Format::DXT1, 8, 8));
  // Overwrites four bytes of a good file, so each case breaks one field only. Offsets are written
  // as 4 + n because the header follows the four signature bytes.
  const auto patched = [&](size_t at, uint32_t value) {
    std::string s = good;
    std::memcpy(s.data() + at, &value, 4);
    return s;
  };
  // The 8x8 image has levels 0 to 3, stored largest first, so dropping the last byte must be
  // reported for level 3.
  struct Case {
    const char* name;
    std::string file;
    const char* reason;
  } cases[] = {
      {"empty", "", "signature"},
      {"not dds", "PNG and more bytes", "signature"},
      {"header cut", good.substr(0, 60), "header truncated"},
      {"data cut", good.substr(0, good.size() - 1), "truncated at mip level 3"},
      {"header size", patched(4, 100), "size field"},
      {"zero width", patched(4 + 12, 0), "out of range"},
      {"huge height", patched(4 + 8, 0x7FFFFFFF), "out of range"},
      {"too many mips", patched(4 + 24, 40), "mip level count"},
      {"unknown fourcc", patched(4 + 72 + 8, fourCC('A', 'T', 'I', '2')), "pixel format"},
      {"cube map", patched(4 + 108, 0x200), "cube"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Image out{1, 1, Format::A8, {{7}}};
    std::string error;
    EXPECT_EQ(readDds(bytesOf(c.file), out, &error), kInvalidData);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(out.width, 1u);  // untouched
  }
}

TEST(Dds, HeaderReadsWithoutData) {
  const std::string file = writeDds(gradient(Format::A4R4G4B4, 32, 8));
  DdsInfo info;
  // Only the header is passed on, so the reader must not demand the pixel data.
  ASSERT_EQ(readDdsInfo(bytesOf(file.substr(0, kDdsHeaderBytes)), info), kOk);
  EXPECT_EQ(info.width, 32u);
  EXPECT_EQ(info.height, 8u);
  EXPECT_EQ(info.mipLevels, 6u);
  EXPECT_EQ(info.format, Format::A4R4G4B4);
}

TEST(Dds, WriterRefusesInconsistentImages) {
  Image img = gradient(Format::A8R8G8B8, 4, 4);
  // Level 1 is 2x2 at four bytes a pixel; 15 bytes instead of 16 no longer match.
  img.levels[1].pop_back();
  EXPECT_TRUE(writeDds(img).empty());
  // 32 bytes are the right size for 4x4 at 16 bits, so here it is the depth format that is
  // refused.
  EXPECT_TRUE(writeDds(Image{4, 4, Format::D16, {std::vector<uint8_t>(32)}}).empty());
}

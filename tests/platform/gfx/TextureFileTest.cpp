#include "platform/gfx/TextureFile.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <tuple>

#include "platform/Diagnostics.h"
#include "platform/gfx/Dds.h"
#include "platform/gfx/ImageConvert.h"
#include "TempDir.h"

using namespace platform::gfx;
using testsupport::TempDir;

namespace {

ArgbPixels picture(uint32_t w, uint32_t h, bool alpha) {
  ArgbPixels p{w, h, {}};
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      p.pixels.push_back(argb(alpha ? (x * 40) & 0xFF : 0xFF, (x * 37) & 0xFF, (y * 53) & 0xFF, ((x + y) * 11) & 0xFF));
  return p;
}

Image imageOf(const ArgbPixels& p, Format f) { return Image{p.width, p.height, f, {encodeLevel(f, p)}}; }

ArgbPixels pixelsOf(const Image& img, uint32_t level = 0) {
  ArgbPixels p;
  EXPECT_TRUE(decodeLevel(img.format, img.levelWidth(level), img.levelHeight(level), img.levels.at(level), p));
  return p;
}

// Collects what the layer reports while a test runs.
struct Reports {
  std::vector<std::string> lines;
  Reports() {
    platform::setDiagnosticSink([this](platform::Severity, const std::string& where, const std::string& what) {
      lines.push_back(where + ": " + what);
    });
  }
  ~Reports() { platform::setDiagnosticSink({}); }
};

TextureLoadOptions single() {
  TextureLoadOptions o;
  o.mipLevels = 1;
  return o;
}

const std::filesystem::path kBilder = std::filesystem::path(ROVU_FIXTURES) / "bild";

// The checksum PNG chunks end with (a chunk changed by a test must carry the
// right one, or the decoder refuses it before the test's point is reached).
uint32_t crc32(std::string_view bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

}  // namespace

TEST(TextureFile, EachWrittenKindRoundTripsPixelForPixel) {
  TempDir dir;
  struct Case {
    const char* name;
    ImageFileFormat kind;
    bool alpha;
  } cases[] = {{"a.png", ImageFileFormat::Png, true},  {"b.png", ImageFileFormat::Png, false},
               {"c.bmp", ImageFileFormat::Bmp, false}, {"d.dib", ImageFileFormat::Bmp, false},
               {"e.tga", ImageFileFormat::Tga, true},  {"f.dds", ImageFileFormat::Dds, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ArgbPixels src = picture(7, 5, c.alpha);
    const Format f = c.alpha ? Format::A8R8G8B8 : Format::X8R8G8B8;
    ASSERT_EQ(saveTextureFile(dir / c.name, c.kind, imageOf(src, f)), kOk);
    EXPECT_FALSE(std::filesystem::exists(dir / (std::string(c.name) + "~")));
    Image back;
    ImageInfo info;
    ASSERT_EQ(loadTextureFile(dir / c.name, single(), back, &info), kOk);
    EXPECT_EQ(info.fileFormat, c.kind);
    EXPECT_EQ(back.format, f);
    EXPECT_EQ(pixelsOf(back).pixels, src.pixels);
  }
}

TEST(TextureFile, JpegDecodesThroughTheJpegCodec) {
  const ArgbPixels src{16, 16, std::vector<uint32_t>(256, 0xFF3080C0u)};
  std::vector<uint8_t> bgra;
  for (uint32_t c : src.pixels) bgra.insert(bgra.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0xFF});
  tjhandle tj = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  ASSERT_EQ(tjCompress2(tj, bgra.data(), 16, 0, 16, TJPF_BGRA, &jpeg, &size, TJSAMP_444, 95, 0), 0);
  const std::vector<uint8_t> file(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(tj);

  Image img;
  ImageInfo info;
  ASSERT_EQ(loadTextureMemory(file, single(), img, &info), kOk);
  EXPECT_EQ(info.fileFormat, ImageFileFormat::Jpg);
  EXPECT_EQ(img.format, Format::X8R8G8B8);
  for (uint32_t c : pixelsOf(img).pixels) {
    EXPECT_NEAR(int((c >> 16) & 0xFF), 0x30, 3);
    EXPECT_NEAR(int((c >> 8) & 0xFF), 0x80, 3);
    EXPECT_NEAR(int(c & 0xFF), 0xC0, 3);
  }
  Reports reports;
  Image keep{1, 1, Format::A8, {{9}}};
  EXPECT_TRUE(failed(loadTextureMemory(std::span(file).first(file.size() / 2), single(), keep)));
  EXPECT_EQ(keep.width, 1u);
  ASSERT_EQ(reports.lines.size(), 1u);
  EXPECT_NE(reports.lines[0].find("JPEG"), std::string::npos) << reports.lines[0];
}

TEST(TextureFile, TruncatedFilesFailCleanlyAndAreReported) {
  TempDir dir;
  const Image img = imageOf(picture(40, 30, true), Format::A8R8G8B8);
  for (const char* name : {"t.png", "t.bmp", "t.tga", "t.dds"}) {
    SCOPED_TRACE(name);
    const std::string n = name;
    const ImageFileFormat kind = n.ends_with("png")   ? ImageFileFormat::Png
                                 : n.ends_with("bmp") ? ImageFileFormat::Bmp
                                 : n.ends_with("tga") ? ImageFileFormat::Tga
                                                      : ImageFileFormat::Dds;
    ASSERT_EQ(saveTextureFile(dir / name, kind, img), kOk);
    std::string bytes = testsupport::readFile(dir / name);
    const auto cut = dir.write(std::string("cut_") + name, bytes.substr(0, bytes.size() * 2 / 3));
    Reports reports;
    Image out{1, 1, Format::A8, {{9}}};
    EXPECT_TRUE(failed(loadTextureFile(cut, single(), out)));
    EXPECT_EQ(out.width, 1u);
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find(cut.string()), std::string::npos) << reports.lines[0];
  }
  Reports reports;
  Image out;
  EXPECT_EQ(loadTextureFile(dir / "missing.png", single(), out), kNotAvailable);
  EXPECT_EQ(reports.lines.size(), 1u);
}

TEST(TextureFile, TinyFileClaimingAHugePictureFailsCleanly) {
  // A 40 x 30 PNG whose header claims 16384 x 16384: its few hundred bytes
  // cannot hold the picture, and nothing may be sized from the claim alone.
  TempDir dir;
  ASSERT_EQ(saveTextureFile(dir / "klein.png", ImageFileFormat::Png, imageOf(picture(40, 30, true), Format::A8R8G8B8)),
            kOk);
  std::string bytes = testsupport::readFile(dir / "klein.png");
  ASSERT_EQ(bytes.substr(12, 4), "IHDR");
  for (size_t at : {16u, 20u}) bytes.replace(at, 4, std::string("\0\0\x40\0", 4));  // 16384, big-endian
  const uint32_t crc = crc32(std::string_view(bytes).substr(12, 17));
  for (int k = 0; k < 4; ++k) bytes[29 + k] = static_cast<char>(crc >> (24 - 8 * k));
  const std::vector<uint8_t> file(bytes.begin(), bytes.end());
  ImageInfo info;
  ASSERT_EQ(readImageInfoMemory(file, info), kOk);
  ASSERT_EQ(info.width, 16384u);
  Reports reports;
  Image out{1, 1, Format::A8, {{9}}};
  EXPECT_EQ(loadTextureMemory(file, single(), out), kInvalidData);
  EXPECT_EQ(out.width, 1u);
  ASSERT_EQ(reports.lines.size(), 1u);
  EXPECT_NE(reports.lines[0].find("picture in memory"), std::string::npos) << reports.lines[0];
}

TEST(TextureFile, ColourKeyMakesExactlyTheKeyedPixelsTransparent) {
  ArgbPixels src = picture(6, 4, false);
  src.pixels[5] = src.pixels[9] = 0xFFFF00FFu;
  src.pixels[10] = 0xFFFF00FEu;  // one step off: stays
  TempDir dir;
  ASSERT_EQ(saveTextureFile(dir / "k.bmp", ImageFileFormat::Bmp, imageOf(src, Format::X8R8G8B8)), kOk);
  TextureLoadOptions o = single();
  o.colorKey = 0xFFFF00FFu;
  Image img;
  ASSERT_EQ(loadTextureFile(dir / "k.bmp", o, img), kOk);
  EXPECT_EQ(img.format, Format::A8R8G8B8);  // the file has no alpha; the key needs one
  const ArgbPixels got = pixelsOf(img);
  for (size_t i = 0; i < src.pixels.size(); ++i)
    EXPECT_EQ(got.pixels[i], i == 5 || i == 9 ? 0u : src.pixels[i]) << i;
}

TEST(TextureFile, SizesMipsAndFormatsAsAsked) {
  TempDir dir;
  ASSERT_EQ(saveTextureFile(dir / "w.png", ImageFileFormat::Png, imageOf(picture(300, 100, false), Format::X8R8G8B8)),
            kOk);
  ImageInfo info;
  ASSERT_EQ(readImageInfo(dir / "w.png", info), kOk);
  EXPECT_EQ(info.width, 300u);
  EXPECT_EQ(info.height, 100u);
  EXPECT_EQ(info.format, Format::X8R8G8B8);

  TextureLoadOptions pow2 = single();
  pow2.powerOfTwo = true;
  pow2.filter = Filter::Linear;
  Image img;
  ASSERT_EQ(loadTextureFile(dir / "w.png", pow2, img), kOk);
  EXPECT_EQ(img.width, 512u);
  EXPECT_EQ(img.height, 128u);
  EXPECT_EQ(img.levels.size(), 1u);

  TextureLoadOptions asFile;  // full size, full chain
  ASSERT_EQ(loadTextureFile(dir / "w.png", asFile, img), kOk);
  EXPECT_EQ(img.width, 300u);
  EXPECT_EQ(img.levels.size(), 9u);
  EXPECT_EQ(img.levels[8].size(), 4u);

  TextureLoadOptions five;
  five.mipLevels = 5;
  five.format = Format::DXT1;
  ASSERT_EQ(loadTextureFile(dir / "w.png", five, img), kOk);
  EXPECT_EQ(img.format, Format::DXT1);
  EXPECT_EQ(img.levels.size(), 5u);

  TextureLoadOptions bad = single();
  bad.format = Format::D24S8;
  EXPECT_EQ(loadTextureFile(dir / "w.png", bad, img), kInvalidCall);
}

TEST(TextureFile, ConversionToDdsWithAMipChainLoadsBack) {
  // The editor's conversion: a picture loaded in DXT1 or DXT3 with its full
  // chain and saved as DDS next to it.
  TempDir dir;
  ASSERT_EQ(saveTextureFile(dir / "p.png", ImageFileFormat::Png, imageOf(picture(64, 32, true), Format::A8R8G8B8)),
            kOk);
  for (Format f : {Format::DXT1, Format::DXT3, Format::A8R8G8B8}) {
    SCOPED_TRACE(static_cast<uint32_t>(f));
    TextureLoadOptions o;
    o.format = f;
    Image img;
    ASSERT_EQ(loadTextureFile(dir / "p.png", o, img), kOk);
    ASSERT_EQ(saveTextureFile(dir / "p.dds", ImageFileFormat::Dds, img), kOk);
    ImageInfo info;
    ASSERT_EQ(readImageInfo(dir / "p.dds", info), kOk);
    EXPECT_EQ(info.format, f);
    EXPECT_EQ(info.mipLevels, 7u);
    Image back;
    ASSERT_EQ(loadTextureFile(dir / "p.dds", TextureLoadOptions{}, back), kOk);
    EXPECT_EQ(back.levels, img.levels);
    // Fewer levels than the file holds are taken from the file as they are.
    TextureLoadOptions two;
    two.mipLevels = 2;
    ASSERT_EQ(loadTextureFile(dir / "p.dds", two, back), kOk);
    ASSERT_EQ(back.levels.size(), 2u);
    EXPECT_EQ(back.levels[1], img.levels[1]);
  }
}

TEST(TextureFile, SavingRefusesWhatItCannotWrite) {
  TempDir dir;
  Reports reports;
  const Image img = imageOf(picture(4, 4, false), Format::X8R8G8B8);
  EXPECT_EQ(saveTextureFile(dir / "x.jpg", ImageFileFormat::Jpg, img), kInvalidCall);
  EXPECT_EQ(saveTextureFile(dir / "x.png", ImageFileFormat::Png, Image{}), kInvalidCall);
  EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
  EXPECT_EQ(saveTextureFile(dir / "no" / "such" / "x.dds", ImageFileFormat::Dds, img), platform::kFail);
  EXPECT_EQ(reports.lines.size(), 3u);
}

TEST(TextureFile, HeadersCutShortAreRefusedWithoutReadingPastTheEnd) {
  // A BMP of 32 or 33 bytes ends inside the field saying whether it is
  // compressed; a 17-byte TGA inside its 18-byte header, though its size
  // fields (11520 x 13736) are there.
  const std::string bmp = testsupport::readFile(kBilder / "bmp_kopf_32.bmp");
  const std::string tga = testsupport::readFile(kBilder / "tga_kopf_17.tga");
  ASSERT_EQ(bmp.size(), 32u);
  ASSERT_EQ(tga.size(), 17u);
  for (const std::string& file : {bmp, bmp + std::string(1, '\0'), tga}) {
    SCOPED_TRACE(file.size());
    // Copied to a buffer of exactly the file's size, so that a read past its
    // end is caught by the address sanitizer.
    const std::vector<uint8_t> bytes(file.begin(), file.end());
    Reports reports;
    Image out{1, 1, Format::A8, {{9}}};
    EXPECT_EQ(loadTextureMemory(bytes, single(), out), kInvalidData);
    EXPECT_EQ(out.width, 1u);
    ImageInfo info;
    EXPECT_EQ(readImageInfoMemory(bytes, info), kInvalidData);
    ASSERT_EQ(reports.lines.size(), 2u);
    EXPECT_NE(reports.lines[0].find("header truncated"), std::string::npos) << reports.lines[0];
  }
}

TEST(TextureFile, PngKindsDecodeToTheirColours) {
  struct Case {
    const char* file;
    Format format;
    std::vector<uint32_t> pixels;
  } cases[] = {
      // An empty data chunk before the real one is no fault.
      {"png_leere_idat.png", Format::X8R8G8B8, {0xFF0A6432, 0xFFC86432, 0xFFC86432, 0xFF0A6432}},
      {"png_rgb16.png", Format::X8R8G8B8, {0xFF123456, 0xFFABCDEF}},
      {"png_grau4.png", Format::X8R8G8B8, {0xFF333333, 0xFFCCCCCC}},
      // A transparent palette entry gives the picture alpha.
      {"png_palette_trns.png", Format::A8R8G8B8, {0xFF0A141E, 0x0028323C}},
      {"png_grau_alpha.png", Format::A8R8G8B8, {0x40808080, 0xFFFFFFFF}},
      {"png_zeilensprung.png", Format::X8R8G8B8, {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Reports reports;
    Image img;
    ImageInfo info;
    ASSERT_EQ(loadTextureFile(kBilder / c.file, single(), img, &info), kOk);
    EXPECT_EQ(info.fileFormat, ImageFileFormat::Png);
    EXPECT_EQ(img.format, c.format);
    EXPECT_EQ(pixelsOf(img).pixels, c.pixels);
    EXPECT_TRUE(reports.lines.empty());
  }
}

TEST(TextureFile, TinyJpegClaimingAHugePictureIsRefusedBeforeDecoding) {
  // 666 bytes whose frame header says 16384 x 16384: no picture of that
  // size fits in so few bits, so nothing is sized from the claim.
  Reports reports;
  Image out{1, 1, Format::A8, {{9}}};
  EXPECT_EQ(loadTextureFile(kBilder / "jpeg_riesig.jpg", single(), out), kInvalidData);
  EXPECT_EQ(out.width, 1u);
  ASSERT_EQ(reports.lines.size(), 1u);
  EXPECT_NE(reports.lines[0].find("cannot hold a JPEG picture of 16384 x 16384"), std::string::npos)
      << reports.lines[0];
}

TEST(TextureFile, BmpOfAnUnknownCompressionIsRefused) {
  // 54 bytes claiming 16384 x 16384 in compression 0x80000000, which the
  // decoder would take for plain rows and fill with zeros.
  const auto path = kBilder / "bmp_kompression_80000000.bmp";
  Reports reports;
  Image out{1, 1, Format::A8, {{9}}};
  EXPECT_EQ(loadTextureFile(path, single(), out), kInvalidData);
  EXPECT_EQ(out.width, 1u);
  ASSERT_EQ(reports.lines.size(), 1u);
  EXPECT_NE(reports.lines[0].find(path.string() + ": BMP compression 2147483648 not supported"), std::string::npos)
      << reports.lines[0];
}

TEST(TextureFile, PicturesBeyondThePixelBudgetAreRefusedBeforeDecoding) {
  // Each file's data could back its picture (or the check for that comes
  // later), but the picture would not fit the budget of 64 Mi pixels.
  const std::string png = testsupport::readFile(kBilder / "png_ueber_pixelgrenze.png");  // 8193 x 8193, 8 KB
  ASSERT_LT(png.size(), 10000u);
  // A run-length TGA of 8-bit grey, 16384 x 4097, in runs of 128 pixels.
  std::string tga(18, '\0');
  tga[2] = 11;
  tga[12] = 0, tga[13] = 0x40, tga[14] = 0x01, tga[15] = 0x10, tga[16] = 8;
  for (size_t i = 0; i < size_t{16384} * 4097 / 128; ++i) tga += std::string("\xFF\x80", 2);
  // A JPEG whose frame says 8200 x 8200, long enough to hold a bit per block.
  std::string jpeg = testsupport::readFile(kBilder / "klein.jpg");
  const size_t sof = jpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  jpeg.replace(sof + 5, 4, std::string("\x20\x08\x20\x08", 4));
  jpeg += std::string(140000, '\0');
  // A DXT1 DDS of 8200 x 8200: its header alone.
  std::string dds = testsupport::readFile(std::filesystem::path(ROVU_FIXTURES) / "dds" / "dxt1.dds").substr(0, 128);
  for (size_t at : {12u, 16u}) dds.replace(at, 4, std::string("\x08\x20\0\0", 4));
  for (const auto& [name, file, size] : {std::tuple{"png", png, "8193 x 8193"}, std::tuple{"tga", tga, "16384 x 4097"},
                                         std::tuple{"jpeg", jpeg, "8200 x 8200"}, std::tuple{"dds", dds, "8200 x 8200"}}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes(file.begin(), file.end());
    ImageInfo info;
    ASSERT_EQ(readImageInfoMemory(bytes, info), kOk);
    Reports reports;
    Image out{1, 1, Format::A8, {{9}}};
    EXPECT_EQ(loadTextureMemory(bytes, single(), out), kInvalidData);
    EXPECT_EQ(out.width, 1u);
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find(std::string(size) + " exceeds the limit of 67108864 pixels"), std::string::npos)
        << reports.lines[0];
  }
  // Nor is a size asked of the loader beyond it.
  const std::string small = writeDds(imageOf(picture(4, 4, false), Format::X8R8G8B8));
  TextureLoadOptions o = single();
  o.width = 16384;
  o.height = 4097;
  Reports reports;
  Image out;
  EXPECT_EQ(loadTextureMemory({reinterpret_cast<const uint8_t*>(small.data()), small.size()}, o, out), kInvalidCall);
  ASSERT_EQ(reports.lines.size(), 1u);
  EXPECT_NE(reports.lines[0].find("requested picture of 16384 x 4097 exceeds"), std::string::npos) << reports.lines[0];
}

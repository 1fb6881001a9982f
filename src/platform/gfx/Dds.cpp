/*
 * Reads and writes DDS pictures with their mip levels. readDds has readDdsInfo check the header,
 * then cuts the bytes after it into levels, largest first; writeDds lays out the same form in
 * reverse. Both directions translate pixel formats through one table of channel masks. The results
 * are assigned only on success, so a failed read leaves the caller's picture as it was.
 */
#include "platform/gfx/Dds.h"

#include <bit>
#include <cstring>

namespace platform::gfx {

// The header is copied byte for byte; DDS files are little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr uint32_t kMagic = fourCC('D', 'D', 'S', ' ');
constexpr uint32_t kFlagCaps = 0x1, kFlagHeight = 0x2, kFlagWidth = 0x4, kFlagPitch = 0x8;
constexpr uint32_t kFlagPixelFormat = 0x1000, kFlagMipMapCount = 0x20000, kFlagLinearSize = 0x80000;
constexpr uint32_t kPfAlphaPixels = 0x1, kPfAlpha = 0x2, kPfFourCC = 0x4, kPfRgb = 0x40, kPfLuminance = 0x20000;
constexpr uint32_t kCapsComplex = 0x8, kCapsTexture = 0x1000, kCapsMipMap = 0x400000;
constexpr uint32_t kCaps2CubeMap = 0x200, kCaps2Volume = 0x200000;

// Bits per pixel and the channel masks of a pixel taken as a little-endian number: a blue mask of
// 0xFF means that blue is the first byte in the file.
struct MaskedFormat {
  Format format;
  uint32_t bits, r, g, b, a;
};

// Rows are matched on all five numbers, so no two may agree in all of them. A8R8G8B8 and X8R8G8B8
// differ only in the alpha mask.
constexpr MaskedFormat kMaskedFormats[] = {
    {Format::A8R8G8B8, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
    {Format::X8R8G8B8, 32, 0xFF0000, 0xFF00, 0xFF, 0},
    {Format::A8B8G8R8, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000},
    {Format::R8G8B8, 24, 0xFF0000, 0xFF00, 0xFF, 0},
    {Format::R5G6B5, 16, 0xF800, 0x7E0, 0x1F, 0},
    {Format::A1R5G5B5, 16, 0x7C00, 0x3E0, 0x1F, 0x8000},
    {Format::X1R5G5B5, 16, 0x7C00, 0x3E0, 0x1F, 0},
    {Format::A4R4G4B4, 16, 0xF00, 0xF0, 0xF, 0xF000},
    {Format::X4R4G4B4, 16, 0xF00, 0xF0, 0xF, 0},
    {Format::A8, 8, 0, 0, 0, 0xFF},
};

Format formatOf(const DdsPixelFormat& pf) {
  if (pf.flags & kPfFourCC) {
    switch (pf.fourCC) {
      case fourCC('D', 'X', 'T', '1'):
        return Format::DXT1;
      // The premultiplied variants share the block layout of DXT3 and DXT5.
      case fourCC('D', 'X', 'T', '2'):
      case fourCC('D', 'X', 'T', '3'):
        return Format::DXT3;
      case fourCC('D', 'X', 'T', '4'):
      case fourCC('D', 'X', 'T', '5'):
        return Format::DXT5;
      default:
        return Format::Unknown;
    }
  }
  if (!(pf.flags & (kPfRgb | kPfAlpha | kPfLuminance))) return Format::Unknown;
  // The alpha mask counts only when a flag announces it. A 32-bit header with mask 0xFF000000 but
  // no alpha flag is therefore read as X8R8G8B8, not A8R8G8B8.
  const uint32_t alpha = (pf.flags & (kPfAlphaPixels | kPfAlpha)) ? pf.aBitMask : 0;
  for (const auto& m : kMaskedFormats) {
    if (m.bits == pf.rgbBitCount && m.r == pf.rBitMask && m.g == pf.gBitMask && m.b == pf.bBitMask && m.a == alpha)
      return m.format;
  }
  return Format::Unknown;
}

// The reverse of formatOf. A format that is neither compressed nor in the table comes back with
// only its size set.
DdsPixelFormat pixelFormatOf(Format f) {
  DdsPixelFormat pf{};
  pf.size = sizeof(DdsPixelFormat);
  if (isCompressed(f)) {
    pf.flags = kPfFourCC;
    // Relies on the compressed Format values being their four-character codes.
    pf.fourCC = static_cast<uint32_t>(f);
    return pf;
  }
  for (const auto& m : kMaskedFormats) {
    if (m.format != f) continue;
    // A8 has no colour masks and gets the alpha-only flag. A8R8G8B8 gets 0x40 | 0x1 = 0x41, and
    // X8R8G8B8 just 0x40.
    pf.flags = (m.r | m.g | m.b ? kPfRgb : kPfAlpha) | (m.a && (m.r | m.g | m.b) ? kPfAlphaPixels : 0);
    pf.rgbBitCount = m.bits;
    pf.rBitMask = m.r;
    pf.gBitMask = m.g;
    pf.bBitMask = m.b;
    pf.aBitMask = m.a;
  }
  return pf;
}

Result fail(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
  return kInvalidData;
}

}  // namespace

// The length is tested before the copy, so empty or very short input is simply not DDS. memcpy is
// used because the bytes may lie at any alignment.
bool looksLikeDds(std::span<const uint8_t> bytes) {
  uint32_t magic = 0;
  if (bytes.size() < 4) return false;
  std::memcpy(&magic, bytes.data(), 4);
  return magic == kMagic;
}

Result readDdsInfo(std::span<const uint8_t> bytes, DdsInfo& info, std::string* error) {
  if (!looksLikeDds(bytes)) return fail(error, "not a DDS file (no \"DDS \" signature)");
  if (bytes.size() < kDdsHeaderBytes) return fail(error, "DDS header truncated");
  DdsHeader h;
  std::memcpy(&h, bytes.data() + 4, sizeof h);
  if (h.size != sizeof(DdsHeader) || h.pixelFormat.size != sizeof(DdsPixelFormat))
    return fail(error, "DDS header has a wrong size field");
  // Zero and oversized sides are refused before the mip count is checked against them and before
  // any level size is computed.
  if (h.width == 0 || h.height == 0 || h.width > kMaxImageSide || h.height > kMaxImageSide)
    return fail(error, "DDS picture size " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                           " out of range");
  // The reader takes a single chain of flat levels, which could not hold six faces or depth
  // slices.
  if (h.caps2 & (kCaps2CubeMap | kCaps2Volume)) return fail(error, "DDS cube and volume textures are not supported");
  const Format format = formatOf(h.pixelFormat);
  if (format == Format::Unknown) return fail(error, "DDS pixel format not supported");
  // The count is believed only with its flag, and a count of 0 means one level.
  uint32_t mips = (h.flags & kFlagMipMapCount) && h.mipMapCount > 0 ? h.mipMapCount : 1;
  if (mips > mipChainLength(h.width, h.height))
    return fail(error, "DDS mip level count " + std::to_string(mips) + " exceeds the picture size");
  info = {h.width, h.height, mips, format};
  return kOk;
}

Result readDds(std::span<const uint8_t> bytes, Image& out, std::string* error) {
  DdsInfo info;
  if (Result r = readDdsInfo(bytes, info, error); failed(r)) return r;
  std::string tooLarge;
  // Asked before any level is copied, so a refused picture costs no memory for pixels.
  if (!pictureSizeAllowed(info.width, info.height, tooLarge)) return fail(error, "DDS " + tooLarge);
  Image img;
  img.width = info.width;
  img.height = info.height;
  img.format = info.format;
  size_t pos = kDdsHeaderBytes;
  for (uint32_t level = 0; level < info.mipLevels; ++level) {
    const uint64_t size = levelByteSize(info.format, img.levelWidth(level), img.levelHeight(level));
    // pos never passes the end, because the header length was checked and each level is tested
    // before pos moves, so the subtraction cannot wrap. A 2 x 2 A8R8G8B8 level needs 16 bytes;
    // with 12 left, 16 > 12 fails. Bytes after the last level are ignored.
    if (size > bytes.size() - pos)
      return fail(error, "DDS data truncated at mip level " + std::to_string(level));
    img.levels.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                            bytes.begin() + static_cast<std::ptrdiff_t>(pos + size));
    pos += size;
  }
  out = std::move(img);
  return kOk;
}

// Returns an empty string for a picture it cannot write. Each level must have exactly the size
// readDds computes for it, since the file stores no level sizes and one wrong length would shift
// all later levels.
std::string writeDds(const Image& image) {
  if (!isImageFormat(image.format) || image.levels.empty() || image.width == 0 || image.height == 0 ||
      image.levels.size() > mipChainLength(image.width, image.height))
    return {};
  for (uint32_t level = 0; level < image.levels.size(); ++level) {
    if (image.levels[level].size() != levelByteSize(image.format, image.levelWidth(level), image.levelHeight(level)))
      return {};
  }
  DdsHeader h{};
  const bool compressed = isCompressed(image.format);
  const bool mipped = image.levels.size() > 1;
  h.size = sizeof(DdsHeader);
  h.flags = kFlagCaps | kFlagHeight | kFlagWidth | kFlagPixelFormat | (compressed ? kFlagLinearSize : kFlagPitch) |
            (mipped ? kFlagMipMapCount : 0);
  h.height = image.height;
  h.width = image.width;
  // Compressed formats give the bytes of the whole top level, the others the bytes of one row; the
  // flag set above says which.
  h.pitchOrLinearSize = static_cast<uint32_t>(compressed ? image.levels[0].size() : rowPitch(image.format, image.width));
  // Written even for a single level, where the flag is missing; readDdsInfo arrives at 1 either
  // way.
  h.mipMapCount = static_cast<uint32_t>(image.levels.size());
  h.pixelFormat = pixelFormatOf(image.format);
  h.caps = kCapsTexture | (mipped ? kCapsComplex | kCapsMipMap : 0);
  std::string out(kDdsHeaderBytes, '\0');
  std::memcpy(out.data(), &kMagic, 4);
  std::memcpy(out.data() + 4, &h, sizeof h);
  for (const auto& level : image.levels) out.append(reinterpret_cast<const char*>(level.data()), level.size());
  return out;
}

}  // namespace platform::gfx

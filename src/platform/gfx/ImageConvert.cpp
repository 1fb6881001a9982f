/*
 * Converts pictures between pixel formats by way of one common form, 32-bit ARGB with alpha in the
 * top byte. decodeLevel turns one level's bytes into that form and encodeLevel writes it out in
 * another format; convertImage runs the pair over every level. Both split formats into the same
 * three groups: DXT through squish, 16-bit words through a Packed layout, and whole-byte formats
 * directly. A new format therefore needs a branch in both directions.
 */
#include "platform/gfx/ImageConvert.h"

#include <squish.h>

namespace platform::gfx {

namespace {

// Widens a channel to 8 bits by repeating its top bits in the low ones, so that the maximum
// becomes exactly 255. For 5 bits, 31 gives 248 | 7 = 255 and 16 gives 128 | 4 = 132.
uint32_t expand(uint32_t v, int bits) {
  switch (bits) {
    case 1:
      return v ? 0xFF : 0;
    case 4:
      return v * 17;
    case 5:
      return (v << 3) | (v >> 2);
    case 6:
      return (v << 2) | (v >> 4);
    default:
      return v;
  }
}

// Scales to the narrower range, with 127 added to round to nearest. It undoes expand: 132 at 5
// bits gives (132 * 31 + 127) / 255 = 16. At 1 bit, 128 and above become 1.
uint32_t shrink(uint32_t v8, int bits) { return (v8 * ((1u << bits) - 1) + 127) / 255; }

struct Packed {
  int aBits, rBits, gBits, bBits;  // from the top bit down: a r g b
};

// Recognises the 16-bit formats and gives their bit widths. X formats share the layout of their A
// counterparts; the caller decides whether the top bits count as alpha. False leaves p untouched.
bool packedLayout(Format f, Packed& p) {
  switch (f) {
    case Format::R5G6B5:
      p = {0, 5, 6, 5};
      return true;
    case Format::A1R5G5B5:
    case Format::X1R5G5B5:
      p = {1, 5, 5, 5};
      return true;
    case Format::A4R4G4B4:
    case Format::X4R4G4B4:
      p = {4, 4, 4, 4};
      return true;
    default:
      return false;
  }
}

// Peels the channels off from the lowest bits up, blue first. As R5G6B5, 0xF800 has r = 31 and g =
// b = 0, giving 0xFFFF0000. Alpha is opaque when the layout has none or the format ignores it.
uint32_t unpack16(uint32_t w, const Packed& p, bool alphaUsed) {
  const uint32_t b = w & ((1u << p.bBits) - 1);
  const uint32_t g = (w >> p.bBits) & ((1u << p.gBits) - 1);
  const uint32_t r = (w >> (p.bBits + p.gBits)) & ((1u << p.rBits) - 1);
  const uint32_t a = p.aBits && alphaUsed ? expand(w >> (p.bBits + p.gBits + p.rBits), p.aBits) : 0xFF;
  return argb(a, expand(r, p.rBits), expand(g, p.gBits), expand(b, p.bBits));
}

// Reverse of unpack16: 0x80FF0000 as A1R5G5B5 gives red 31 << 10 and alpha 1 << 15, so 0xFC00. For
// X formats the top bits also receive the alpha, which decodeLevel ignores.
uint32_t pack16(uint32_t c, const Packed& p) {
  uint32_t w = shrink(c & 0xFF, p.bBits) | (shrink((c >> 8) & 0xFF, p.gBits) << p.bBits) |
               (shrink((c >> 16) & 0xFF, p.rBits) << (p.bBits + p.gBits));
  if (p.aBits) w |= shrink(c >> 24, p.aBits) << (p.bBits + p.gBits + p.rBits);
  return w;
}

int squishFlagsImageConvert(Format f) {
  switch (f) {
    case Format::DXT1:
      return squish::kDxt1;
    case Format::DXT3:
      return squish::kDxt3;
    default:
      return squish::kDxt5;
  }
}

}  // namespace

// Returns false, with out untouched, for an unsupported format or too few bytes; surplus bytes are
// ignored. The size check comes first because the loops below index the input without further
// checks.
bool decodeLevel(Format format, uint32_t width, uint32_t height, std::span<const uint8_t> bytes, ArgbPixels& out) {
  if (!isImageFormat(format) || bytes.size() < levelByteSize(format, width, height)) return false;
  const size_t n = size_t{width} * height;
  out.width = width;
  out.height = height;
  out.pixels.assign(n, 0);
  const uint8_t* s = bytes.data();
  Packed p{};
  if (isCompressed(format)) {
    std::vector<uint8_t> rgba(n * 4);
    squish::DecompressImage(rgba.data(), static_cast<int>(width), static_cast<int>(height), s, squishFlagsImageConvert(format));
    for (size_t i = 0; i < n; ++i)
      out.pixels[i] = argb(rgba[4 * i + 3], rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]);
  } else if (packedLayout(format, p)) {
    const bool alphaUsed = hasAlphaChannel(format);
    // Words are assembled byte by byte, low byte first, so the result depends on neither host byte
    // order nor alignment.
    for (size_t i = 0; i < n; ++i) out.pixels[i] = unpack16(s[2 * i] | (s[2 * i + 1] << 8), p, alphaUsed);
  } else {
    for (size_t i = 0; i < n; ++i) {
      switch (format) {
        case Format::A8R8G8B8:
          out.pixels[i] = argb(s[4 * i + 3], s[4 * i + 2], s[4 * i + 1], s[4 * i]);
          break;
        case Format::X8R8G8B8:
          out.pixels[i] = argb(0xFF, s[4 * i + 2], s[4 * i + 1], s[4 * i]);
          break;
        case Format::A8B8G8R8:
          out.pixels[i] = argb(s[4 * i + 3], s[4 * i], s[4 * i + 1], s[4 * i + 2]);
          break;
        case Format::R8G8B8:
          out.pixels[i] = argb(0xFF, s[3 * i + 2], s[3 * i + 1], s[3 * i]);
          break;
        default:  // A8
          out.pixels[i] = argb(s[i], 0, 0, 0);
          break;
      }
    }
  }
  return true;
}

// The format must be an image format, which convertImage checks beforehand, and in.pixels must
// hold width * height entries. Channels the target lacks are discarded: A8 keeps only alpha,
// R8G8B8 only colour.
std::vector<uint8_t> encodeLevel(Format format, const ArgbPixels& in) {
  std::vector<uint8_t> out(levelByteSize(format, in.width, in.height));
  const size_t n = size_t{in.width} * in.height;
  uint8_t* d = out.data();
  Packed p{};
  if (isCompressed(format)) {
    // squish expects bytes in R, G, B, A order, so the ARGB words are split up first.
    std::vector<uint8_t> rgba(n * 4);
    for (size_t i = 0; i < n; ++i) {
      const uint32_t c = in.pixels[i];
      rgba[4 * i] = (c >> 16) & 0xFF;
      rgba[4 * i + 1] = (c >> 8) & 0xFF;
      rgba[4 * i + 2] = c & 0xFF;
      rgba[4 * i + 3] = static_cast<uint8_t>(c >> 24);
    }
    squish::CompressImage(rgba.data(), static_cast<int>(in.width), static_cast<int>(in.height), d,
                          squishFlagsImageConvert(format));
  } else if (packedLayout(format, p)) {
    for (size_t i = 0; i < n; ++i) {
      const uint32_t w = pack16(in.pixels[i], p);
      d[2 * i] = w & 0xFF;
      d[2 * i + 1] = static_cast<uint8_t>(w >> 8);
    }
  } else {
    const uint32_t bpp = bytesPerUnit(format);
    for (size_t i = 0; i < n; ++i) {
      const uint32_t c = in.pixels[i];
      const uint8_t a = static_cast<uint8_t>(c >> 24), r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
      uint8_t* q = d + i * bpp;
      switch (format) {
        case Format::A8R8G8B8:
        case Format::X8R8G8B8:
          q[0] = b, q[1] = g, q[2] = r, q[3] = format == Format::X8R8G8B8 ? 0xFF : a;
          break;
        case Format::A8B8G8R8:
          q[0] = r, q[1] = g, q[2] = b, q[3] = a;
          break;
        case Format::R8G8B8:
          q[0] = b, q[1] = g, q[2] = r;
          break;
        default:  // A8
          q[0] = a;
          break;
      }
    }
  }
  return out;
}

// Converts each level separately at its own size, so existing mip levels are kept rather than
// recomputed. Equal formats still take the full decode and encode, which recompresses DXT data. A
// picture without levels succeeds with none.
Result convertImage(const Image& in, Format target, Image& out) {
  if (!isImageFormat(in.format) || !isImageFormat(target)) return kInvalidCall;
  Image r;
  r.width = in.width;
  r.height = in.height;
  r.format = target;
  ArgbPixels px;
  for (uint32_t level = 0; level < in.levels.size(); ++level) {
    if (!decodeLevel(in.format, in.levelWidth(level), in.levelHeight(level), in.levels[level], px))
      return kInvalidCall;
    r.levels.push_back(encodeLevel(target, px));
  }
  // Assigned only after every level has succeeded, so a failure leaves out unchanged and in and
  // out may be the same picture.
  out = std::move(r);
  return kOk;
}

}  // namespace platform::gfx

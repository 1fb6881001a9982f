/*
 * Filtering treats alpha like the colours: each byte of a packed pixel is pulled out, averaged and
 * put back on its own. Resizing maps every target pixel into the source in a single pass. The mip
 * chain decodes level 0 once, then halves those pixels again and again, encoding a copy at each
 * step. Since each level is halved from unencoded pixels, the loss of a compressed format does not
 * add up down the chain.
 */
#include "platform/gfx/ImageFilter.h"

#include <algorithm>
#include <cmath>

namespace platform::gfx {

namespace {

uint32_t channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

uint32_t blend(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, float fx, float fy) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float top = static_cast<float>(channel(c00, shift)) * (1 - fx) + static_cast<float>(channel(c10, shift)) * fx;
    const float bottom =
        static_cast<float>(channel(c01, shift)) * (1 - fx) + static_cast<float>(channel(c11, shift)) * fx;
    // Rounds to nearest, so 0 and 255 blended half and half give 127.5 and then 128. The min below
    // keeps a rounded value from spilling into the next channel.
    const auto v = static_cast<uint32_t>(std::lround(top * (1 - fy) + bottom * fy));
    out |= std::min(v, 255u) << shift;
  }
  return out;
}

}  // namespace

ArgbPixels resizePixels(const ArgbPixels& in, uint32_t width, uint32_t height, Filter filter) {
  ArgbPixels out;
  out.width = width;
  out.height = height;
  out.pixels.resize(size_t{width} * height);
  if (in.width == width && in.height == height) {
    out.pixels = in.pixels;
    return out;
  }
  // An empty source leaves the target transparent black; further down, in.width - 1 could wrap.
  if (in.pixels.empty()) return out;
  const float sx = static_cast<float>(in.width) / static_cast<float>(width);
  const float sy = static_cast<float>(in.height) / static_cast<float>(height);
  const auto at = [&](uint32_t x, uint32_t y) { return in.pixels[size_t{y} * in.width + x]; };
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // Sample at the target pixel's centre, mapped into the source.
      const float cx = (static_cast<float>(x) + 0.5f) * sx, cy = (static_cast<float>(y) + 0.5f) * sy;
      uint32_t c;
      if (filter == Filter::None) {
        c = at(std::min(static_cast<uint32_t>(cx), in.width - 1), std::min(static_cast<uint32_t>(cy), in.height - 1));
      } else {
        // Taking off the half turns a centre into an index, and the clamp repeats the edge.
        // Widening 2 to 4, x = 1 gives cx = 0.75 and fx = 0.25: three quarters of column 0, one
        // quarter of column 1.
        const float fx = std::clamp(cx - 0.5f, 0.0f, static_cast<float>(in.width - 1));
        const float fy = std::clamp(cy - 0.5f, 0.0f, static_cast<float>(in.height - 1));
        const auto x0 = static_cast<uint32_t>(fx), y0 = static_cast<uint32_t>(fy);
        const uint32_t x1 = std::min(x0 + 1, in.width - 1), y1 = std::min(y0 + 1, in.height - 1);
        c = blend(at(x0, y0), at(x1, y0), at(x0, y1), at(x1, y1), fx - static_cast<float>(x0),
                  fy - static_cast<float>(y0));
      }
      out.pixels[size_t{y} * width + x] = c;
    }
  }
  return out;
}

ArgbPixels halvePixels(const ArgbPixels& in) {
  ArgbPixels out;
  out.width = std::max(1u, in.width / 2);
  out.height = std::max(1u, in.height / 2);
  out.pixels.resize(size_t{out.width} * out.height);
  for (uint32_t y = 0; y < out.height; ++y) {
    for (uint32_t x = 0; x < out.width; ++x) {
      // The clamps act only on a side of 1, where both samples are the same pixel.
      const uint32_t x0 = std::min(2 * x, in.width - 1), x1 = std::min(2 * x + 1, in.width - 1);
      const uint32_t y0 = std::min(2 * y, in.height - 1), y1 = std::min(2 * y + 1, in.height - 1);
      const uint32_t c[4] = {in.pixels[size_t{y0} * in.width + x0], in.pixels[size_t{y0} * in.width + x1],
                             in.pixels[size_t{y1} * in.width + x0], in.pixels[size_t{y1} * in.width + x1]};
      uint32_t v = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sum = channel(c[0], shift) + channel(c[1], shift) + channel(c[2], shift) + channel(c[3], shift);
        // Adding 2 rounds to nearest; the largest sum, 1020, still gives 255, so no clamp is
        // needed.
        v |= ((sum + 2) / 4) << shift;
      }
      out.pixels[size_t{y} * out.width + x] = v;
    }
  }
  return out;
}

size_t applyColorKey(ArgbPixels& pixels, Color key) {
  size_t n = 0;
  for (auto& p : pixels.pixels) {
    if (p == key) {
      p = 0;
      ++n;
    }
  }
  return n;
}

Result generateMips(Image& image, uint32_t levels) {
  if (image.levels.empty()) return kInvalidCall;
  const uint32_t full = mipChainLength(image.width, image.height);
  const uint32_t count = levels == 0 ? full : std::min(levels, full);
  ArgbPixels px;
  if (!decodeLevel(image.format, image.width, image.height, image.levels[0], px)) return kInvalidCall;
  // The old smaller levels go only after level 0 has decoded, so a failure leaves the image as it
  // was.
  image.levels.resize(1);
  for (uint32_t level = 1; level < count; ++level) {
    px = halvePixels(px);
    image.levels.push_back(encodeLevel(image.format, px));
  }
  return kOk;
}

}  // namespace platform::gfx

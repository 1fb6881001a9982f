#pragma once
// Filters on ARGB pixels: resizing, the mip chain and the colour key.
#include "platform/gfx/ImageConvert.h"

namespace platform::gfx {

// How a picture is brought to another size: None takes for every target pixel
// the nearest source pixel, Linear blends the four nearest (bilinear).
enum class Filter : uint8_t { None, Linear };

ArgbPixels resizePixels(const ArgbPixels& in, uint32_t width, uint32_t height, Filter filter);

// The next smaller mip level: each pixel the mean of the (up to) 2 x 2 pixels
// it covers.
ArgbPixels halvePixels(const ArgbPixels& in);

// Every pixel exactly equal to `key` (alpha included) becomes transparent
// black (0). Returns the number of pixels changed.
size_t applyColorKey(ArgbPixels& pixels, Color key);

// Rebuilds the levels of `image` from its level 0: `levels` levels in all
// (0 = the full chain; more than the full chain are cut to it).
Result generateMips(Image& image, uint32_t levels);

}  // namespace platform::gfx

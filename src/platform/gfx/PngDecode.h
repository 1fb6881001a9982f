#pragma once
// PNG pictures decoded through libpng, a decoder hardened against damaged
// files. Internal to the texture-file code.
#include <cstdint>
#include <span>
#include <string>

#include "platform/gfx/ImageConvert.h"

namespace platform::gfx::png {

// Size and whether the pixels carry alpha (an alpha channel or a transparent
// colour). False with a reason when the header cannot be read.
bool info(std::span<const uint8_t> bytes, uint32_t& width, uint32_t& height, bool& alpha, std::string& error);

// The picture as ARGB pixels: 16-bit channels keep their high byte, grey and
// palette pictures become colour, and a transparent colour becomes alpha 0;
// the file's gamma is left as it is. False with a reason when the file is
// damaged or too short for the picture it claims.
bool decode(std::span<const uint8_t> bytes, ArgbPixels& out, bool& alpha, std::string& error);

}  // namespace platform::gfx::png

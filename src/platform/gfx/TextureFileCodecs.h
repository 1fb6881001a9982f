#pragma once
// The decoders and encoders behind the texture files: libpng decodes PNG,
// stb decodes BMP and TGA and writes PNG, BMP and TGA, libjpeg-turbo decodes
// JPEG. Internal to the texture-file code.
#include <span>
#include <string>

#include "platform/gfx/ImageConvert.h"

namespace platform::gfx::codecs {

bool looksLikeJpeg(std::span<const uint8_t> bytes);
bool looksLikePng(std::span<const uint8_t> bytes);
bool looksLikeBmp(std::span<const uint8_t> bytes);

// Size and whether the file's pixels carry alpha. False with a reason when the
// header cannot be read.
bool pictureInfo(std::span<const uint8_t> bytes, uint32_t& width, uint32_t& height, bool& alpha, std::string& error);
// Decodes the picture to ARGB pixels; `alpha` tells whether the file had alpha.
bool decodePicture(std::span<const uint8_t> bytes, ArgbPixels& out, bool& alpha, std::string& error);

enum class Encoding { Png, Bmp, Tga };
// The file image of the pixels, with or without an alpha channel.
bool encodePicture(Encoding encoding, const ArgbPixels& pixels, bool alpha, std::string& out);

}  // namespace platform::gfx::codecs

#pragma once
// Picture files as textures: BMP, DIB, PNG, JPEG, TGA and DDS are read into an
// Image in the format, size and mip count the caller asks for, with an
// optional colour key; textures are written as DDS, PNG, BMP or TGA. A file
// that cannot be read gives a failure result and a report naming the file and
// what was wrong, never a partial picture.
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFilter.h"

namespace platform::gfx {

// Kinds of picture files; the numbers are the ones the program uses for them.
enum class ImageFileFormat : uint32_t { Bmp = 0, Jpg = 1, Tga = 2, Png = 3, Dds = 4, Dib = 6 };

struct ImageInfo {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t mipLevels = 1;
  Format format = Format::Unknown;  // the format the file's pixels load as
  ImageFileFormat fileFormat = ImageFileFormat::Bmp;
};

struct TextureLoadOptions {
  uint32_t width = 0;   // 0: the file's width
  uint32_t height = 0;  // 0: the file's height
  // Round the sizes up to powers of two (for devices and callers that need it).
  bool powerOfTwo = false;
  // Levels of the result: 0 the full chain down to 1 x 1, otherwise at most
  // this many (never more than the full chain).
  uint32_t mipLevels = 0;
  // Format of the result; Unknown keeps the file's (a file format without
  // alpha gains one when a colour key is given).
  Format format = Format::Unknown;
  Filter filter = Filter::None;  // for a change of size
  // Pixels of exactly this ARGB value become transparent black; 0 = no key.
  Color colorKey = 0;
};

Result loadTextureFile(const std::filesystem::path& path, const TextureLoadOptions& options, Image& out,
                       ImageInfo* info = nullptr);
Result loadTextureMemory(std::span<const uint8_t> bytes, const TextureLoadOptions& options, Image& out,
                         ImageInfo* info = nullptr);

// Reads size, format and kind of a picture file without decoding its pixels.
Result readImageInfo(const std::filesystem::path& path, ImageInfo& info);
Result readImageInfoMemory(std::span<const uint8_t> bytes, ImageInfo& info);

// Writes a texture through the "~" file and an atomic rename. DDS keeps the
// format and every level; PNG, BMP and TGA take level 0 (with alpha when the
// format has it). JPEG and DIB are not written (kInvalidCall).
Result saveTextureFile(const std::filesystem::path& path, ImageFileFormat fileFormat, const Image& image);

}  // namespace platform::gfx

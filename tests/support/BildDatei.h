#pragma once
// A picture read back from a device, kept as a PNG file for a person to look at.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/gfx/TextureFile.h"

namespace testsupport {

// `pixel`: w x h colours (0xAARRGGBB, alpha ignored), rows top down.
inline platform::gfx::Result BildAlsPng(const std::filesystem::path& datei, const std::vector<uint32_t>& pixel,
                                        uint32_t w, uint32_t h) {
  platform::gfx::Image bild;
  bild.width = w;
  bild.height = h;
  bild.format = platform::gfx::Format::X8R8G8B8;
  bild.levels.emplace_back(pixel.size() * 4);
  std::memcpy(bild.levels[0].data(), pixel.data(), pixel.size() * 4);
  std::filesystem::create_directories(datei.parent_path());
  return platform::gfx::saveTextureFile(datei, platform::gfx::ImageFileFormat::Png, bild);
}

}  // namespace testsupport

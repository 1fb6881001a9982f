#pragma once
// Pictures into device textures and back: an Image becomes a texture with all
// its levels, a picture file (or the bytes of one) loads straight into a
// texture with the options of loadTextureFile, and a texture's levels read
// back into an Image that saveTextureFile can write.
#include <filesystem>
#include <memory>
#include <span>

#include "platform/gfx/Texture.h"
#include "platform/gfx/TextureFile.h"

namespace platform::gfx {

class Device;

// A managed texture of the image's size holding every level of it. A picture
// format textures cannot hold (A8B8G8R8) is converted to A8R8G8B8 first.
// kInvalidCall for an image without levels or with a level of the wrong size,
// or a size beyond the device's limits.
Result createTextureFromImage(Device& device, const Image& image, std::shared_ptr<Texture>& out);

// Every level of the texture as a picture of the texture's format.
// kInvalidCall for a format pictures cannot hold (DXT2, DXT4).
Result readTextureImage(const Texture& texture, Image& out);

// loadTextureFile / loadTextureMemory, then createTextureFromImage. On failure
// `out` is empty and the result is the loader's or the device's code.
Result loadTextureFromFile(Device& device, const std::filesystem::path& path, const TextureLoadOptions& options,
                           std::shared_ptr<Texture>& out, ImageInfo* info = nullptr);
Result loadTextureFromMemory(Device& device, std::span<const uint8_t> bytes, const TextureLoadOptions& options,
                             std::shared_ptr<Texture>& out, ImageInfo* info = nullptr);

}  // namespace platform::gfx

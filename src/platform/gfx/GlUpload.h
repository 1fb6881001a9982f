#pragma once
// Uploads of textures and buffers onto the drawing thread's GL context:
// a resource's GL object is made on first use, filled again after each
// change of its memory copy, and made anew after a reset.
#include <cstdint>
#include <memory>

#include "platform/gfx/GpuLink.h"

namespace platform::gfx {

class Texture;
class Buffer;

struct UploadOptions {
  bool compressedTextures = false;  // DXT levels go up compressed; else they are decoded
};

// GL texture name of the texture, uploaded as needed; 0 when it cannot be
// drawn right now (locked on another thread before its first upload).
uint32_t uploadTexture(Texture& texture, const std::shared_ptr<detail::DeviceCore>& core,
                       const UploadOptions& options);

// GL buffer name of the buffer, uploaded as needed (bound to `target`).
uint32_t uploadBuffer(Buffer& buffer, const std::shared_ptr<detail::DeviceCore>& core, uint32_t target);

}  // namespace platform::gfx

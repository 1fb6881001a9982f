#pragma once
// An index buffer of 16-bit (Format::Index16) or 32-bit (Format::Index32)
// vertex indices.
#include <memory>

#include "platform/gfx/Buffer.h"

namespace platform::gfx {

class IndexBuffer : public Buffer {
 public:
  static Result create(uint32_t length, uint32_t usage, Format format, Pool pool, std::shared_ptr<IndexBuffer>& out);
  Format format() const { return static_cast<Format>(kind_); }

 private:
  // Made through create only, in one allocation with its shared count.
  struct Schluessel {
    explicit Schluessel() = default;
  };

 public:
  explicit IndexBuffer(Schluessel) { kind_ = static_cast<uint32_t>(Format::Index16); }
};

}  // namespace platform::gfx

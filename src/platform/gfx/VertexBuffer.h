#pragma once
// A vertex buffer: bytes of vertices in the buffer's flexible vertex format.
#include <memory>

#include "platform/gfx/Buffer.h"

namespace platform::gfx {

class VertexBuffer : public Buffer {
 public:
  static Result create(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, std::shared_ptr<VertexBuffer>& out);
  uint32_t fvf() const { return kind_; }

 private:
  // Made through create only, in one allocation with its shared count.
  struct Schluessel {
    explicit Schluessel() = default;
  };

 public:
  explicit VertexBuffer(Schluessel) {}
};

}  // namespace platform::gfx

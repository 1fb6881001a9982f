/*
 * Creates vertex buffers, handing one out only after its storage is allocated and its vertex
 * format recorded; on failure `out` stays empty.
 */
#include "platform/gfx/VertexBuffer.h"

namespace platform::gfx {

Result VertexBuffer::create(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                            std::shared_ptr<VertexBuffer>& out) {
  out.reset();
  auto buffer = std::make_shared<VertexBuffer>(Schluessel());
  if (const Result r = buffer->allocate(length, usage, pool); failed(r)) return r;
  buffer->kind_ = fvf;
  out = std::move(buffer);
  return kOk;
}

}  // namespace platform::gfx

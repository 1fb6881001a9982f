/*
 * Checks the index format and allocates the storage before handing out a buffer, so that after a
 * failure the caller's pointer is empty.
 */
#include "platform/gfx/IndexBuffer.h"

namespace platform::gfx {

Result IndexBuffer::create(uint32_t length, uint32_t usage, Format format, Pool pool,
                           std::shared_ptr<IndexBuffer>& out) {
  out.reset();
  if (format != Format::Index16 && format != Format::Index32) return kInvalidCall;
  auto buffer = std::make_shared<IndexBuffer>(Schluessel());
  if (const Result r = buffer->allocate(length, usage, pool); failed(r)) return r;
  buffer->kind_ = static_cast<uint32_t>(format);
  out = std::move(buffer);
  return kOk;
}

}  // namespace platform::gfx

/*
 * Holds a buffer's bytes and tells the device of changes by a count. After allocate, lock hands
 * out a pointer and unlock raises the count, which makes an earlier upload stale; withContents
 * passes bytes and count on together.
 */
#include "platform/gfx/Buffer.h"

#include <new>

namespace platform::gfx {

Buffer::~Buffer() { gpu_.drop(detail::GpuKind::Buffer); }

Result Buffer::allocate(uint32_t length, uint32_t usage, Pool pool) {
  if (length == 0) return kInvalidCall;
  try {
    data_.assign(length, 0);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  usage_ = usage;
  pool_ = pool;
  return kOk;
}

Result Buffer::lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) {
  if (!data) return kInvalidCall;
  *data = nullptr;
  std::lock_guard lock(mutex_);
  // The offset is tested first, so the subtraction cannot wrap: of 100 bytes, offset 90 takes size
  // 10 but not 11.
  if (locked_ || offset > data_.size() || (size != 0 && size > data_.size() - offset)) return kInvalidCall;
  // The mutex is released on return; this flag keeps uploads and a second lock out until unlock.
  locked_ = true;
  writing_ = (flags & LockFlag::ReadOnly) == 0;
  *data = data_.data() + offset;
  return kOk;
}

Result Buffer::unlock() {
  std::lock_guard lock(mutex_);
  if (!locked_) return kInvalidCall;
  locked_ = false;
  // A read-only lock leaves the count alone and so causes no new upload.
  if (writing_) ++version_;
  writing_ = false;
  return kOk;
}

bool Buffer::withContents(
    const std::function<void(detail::GpuLink&, uint64_t, const std::vector<uint8_t>&)>& f) {
  std::lock_guard lock(mutex_);
  if (locked_) return false;
  f(gpu_, version_, data_);
  return true;
}

}  // namespace platform::gfx

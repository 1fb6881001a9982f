/*
 * Serves reads and writes from byte vectors under one lock, without waiting for data: a request is
 * met whole or fails.
 */
#include "platform/net/Stream.h"

#include <cstring>

namespace platform::net {

bool MemoryStream::readExact(void* data, size_t n) {
  std::lock_guard lock(mutex_);
  // Subtracting avoids the wrap that position + n could suffer for a huge n.
  if (shut_ || input.size() - position < n) {
    position = input.size();
    return false;
  }
  if (n) std::memcpy(data, input.data() + position, n);
  position += n;
  return true;
}

bool MemoryStream::writeAll(const void* data, size_t n) {
  std::lock_guard lock(mutex_);
  // With a limit of 10 and 8 bytes held, writing 3 fails and adds nothing.
  if (shut_ || outputLimit - output.size() < n) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  output.insert(output.end(), p, p + n);
  return true;
}

void MemoryStream::shutdown() {
  std::lock_guard lock(mutex_);
  shut_ = true;
}

bool MemoryStream::isOpen() const {
  std::lock_guard lock(mutex_);
  return !shut_;
}

}  // namespace platform::net

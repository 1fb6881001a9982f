/*
 * Tracks which GL objects belong to the current generation and which wait for deletion, without
 * making GL calls itself. A name moves from live_ to pending_ on release, and the two take
 * functions hand names to the caller to delete. The mutex guards both containers, while the
 * generation and the pending flag are atomics that can be read without it.
 */
#include "platform/gfx/GpuLink.h"

namespace platform::gfx::detail {

uint64_t DeviceCore::adopt(GpuKind kind, uint32_t name) {
  std::lock_guard lock(mutex_);
  live_.insert(key(kind, name));
  return generation_;
}

void DeviceCore::release(GpuKind kind, uint32_t name, uint64_t generation) {
  std::lock_guard lock(mutex_);
  // GL may reuse a name after a reset, so queueing a stale one could delete a newer object.
  if (generation != generation_) return;  // deleted with its generation already
  // A second release of the same name finds nothing to erase and queues nothing.
  if (live_.erase(key(kind, name)) != 0) {
    pending_.emplace_back(kind, name);
    hasPending_.store(true, std::memory_order_release);
  }
}

std::vector<std::pair<GpuKind, uint32_t>> DeviceCore::takePending() {
  std::lock_guard lock(mutex_);
  hasPending_.store(false, std::memory_order_relaxed);
  return std::exchange(pending_, {});
}

std::vector<std::pair<GpuKind, uint32_t>> DeviceCore::takeAllAndAdvance() {
  std::lock_guard lock(mutex_);
  std::vector<std::pair<GpuKind, uint32_t>> all = std::exchange(pending_, {});
  hasPending_.store(false, std::memory_order_relaxed);
  // The key holds the kind in its upper 32 bits and the name in its lower 32: 0x100000007 is
  // texture 7.
  for (uint64_t k : live_) all.emplace_back(static_cast<GpuKind>(k >> 32), static_cast<uint32_t>(k));
  live_.clear();
  ++generation_;
  return all;
}

uint64_t DeviceCore::generation() const { return generation_.load(); }

uint64_t nextResourceId() {
  static std::atomic<uint64_t> next = 1;
  return next++;
}

bool GpuLink::validFor(const std::shared_ptr<DeviceCore>& core) const {
  return name != 0 && owner.lock() == core && generation == core->generation();
}

void GpuLink::drop(GpuKind kind) {
  if (name != 0) {
    if (auto core = owner.lock()) core->release(kind, name, generation);
  }
  *this = GpuLink{};
}

}  // namespace platform::gfx::detail

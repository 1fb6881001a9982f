#pragma once
// The tie between a resource's CPU copy and the GL object a device made of
// it. Resources are created without a context (on any thread); the drawing
// thread uploads them on first use and again after each change or reset. A
// GL object may only be deleted on the drawing thread, so a resource that
// dies elsewhere hands its name to the device's deletion queue.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>

namespace platform::gfx::detail {

// A number no other resource of this run has.
uint64_t nextResourceId();

enum class GpuKind : uint32_t { Texture = 1, Buffer = 2 };

// The context-free part of a device: which GL objects are alive in the
// current generation and which wait to be deleted. A reset deletes every
// live object and starts a new generation, so a stale name is never touched.
class DeviceCore {
 public:
  // Records a new object of the current generation; returns that generation.
  uint64_t adopt(GpuKind kind, uint32_t name);
  // Queues the object for deletion when it belongs to the current generation.
  void release(GpuKind kind, uint32_t name, uint64_t generation);
  // Takes the queued deletions (drawing thread).
  std::vector<std::pair<GpuKind, uint32_t>> takePending();
  // Whether deletions wait, without the lock: the drawing thread asks on
  // every draw.
  bool hasPending() const { return hasPending_.load(std::memory_order_acquire); }
  // Takes every live object and starts a new generation (drawing thread).
  std::vector<std::pair<GpuKind, uint32_t>> takeAllAndAdvance();
  uint64_t generation() const;
  // Tells this core from every other of the run, living or gone.
  uint64_t id() const { return id_; }

 private:
  static uint64_t key(GpuKind kind, uint32_t name) { return (uint64_t(kind) << 32) | name; }
  mutable std::mutex mutex_;
  std::atomic<uint64_t> generation_ = 1;
  std::atomic<bool> hasPending_ = false;
  const uint64_t id_ = nextResourceId();
  std::unordered_set<uint64_t> live_;
  std::vector<std::pair<GpuKind, uint32_t>> pending_;
};

// Held by a resource, guarded by the resource's own mutex.
struct GpuLink {
  std::weak_ptr<DeviceCore> owner;
  uint32_t name = 0;
  uint64_t generation = 0;
  uint64_t uploadedVersion = 0;

  // True when the link holds a live object of this core's current generation.
  bool validFor(const std::shared_ptr<DeviceCore>& core) const;
  // Hands the object back for deletion and clears the link.
  void drop(GpuKind kind);
};

}  // namespace platform::gfx::detail

#pragma once
// Memory of a vertex or index buffer. Like textures, buffers keep their bytes
// in memory (the managed pool), may be created and filled on any thread and
// are uploaded by the device on the drawing thread when drawn after a change.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/gfx/DeviceTypes.h"
#include "platform/gfx/GpuLink.h"

namespace platform::gfx {

class Buffer {
 public:
  virtual ~Buffer();
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  uint32_t length() const { return static_cast<uint32_t>(data_.size()); }
  uint32_t usage() const { return usage_; }
  Pool pool() const { return pool_; }

  // Gives the bytes from offset on (size 0: to the end). Writes are seen by
  // the device after unlock, unless ReadOnly was given.
  Result lock(uint32_t offset, uint32_t size, void** data, uint32_t flags = 0);
  Result unlock();

  // Identity and change count, for the device's quick check of what it uploaded.
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_.load(std::memory_order_acquire); }

  // For the device: runs the upload under the buffer's lock unless the
  // buffer is locked right now (then the result is false).
  bool withContents(const std::function<void(detail::GpuLink&, uint64_t version, const std::vector<uint8_t>&)>& f);

  // The drawing thread's own note of its last upload, read without the lock
  // on every draw: the GL name when that upload was made for this core's
  // generation from the current memory copy, else 0 (upload first).
  uint32_t uploadedName(uint64_t coreId, uint64_t generation) const {
    return uploaded_.core == coreId && uploaded_.generation == generation && uploaded_.version == version()
               ? uploaded_.name
               : 0;
  }
  void noteUploaded(uint64_t coreId, uint64_t generation, uint64_t version, uint32_t name) {
    uploaded_ = {coreId, generation, version, name};
  }

 protected:
  Buffer() = default;
  Result allocate(uint32_t length, uint32_t usage, Pool pool);

 protected:
  // What drawing reads of a buffer on every draw leads the object, right
  // behind its shared count (buffers are made with one allocation): with
  // thousands of buffers drawn in turn, each costs the fewest cache lines.
  // `kind_` is the index format of an index buffer, the vertex format of a
  // vertex buffer.
  uint32_t kind_ = 0;

 private:
  struct {
    uint64_t core = 0, generation = 0, version = 0;
    uint32_t name = 0;
  } uploaded_;
  std::atomic<uint64_t> version_ = 1;
  std::vector<uint8_t> data_;
  uint32_t usage_ = 0;
  Pool pool_ = Pool::Managed;
  mutable std::mutex mutex_;
  const uint64_t id_ = detail::nextResourceId();
  bool locked_ = false;
  bool writing_ = false;
  detail::GpuLink gpu_;
};

}  // namespace platform::gfx

#pragma once
// A 2D texture with its mip levels. The texture keeps its pixels in memory
// (the managed pool): it can be made and filled on any thread without a
// device, survives a device reset, and is uploaded by the device on the
// drawing thread the first time it is drawn and after every change.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gfx/DeviceTypes.h"
#include "platform/gfx/GpuLink.h"

namespace platform::gfx {

class Texture {
 public:
  // levels 0 makes the whole chain down to 1x1. Formats: A8R8G8B8,
  // X8R8G8B8, R8G8B8, A4R4G4B4, X4R4G4B4, R5G6B5, A1R5G5B5, X1R5G5B5, A8,
  // DXT1..DXT5. With Usage::AutoGenMipMap only level 0 is held and the device
  // makes the smaller levels when it uploads.
  static Result create(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                       std::shared_ptr<Texture>& out);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  uint32_t levelCount() const { return static_cast<uint32_t>(levels_.size()); }
  Format format() const { return format_; }
  uint32_t width() const { return levels_[0].width; }
  uint32_t height() const { return levels_[0].height; }
  uint32_t usage() const { return usage_; }
  Result levelDesc(uint32_t level, SurfaceDesc& desc) const;

  // Gives the level's pixels (rows top first; for DXT formats rows of 4x4
  // blocks) from the rectangle's top-left corner on, or the whole level.
  // Writing is seen by the device after unlockRect, unless ReadOnly was given.
  Result lockRect(uint32_t level, LockedRect& locked, const Rect* rect = nullptr, uint32_t flags = 0);
  Result unlockRect(uint32_t level);

  // A consistent copy of one level's bytes and its pitch.
  Result copyLevel(uint32_t level, std::vector<uint8_t>& bytes, uint32_t& pitch) const;

  // Identity and change count, for the device's quick check of what it uploaded.
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_.load(std::memory_order_acquire); }

  // For the device: runs the upload under the texture's lock, unless a level
  // is locked right now (then nothing runs and the result is false).
  struct LevelView {
    uint32_t width, height, pitch;
    const uint8_t* data;
    size_t size;
  };
  bool withContents(const std::function<void(detail::GpuLink&, uint64_t version, const std::vector<LevelView>&)>& f);

 private:
  struct Level {
    uint32_t width = 0, height = 0, pitch = 0, rows = 0;
    size_t offset = 0;
    bool locked = false;
    bool writing = false;
  };
  Texture() = default;

  Format format_ = Format::Unknown;
  uint32_t usage_ = 0;
  Pool pool_ = Pool::Managed;
  std::vector<Level> levels_;
  std::vector<uint8_t> data_;
  mutable std::mutex mutex_;
  std::atomic<uint64_t> version_ = 1;
  const uint64_t id_ = detail::nextResourceId();
  uint32_t lockedLevels_ = 0;
  detail::GpuLink gpu_;
};

}  // namespace platform::gfx

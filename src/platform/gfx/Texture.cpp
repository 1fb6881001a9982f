/*
 * Keeps textures in main memory and hands out their pixels level by level. create lays all levels
 * out back to back in one buffer that is not resized afterwards, so offsets and handed-out
 * pointers hold for the texture's life. lockRect and unlockRect bracket direct access and count
 * changes in the version, while withContents gives the same buffer to an upload only when no level
 * is locked. One mutex guards the lock flags and their count.
 */
#include "platform/gfx/Texture.h"

#include <algorithm>
#include <new>

#include "platform/Diagnostics.h"
#include "platform/gfx/FormatInfo.h"

namespace platform::gfx {

namespace {
constexpr uint32_t kMaxTextureEdge = 16384;
}

Result Texture::create(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                       std::shared_ptr<Texture>& out) {
  // Cleared first, so the caller holds no old texture after a failure.
  out.reset();
  const FormatInfo info = formatInfo(format);
  if (!info.supported || width == 0 || height == 0 || width > kMaxTextureEdge || height > kMaxTextureEdge) {
    report(Severity::Error, "gfx.Texture.create",
           "unsupported texture " + std::to_string(width) + " x " + std::to_string(height) + " format " +
               std::to_string(static_cast<uint32_t>(format)));
    return kInvalidCall;
  }
  uint32_t chain = 1;
  // Counts levels until both sides reach 1, the shorter side staying at 1 meanwhile: 256 x 64
  // gives 9 levels, from 256 x 64 through 4 x 1 down to 1 x 1.
  for (uint32_t w = width, h = height; w > 1 || h > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2)) ++chain;
  if (usage & Usage::AutoGenMipMap) {
    levels = 1;
  } else if (levels == 0 || levels > chain) {
    levels = chain;
  }
  std::shared_ptr<Texture> texture(new (std::nothrow) Texture());
  if (!texture) return kOutOfMemory;
  texture->format_ = format;
  texture->usage_ = usage;
  texture->pool_ = pool;
  size_t total = 0;
  uint32_t w = width, h = height;
  for (uint32_t i = 0; i < levels; ++i) {
    Level level;
    level.width = w;
    level.height = h;
    level.pitch = levelPitch(format, w);
    level.rows = levelRows(format, h);
    level.offset = total;
    total += size_t(level.pitch) * level.rows;
    texture->levels_.push_back(level);
    w = std::max(1u, w / 2);
    h = std::max(1u, h / 2);
  }
  try {
    texture->data_.assign(total, 0);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  out = std::move(texture);
  return kOk;
}

Texture::~Texture() { gpu_.drop(detail::GpuKind::Texture); }

// Takes no lock, because the fields it reads do not change after create.
Result Texture::levelDesc(uint32_t level, SurfaceDesc& desc) const {
  if (level >= levels_.size()) return kInvalidCall;
  desc.format = format_;
  desc.type = ResourceType::Surface;
  desc.usage = usage_;
  desc.pool = pool_;
  desc.width = levels_[level].width;
  desc.height = levels_[level].height;
  return kOk;
}

Result Texture::lockRect(uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) {
  locked = LockedRect{};
  std::lock_guard lock(mutex_);
  // Each level can be locked once at a time, even for reading, but different levels may be locked
  // together. The mutex is released on return; the level's own flag marks it as taken until
  // unlockRect.
  if (level >= levels_.size() || levels_[level].locked) return kInvalidCall;
  Level& l = levels_[level];
  size_t offset = l.offset;
  if (rect) {
    if (rect->left < 0 || rect->top < 0 || rect->right <= rect->left || rect->bottom <= rect->top ||
        uint32_t(rect->right) > l.width || uint32_t(rect->bottom) > l.height)
      return kInvalidCall;
    const FormatInfo info = formatInfo(format_);
    if (info.compressed) {
      // Compressed pixels are addressed in blocks of 4 x 4, so the corner must lie on a block
      // edge. A corner at (8, 4) skips one row of blocks and then two blocks.
      if ((rect->left | rect->top) & 3) return kInvalidCall;
      offset += size_t(rect->top / 4) * l.pitch + size_t(rect->left / 4) * info.bytes;
    } else {
      offset += size_t(rect->top) * l.pitch + size_t(rect->left) * info.bytes;
    }
  }
  l.locked = true;
  l.writing = (flags & LockFlag::ReadOnly) == 0;
  ++lockedLevels_;
  locked.pitch = static_cast<int32_t>(l.pitch);
  locked.bits = data_.data() + offset;
  return kOk;
}

Result Texture::unlockRect(uint32_t level) {
  std::lock_guard lock(mutex_);
  if (level >= levels_.size() || !levels_[level].locked) return kInvalidCall;
  Level& l = levels_[level];
  l.locked = false;
  // A read-only lock leaves the version alone and so causes no new upload.
  if (l.writing) ++version_;
  l.writing = false;
  --lockedLevels_;
  return kOk;
}

Result Texture::copyLevel(uint32_t level, std::vector<uint8_t>& bytes, uint32_t& pitch) const {
  std::lock_guard lock(mutex_);
  if (level >= levels_.size()) return kInvalidCall;
  const Level& l = levels_[level];
  const auto begin = data_.begin() + static_cast<std::ptrdiff_t>(l.offset);
  bytes.assign(begin, begin + static_cast<std::ptrdiff_t>(size_t(l.pitch) * l.rows));
  pitch = l.pitch;
  return kOk;
}

bool Texture::withContents(
    const std::function<void(detail::GpuLink&, uint64_t, const std::vector<LevelView>&)>& f) {
  std::lock_guard lock(mutex_);
  // A read-only lock counts here too.
  if (lockedLevels_ != 0) return false;
  std::vector<LevelView> views;
  views.reserve(levels_.size());
  for (const Level& l : levels_)
    views.push_back({l.width, l.height, l.pitch, data_.data() + l.offset, size_t(l.pitch) * l.rows});
  // Runs with the mutex held, so f must not call lockRect, unlockRect, copyLevel or withContents
  // on this texture. The views point into the texture's own buffer and must not be kept after f
  // returns.
  f(gpu_, version_, views);
  return true;
}

}  // namespace platform::gfx

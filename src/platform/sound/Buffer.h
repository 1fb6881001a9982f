#pragma once
// One sound buffer: a ring of PCM bytes that plays once or loops, from any
// byte offset, with a volume in hundredths of a decibel, a frequency, and for
// 3D buffers a place in space. Notifications report when the play position
// passes given offsets, so that a streaming client can refill the half that
// just finished. The bytes may be rewritten while the buffer plays; what is
// written ahead of the play position is heard.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/sound/Wave.h"

namespace platform::sound {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

struct BufferDesc {
  WaveFormat format;
  uint32_t bytes = 0;  // size of the ring
  bool is3D = false;   // mono only; placed relative to the listener
  bool muteAtMaxDistance = false;
};

// Status bits.
inline constexpr uint32_t kStatusPlaying = 1;
inline constexpr uint32_t kStatusLooping = 4;

// Volume range, hundredths of a decibel.
inline constexpr int32_t kVolumeMin = -10000;
inline constexpr int32_t kVolumeMax = 0;

struct DeviceCore;

class Buffer {
 public:
  ~Buffer();
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  uint32_t size() const { return static_cast<uint32_t>(ring_.size()); }
  const WaveFormat& format() const { return format_; }

  // Copies bytes into the ring at `offset`; false when they do not fit.
  bool write(uint32_t offset, std::span<const uint8_t> bytes);
  // Sets `count` bytes from `offset` to `value`; false when they do not fit.
  bool fill(uint32_t offset, uint32_t count, uint8_t value);

  // Starts playing from the current position; while playing it only changes
  // whether the buffer loops.
  bool play(bool looping);
  // Stops; the position stays where playback was.
  void stop();
  // Moves the play position (rounded down to a whole sample frame); false
  // beyond the end.
  bool setCurrentPosition(uint32_t offset);
  uint32_t currentPosition() const;
  uint32_t status() const;

  // kVolumeMin (silent) .. kVolumeMax (as recorded).
  void setVolume(int32_t hundredthsOfDecibel);
  // Playback rate in Hz, held within kMinSampleRate .. kMaxSampleRate.
  void setFrequency(uint32_t hz);
  uint32_t frequency() const { return frequency_; }

  // When the play position passes offsets[i], `notify(i)` is called on the
  // device's service thread (the thread that renders, for a loopback device).
  void setNotifications(std::vector<uint32_t> offsets, std::function<void(int)> notify);

  // 3D buffers only. Deferred values take effect with the device's commit.
  void setPosition(const Vec3& v, bool deferred);
  void setVelocity(const Vec3& v, bool deferred);
  void setMinDistance(float metres);
  void setMaxDistance(float metres);
  bool is3D() const { return is3D_; }

 private:
  friend class Device;
  friend struct DeviceCore;
  struct Segment {
    uint32_t start;
    uint32_t length;
    unsigned int alBuffer;
  };
  Buffer(std::shared_ptr<DeviceCore> core, const BufferDesc& desc, int alFormat, unsigned int source);

  // All below run under the device's lock.
  uint32_t positionLocked() const;
  void queueMore();
  void unqueueAll();
  void startLocked();
  void stopLocked();
  // Advances queued data; appends the notifications passed to `fired`.
  void service(std::vector<std::function<void()>>& fired);
  void applyGain();
  void applyPending(const Vec3& listener);
  void updateMute(const Vec3& listener);

  std::shared_ptr<DeviceCore> core_;
  WaveFormat format_;
  std::vector<uint8_t> ring_;
  bool is3D_;
  bool muteAtMax_;
  int alFormat_;
  unsigned int source_;
  uint32_t segmentLength_;
  std::vector<Segment> queued_;
  std::vector<unsigned int> spare_;
  bool playing_ = false;
  bool looping_ = false;
  bool queueEnded_ = false;
  uint32_t position_ = 0;
  uint32_t nextQueue_ = 0;
  uint32_t lastPosition_ = 0;
  std::vector<uint32_t> notifyOffsets_;
  std::function<void(int)> notify_;
  int32_t volume_ = 0;
  bool muted_ = false;
  uint32_t frequency_;
  Vec3 position3d_, velocity3d_, pendingPosition_, pendingVelocity_;
  bool positionPending_ = false, velocityPending_ = false;
  float minDistance_ = 1.0f, maxDistance_ = 1e9f;
};

}  // namespace platform::sound

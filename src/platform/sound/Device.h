#pragma once
// The sound device: the output every buffer plays into, and the listener that
// 3D buffers are heard by. The program opens the default output; tests open
// a loopback device that renders into memory, driven by `render`.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/sound/Buffer.h"

namespace platform::sound {

// Names the library the first device loads in place of OpenAL Soft. Has no
// effect once one has loaded it. For tests of a machine without OpenAL.
void chooseOpenAlLibrary(const std::string& name);

class Device {
 public:
  // The system's default output; none (with `error`) when there is no output
  // or OpenAL cannot be loaded.
  static std::unique_ptr<Device> openDefault(std::string& error);
  // A device rendering interleaved 16-bit stereo at `sampleRate` into memory.
  static std::unique_ptr<Device> openLoopback(uint32_t sampleRate, std::string& error);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // A buffer of the format; none (with `error`) for a format the device
  // cannot play (3D needs mono; 1, 2, 4, 6, 7 or 8 channels).
  std::unique_ptr<Buffer> createBuffer(const BufferDesc& desc, std::string& error);

  // The listener; takes effect with commit, together with every deferred
  // buffer position and velocity.
  void setListenerPosition(const Vec3& v);
  void setListenerVelocity(const Vec3& v);
  // Viewing direction and up direction.
  void setListenerOrientation(const Vec3& front, const Vec3& top);
  void commit();

  // Loopback devices only: renders out.size() / 2 stereo frames, serving the
  // buffers (queued data, notifications) every few milliseconds of output.
  // False for a device that does not render to memory.
  bool render(std::span<int16_t> out);
  uint32_t sampleRate() const;
  // Notifications delivered so far.
  uint64_t notificationsFired() const;

 private:
  explicit Device(std::shared_ptr<DeviceCore> core);
  std::shared_ptr<DeviceCore> core_;
};

}  // namespace platform::sound

#pragma once
// What a device shares with its buffers: the OpenAL device and context, the
// lock every call takes, the list of live buffers the service walks, and the
// committed listener. Internal to the sound layer.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sound/Buffer.h"
#include "platform/sound/OpenAl.h"

namespace platform::sound {

struct DeviceCore {
  ~DeviceCore();

  // Takes the lock and makes this device's context current.
  std::unique_lock<std::mutex> lock();
  // Serves every buffer; returns the notifications to deliver after unlocking.
  std::vector<std::function<void()>> serviceLocked();
  void deliver(const std::vector<std::function<void()>>& fired);

  std::mutex mutex;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  uint32_t sampleRate = 0;
  std::vector<Buffer*> buffers;
  Vec3 listenerPosition, listenerVelocity, pendingPosition, pendingVelocity;
  Vec3 pendingFront{0, 0, -1}, pendingTop{0, 1, 0};
  std::atomic<uint64_t> fired{0};

  // The service thread of a real output.
  std::thread service;
  std::condition_variable wake;
  bool ending = false;
};

}  // namespace platform::sound

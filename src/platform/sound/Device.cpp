/*
 * Opens a sound output, creates buffers on it and keeps them fed. Each Device shares one
 * DeviceCore with its buffers, and that core holds the OpenAL handles and the mutex. A real output
 * is served by a thread started in openDefault, a loopback device by the caller's own render loop.
 * Both collect notifications under the mutex and run them only after releasing it. Listener
 * changes stay pending until commit sends them to OpenAL.
 */
#include "platform/sound/Device.h"

#include <AL/alext.h>

#include <algorithm>
#include <chrono>

#include "platform/sound/DeviceCore.h"
#include "platform/thread/StartThread.h"

namespace platform::sound {

namespace {

// Frames rendered between two services of a loopback device (about 3 ms).
constexpr size_t kRenderSlice = 128;
// Period of the service thread of a real output.
constexpr auto kServicePeriod = std::chrono::milliseconds(5);

// Needs core.device to be open already. On failure nothing is closed here; the core's destructor
// does that when the caller drops it.
bool makeContext(DeviceCore& core, const ALCint* attributes, std::string& error) {
  core.context = al().CreateContext(core.device, attributes);
  if (!core.context) {
    error = "das Tonausgabegerät nahm keine Wiedergabe an";
    return false;
  }
  al().MakeContextCurrent(core.context);
  // Direct-sound-like attenuation: full volume inside the minimum distance,
  // then falling with 1/distance.
  al().DistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  // The library may settle on another rate than the one requested, so the actual one is read back.
  ALCint rate = 0;
  al().GetIntegerv(core.device, ALC_FREQUENCY, 1, &rate);
  core.sampleRate = static_cast<uint32_t>(rate);
  return true;
}

// Call with the device's context current, because the extension query applies to that context.
// AL_NONE means that the layout cannot be played.
ALenum formatFor(const WaveFormat& f) {
  const bool b16 = f.bitsPerSample == 16;
  switch (f.channels) {
    case 1: return b16 ? AL_FORMAT_MONO16 : AL_FORMAT_MONO8;
    case 2: return b16 ? AL_FORMAT_STEREO16 : AL_FORMAT_STEREO8;
    default: break;
  }
  if (!al().IsExtensionPresent("AL_EXT_MCFORMATS")) return AL_NONE;
  const char* name = nullptr;
  switch (f.channels) {
    case 4: name = b16 ? "AL_FORMAT_QUAD16" : "AL_FORMAT_QUAD8"; break;
    case 6: name = b16 ? "AL_FORMAT_51CHN16" : "AL_FORMAT_51CHN8"; break;
    case 7: name = b16 ? "AL_FORMAT_61CHN16" : "AL_FORMAT_61CHN8"; break;
    case 8: name = b16 ? "AL_FORMAT_71CHN16" : "AL_FORMAT_71CHN8"; break;
    default: return AL_NONE;
  }
  // The values for more than two channels belong to an extension and are looked up by name at run
  // time.
  return al().GetEnumValue(name);
}

}  // namespace

// The thread is joined first because it uses the context and the buffer list. After that the
// context goes before the device, since OpenAL does not close a device that still has one.
DeviceCore::~DeviceCore() {
  if (service.joinable()) {
    {
      std::lock_guard l(mutex);
      ending = true;
    }
    wake.notify_all();
    service.join();
  }
  if (context) {
    // A context must not be current when destroyed. Another device's context may be current
    // instead, and that one is left in place.
    if (al().GetCurrentContext() == context) al().MakeContextCurrent(nullptr);
    al().DestroyContext(context);
  }
  if (device) al().CloseDevice(device);
}

// OpenAL calls act on the current context, which is shared by the whole process, so another device
// may have replaced this one since the last call.
std::unique_lock<std::mutex> DeviceCore::lock() {
  std::unique_lock l(mutex);
  if (al().GetCurrentContext() != context) al().MakeContextCurrent(context);
  return l;
}

// Callbacks are gathered instead of called because the mutex is not recursive: one that used its
// buffer from here would block on the lock already held.
std::vector<std::function<void()>> DeviceCore::serviceLocked() {
  std::vector<std::function<void()>> out;
  for (Buffer* b : buffers) b->service(out);
  return out;
}

// Call without the mutex. The counter rises once, after the whole batch: with three callbacks it
// goes up by 3 when the last has returned.
void DeviceCore::deliver(const std::vector<std::function<void()>>& calls) {
  for (const auto& c : calls) c();
  fired += calls.size();
}

Device::Device(std::shared_ptr<DeviceCore> core) : core_(std::move(core)) {}

Device::~Device() {
  // Buffers keep the core alive; the service thread ends with the last of them.
}

std::unique_ptr<Device> Device::openDefault(std::string& error) {
  if (!openAl(error)) return nullptr;
  auto core = std::make_shared<DeviceCore>();
  core->device = al().OpenDevice(nullptr);
  if (!core->device) {
    error = "kein Tonausgabegerät ließ sich öffnen";
    return nullptr;
  }
  // Returning drops the only reference to the core, whose destructor closes the opened device.
  if (!makeContext(*core, nullptr, error)) return nullptr;
  // The thread gets a plain pointer. A shared one would keep the core alive for as long as the
  // thread runs, and the destructor that ends the thread would never be reached.
  DeviceCore* c = core.get();
  core->service = startThread("Tonausgabe", "das Programm läuft ohne Ton", [c] {
    std::unique_lock l(c->mutex);
    while (!c->ending) {
      // Waiting releases the mutex, so other calls get in between services. An early wake-up
      // merely serves the buffers sooner.
      c->wake.wait_for(l, kServicePeriod);
      // The flag may have been set during the wait; the buffers are then not served again.
      if (c->ending) break;
      if (al().GetCurrentContext() != c->context) al().MakeContextCurrent(c->context);
      const auto fired = c->serviceLocked();
      l.unlock();
      c->deliver(fired);
      l.lock();
    }
  });
  // Without its service no buffer would be refilled nor notified.
  if (!core->service.joinable()) {
    error = "der Thread der Tonausgabe ließ sich nicht starten";
    return nullptr;
  }
  return std::unique_ptr<Device>(new Device(std::move(core)));
}

std::unique_ptr<Device> Device::openLoopback(uint32_t sampleRate, std::string& error) {
  if (!openAl(error)) return nullptr;
  if (!al().IsContextExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "OpenAL has no loopback device";
    return nullptr;
  }
  // This function belongs to an extension and is not in the OpenAlApi table. A null result ends in
  // the same error as a device that fails to open.
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(al().GetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto core = std::make_shared<DeviceCore>();
  core->loopback = true;
  core->device = open ? open(nullptr) : nullptr;
  if (!core->device) {
    error = "the loopback device could not be opened";
    return nullptr;
  }
  // Key and value pairs, ended by a zero. Stereo and 16 bits must stay as they are, because render
  // counts two int16_t per frame.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,     ALC_SHORT_SOFT,
                               ALC_FREQUENCY,            static_cast<ALCint>(sampleRate),
                               ALC_HRTF_SOFT,            ALC_FALSE,
                               0};
  if (!makeContext(*core, attributes, error)) return nullptr;
  return std::unique_ptr<Device>(new Device(std::move(core)));
}

uint32_t Device::sampleRate() const { return core_->sampleRate; }

uint64_t Device::notificationsFired() const { return core_->fired.load(); }

// The checks up to the lock need no OpenAL. With a blockAlign of 4, 1000 bytes pass as 250 frames,
// while 1002 leave a remainder of 2 and are refused. A zero blockAlign is caught before it can
// divide.
std::unique_ptr<Buffer> Device::createBuffer(const BufferDesc& desc, std::string& error) {
  const WaveFormat& f = desc.format;
  if (f.blockAlign == 0 || desc.bytes < f.blockAlign || desc.bytes % f.blockAlign != 0) {
    error = "buffer size " + std::to_string(desc.bytes) + " is no whole number of sample frames";
    return nullptr;
  }
  if (f.samplesPerSec < kMinSampleRate || f.samplesPerSec > kMaxSampleRate) {
    error = "sample rate " + std::to_string(f.samplesPerSec) + " is not played";
    return nullptr;
  }
  if (desc.is3D && f.channels != 1) {
    error = "a 3D buffer must be mono";
    return nullptr;
  }
  auto l = core_->lock();
  const ALenum alFormat = formatFor(f);
  if (alFormat == AL_NONE) {
    error = std::to_string(f.channels) + " channels of " + std::to_string(f.bitsPerSample) + " bits are not played";
    return nullptr;
  }
  // OpenAL keeps an error until it is read, so an old one is cleared here lest it be blamed on
  // GenSources.
  al().GetError();
  ALuint source = 0;
  al().GenSources(1, &source);
  if (al().GetError() != AL_NO_ERROR) {
    error = "no free sound source";
    return nullptr;
  }
  std::unique_ptr<Buffer> b(new Buffer(core_, desc, alFormat, source));
  // The list does not own the buffer, the caller does. The lock is still held, so the service
  // cannot walk the list while it grows.
  core_->buffers.push_back(b.get());
  return b;
}

void Device::setListenerPosition(const Vec3& v) {
  std::lock_guard l(core_->mutex);
  core_->pendingPosition = v;
}

void Device::setListenerVelocity(const Vec3& v) {
  std::lock_guard l(core_->mutex);
  core_->pendingVelocity = v;
}

void Device::setListenerOrientation(const Vec3& front, const Vec3& top) {
  std::lock_guard l(core_->mutex);
  core_->pendingFront = front;
  core_->pendingTop = top;
}

// The listener is updated first because each buffer's applyPending receives the newly committed
// position. One lock spans it all, so no service runs halfway through.
void Device::commit() {
  auto l = core_->lock();
  DeviceCore& c = *core_;
  c.listenerPosition = c.pendingPosition;
  c.listenerVelocity = c.pendingVelocity;
  al().Listener3f(AL_POSITION, c.listenerPosition.x, c.listenerPosition.y, c.listenerPosition.z);
  al().Listener3f(AL_VELOCITY, c.listenerVelocity.x, c.listenerVelocity.y, c.listenerVelocity.z);
  const ALfloat orientation[6] = {c.pendingFront.x, c.pendingFront.y, c.pendingFront.z,
                                  c.pendingTop.x,   c.pendingTop.y,   c.pendingTop.z};
  al().Listenerfv(AL_ORIENTATION, orientation);
  for (Buffer* b : c.buffers) b->applyPending(c.listenerPosition);
}

bool Device::render(std::span<int16_t> out) {
  if (!core_->loopback) return false;
  static auto renderSamples =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(al().GetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!renderSamples) return false;
  // A frame is two samples, so an odd last element of `out` stays untouched.
  size_t frames = out.size() / 2;
  int16_t* p = out.data();
  while (frames > 0) {
    // 300 frames are rendered as 128, 128 and 44, with the buffers served after each slice.
    const size_t n = std::min(frames, kRenderSlice);
    std::vector<std::function<void()>> fired;
    {
      auto l = core_->lock();
      renderSamples(core_->device, p, static_cast<ALCsizei>(n));
      fired = core_->serviceLocked();
    }
    // Runs between slices with the lock released, so a callback can refill its buffer before the
    // next slice is rendered.
    core_->deliver(fired);
    p += n * 2;
    frames -= n;
  }
  return true;
}

}  // namespace platform::sound

/*
 * Plays a ring of PCM bytes through one OpenAL source, copying it out segment by segment a little
 * ahead of what is heard. write and fill touch only the ring; queueMore copies segments into
 * OpenAL buffers, and service must run repeatedly during playback to take back finished ones,
 * queue more and collect passed notifications. Buffer names move between queued_ and spare_ and
 * are reused. State is guarded by the core's mutex; the helpers that take no lock expect their
 * caller to hold it.
 */
#include "platform/sound/Buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sound/DeviceCore.h"

namespace platform::sound {

namespace {

// Segments queued ahead in OpenAL: what is written to the ring before its
// segment is queued is heard. Two segments of an eighth of a one-second ring
// leave a streaming client a quarter second to refill the half that ended.
constexpr size_t kQueueDepth = 2;
// The shortest segment, in sample frames, so that small buffers do not run dry
// between two services.
constexpr uint32_t kMinSegmentFrames = 1024;

float distance(const Vec3& a, const Vec3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// Takes over the source, which the destructor deletes. The ring starts silent: 8-bit PCM is
// unsigned with its middle at 0x80, wider samples rest at 0.
Buffer::Buffer(std::shared_ptr<DeviceCore> core, const BufferDesc& desc, int alFormat, unsigned int source)
    : core_(std::move(core)),
      format_(desc.format),
      ring_(desc.bytes, desc.format.bitsPerSample == 8 ? 0x80 : 0),
      is3D_(desc.is3D),
      muteAtMax_(desc.muteAtMaxDistance),
      alFormat_(alFormat),
      source_(source),
      frequency_(desc.format.samplesPerSec) {
  const uint32_t align = format_.blockAlign;
  // Rounded down to whole frames: a 176400-byte ring with 4-byte frames gives 22050, then 22048.
  // An 8000-byte ring gets the 4096-byte minimum, and a ring shorter than that is one segment.
  const uint32_t eighth = size() / 8 / align * align;
  segmentLength_ = std::min(size(), std::max(eighth, kMinSegmentFrames * align));
  // Runs under the device's lock (createBuffer).
  if (is3D_) {
    al().Sourcei(source_, AL_SOURCE_RELATIVE, AL_FALSE);
    al().Sourcef(source_, AL_REFERENCE_DISTANCE, minDistance_);
    al().Sourcef(source_, AL_MAX_DISTANCE, maxDistance_);
    al().Sourcef(source_, AL_ROLLOFF_FACTOR, 1.0f);
  } else {
    // Heard as recorded: at the listener, no attenuation.
    al().Sourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    al().Source3f(source_, AL_POSITION, 0, 0, 0);
    al().Sourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
  }
}

Buffer::~Buffer() {
  auto l = core_->lock();
  std::erase(core_->buffers, this);
  // OpenAL refuses to delete a buffer that is still attached, so the source is stopped and emptied
  // first; unqueueAll also moves the queued names to spare_, where the last step deletes them.
  al().SourceStop(source_);
  unqueueAll();
  al().DeleteSources(1, &source_);
  if (!spare_.empty()) al().DeleteBuffers(static_cast<ALsizei>(spare_.size()), spare_.data());
}

bool Buffer::write(uint32_t offset, std::span<const uint8_t> bytes) {
  // Subtracting after the first test avoids the overflow that offset plus length could have. An
  // offset equal to size() passes with no bytes.
  if (offset > size() || bytes.size() > size() - offset) return false;
  std::lock_guard l(core_->mutex);
  if (!bytes.empty()) std::memcpy(ring_.data() + offset, bytes.data(), bytes.size());
  return true;
}

bool Buffer::fill(uint32_t offset, uint32_t count, uint8_t value) {
  if (offset > size() || count > size() - offset) return false;
  std::lock_guard l(core_->mutex);
  std::memset(ring_.data() + offset, value, count);
  return true;
}

// ---- queueing ------------------------------------------------------------------

void Buffer::queueMore() {
  while (queued_.size() < kQueueDepth) {
    if (nextQueue_ >= size()) {
      if (!looping_) {
        queueEnded_ = true;
        return;
      }
      nextQueue_ = 0;
    }
    // A start in mid-segment gets a shorter first piece, so later ones begin on multiples of
    // segmentLength_: from 5000 with segments of 22048 the first is 17048 bytes long. The ring's
    // end cuts the last one.
    const uint32_t toBoundary = segmentLength_ - nextQueue_ % segmentLength_;
    const uint32_t length = std::min(toBoundary, size() - nextQueue_);
    ALuint alBuffer = 0;
    if (!spare_.empty()) {
      alBuffer = spare_.back();
      spare_.pop_back();
    } else {
      al().GenBuffers(1, &alBuffer);
    }
    // BufferData copies the bytes, so a later write to this stretch is heard only when it is
    // queued again.
    al().BufferData(alBuffer, alFormat_, ring_.data() + nextQueue_, static_cast<ALsizei>(length),
                    static_cast<ALsizei>(format_.samplesPerSec));
    al().SourceQueueBuffers(source_, 1, &alBuffer);
    queued_.push_back({nextQueue_, length, alBuffer});
    nextQueue_ += length;
  }
}

void Buffer::unqueueAll() {
  // Detaches the whole queue at once, which OpenAL permits only on a source that is not playing;
  // callers stop it first.
  al().Sourcei(source_, AL_BUFFER, 0);
  for (const Segment& s : queued_) spare_.push_back(s.alBuffer);
  queued_.clear();
}

uint32_t Buffer::positionLocked() const {
  if (!playing_ || queued_.empty()) return position_;
  ALint frames = 0;
  // The offset counts frames from the start of the first queued buffer, finished ones included.
  // With 4-byte frames and segments at 22048 and 44096, 6000 frames are 24000 bytes; less the
  // first 22048 that leaves 1952, so the position is 46048.
  al().GetSourcei(source_, AL_SAMPLE_OFFSET, &frames);
  uint32_t offset = static_cast<uint32_t>(std::max(frames, 0)) * format_.blockAlign;
  for (const Segment& s : queued_) {
    if (offset < s.length) return s.start + offset;
    offset -= s.length;
  }
  const Segment& last = queued_.back();
  return (last.start + last.length) % size();
}

void Buffer::startLocked() {
  if (position_ >= size()) position_ = 0;
  nextQueue_ = position_;
  queueEnded_ = false;
  // Offsets before the starting point must not count as passed.
  lastPosition_ = position_;
  queueMore();
  al().SourcePlay(source_);
  playing_ = true;
}

void Buffer::stopLocked() {
  if (!playing_) return;
  // Read before stopping: a stopped source no longer reports its offset, and the calculation needs
  // queued_.
  position_ = positionLocked();
  al().SourceStop(source_);
  unqueueAll();
  playing_ = false;
  lastPosition_ = position_;
}

// Callbacks are collected in fired, not called here, so they need not run under the lock.
void Buffer::service(std::vector<std::function<void()>>& fired) {
  if (!playing_) return;
  ALint processed = 0;
  al().GetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  ALint state = 0;
  al().GetSourcei(source_, AL_SOURCE_STATE, &state);
  uint32_t current;
  bool ended = false;
  // A source also stops when it runs dry. Only queueEnded_ with every segment processed means the
  // real end.
  if (state != AL_PLAYING && queueEnded_ && processed == static_cast<ALint>(queued_.size())) {
    // A buffer played once has reached its end.
    ended = true;
    // size() instead of 0 keeps this from looking like a wrap and lets a notification at the very
    // end fire.
    current = size();
  } else {
    for (ALint i = 0; i < processed && !queued_.empty(); ++i) {
      ALuint b = 0;
      al().SourceUnqueueBuffers(source_, 1, &b);
      spare_.push_back(queued_.front().alBuffer);
      queued_.erase(queued_.begin());
    }
    queueMore();
    if (state != AL_PLAYING) al().SourcePlay(source_);  // ran dry: go on with what is queued now
    current = positionLocked();
  }
  if (notify_ && current != lastPosition_) {
    const uint32_t from = lastPosition_;
    for (size_t i = 0; i < notifyOffsets_.size(); ++i) {
      const uint32_t q = notifyOffsets_[i];
      // The range excludes from and includes current. After a wrap from 170000 to 4000, offsets
      // 175000 and 1000 fire, 170000 does not.
      const bool passed = from < current ? (q > from && q <= current) : (q > from || q <= current);
      if (passed) fired.push_back([f = notify_, i] { f(static_cast<int>(i)); });
    }
  }
  lastPosition_ = current % size();
  if (ended) {
    al().SourceStop(source_);
    unqueueAll();
    playing_ = false;
    position_ = 0;
    lastPosition_ = 0;
  }
}

// ---- playing -------------------------------------------------------------------------

bool Buffer::play(bool looping) {
  auto l = core_->lock();
  looping_ = looping;
  if (playing_) {
    // The end was already queued for a single pass; queueing resumes at the ring's start so the
    // loop follows on.
    if (looping_ && queueEnded_) {
      queueEnded_ = false;
      queueMore();
    }
    return true;
  }
  startLocked();
  return true;
}

void Buffer::stop() {
  auto l = core_->lock();
  stopLocked();
}

bool Buffer::setCurrentPosition(uint32_t offset) {
  if (offset > size()) return false;
  auto l = core_->lock();
  // Rounded down to a frame, 1003 becoming 1000 with 4-byte frames. While playing, the queue holds
  // data from the old place and must be rebuilt.
  offset -= offset % format_.blockAlign;
  if (playing_) {
    stopLocked();
    position_ = offset;
    startLocked();
  } else {
    position_ = offset;
    lastPosition_ = offset;
  }
  return true;
}

uint32_t Buffer::currentPosition() const {
  auto l = core_->lock();
  return positionLocked();
}

uint32_t Buffer::status() const {
  std::lock_guard l(core_->mutex);
  return playing_ ? kStatusPlaying | (looping_ ? kStatusLooping : 0u) : 0u;
}

void Buffer::setNotifications(std::vector<uint32_t> offsets, std::function<void(int)> notify) {
  std::lock_guard l(core_->mutex);
  notifyOffsets_ = std::move(offsets);
  notify_ = std::move(notify);
}

// ---- volume, frequency, place ------------------------------------------------------------

void Buffer::applyGain() {
  // Volume is in hundredths of a decibel: -2000 gives a gain of 0.1. The minimum is made fully
  // silent.
  const float gain = volume_ <= kVolumeMin ? 0.0f : static_cast<float>(std::pow(10.0, volume_ / 2000.0));
  al().Sourcef(source_, AL_GAIN, muted_ ? 0.0f : gain);
}

void Buffer::setVolume(int32_t v) {
  auto l = core_->lock();
  volume_ = std::clamp(v, kVolumeMin, kVolumeMax);
  applyGain();
}

void Buffer::setFrequency(uint32_t hz) {
  auto l = core_->lock();
  frequency_ = std::clamp(hz, kMinSampleRate, kMaxSampleRate);
  // Pitch scales the recorded rate: 22050 Hz data set to 44100 plays at 2.0, twice as fast.
  al().Sourcef(source_, AL_PITCH, static_cast<float>(frequency_) / static_cast<float>(format_.samplesPerSec));
}

void Buffer::updateMute(const Vec3& listener) {
  const bool muted = muteAtMax_ && distance(position3d_, listener) > maxDistance_;
  if (muted != muted_) {
    muted_ = muted;
    applyGain();
  }
}

void Buffer::applyPending(const Vec3& listener) {
  if (!is3D_) return;
  if (positionPending_) {
    position3d_ = pendingPosition_;
    al().Source3f(source_, AL_POSITION, position3d_.x, position3d_.y, position3d_.z);
    positionPending_ = false;
  }
  if (velocityPending_) {
    velocity3d_ = pendingVelocity_;
    al().Source3f(source_, AL_VELOCITY, velocity3d_.x, velocity3d_.y, velocity3d_.z);
    velocityPending_ = false;
  }
  // Checked even with nothing pending, since the listener may have moved.
  updateMute(listener);
}

void Buffer::setPosition(const Vec3& v, bool deferred) {
  if (!is3D_) return;
  auto l = core_->lock();
  pendingPosition_ = v;
  positionPending_ = true;
  // An immediate change also applies a velocity still waiting from a deferred call; setVelocity
  // does likewise for position.
  if (!deferred) applyPending(core_->listenerPosition);
}

void Buffer::setVelocity(const Vec3& v, bool deferred) {
  if (!is3D_) return;
  auto l = core_->lock();
  pendingVelocity_ = v;
  velocityPending_ = true;
  if (!deferred) applyPending(core_->listenerPosition);
}

void Buffer::setMinDistance(float metres) {
  if (!is3D_) return;
  auto l = core_->lock();
  // OpenAL silences everything at a reference distance of 0.
  minDistance_ = std::max(metres, 1e-3f);
  al().Sourcef(source_, AL_REFERENCE_DISTANCE, minDistance_);
}

void Buffer::setMaxDistance(float metres) {
  if (!is3D_) return;
  auto l = core_->lock();
  maxDistance_ = std::max(metres, 0.0f);
  // OpenAL gets at least the minimum distance, while muting goes by the unraised maxDistance_.
  al().Sourcef(source_, AL_MAX_DISTANCE, std::max(maxDistance_, minDistance_));
  updateMute(core_->listenerPosition);
}

}  // namespace platform::sound

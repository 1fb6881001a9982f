#pragma once
// A byte stream in both directions, as the packet reader and writer see a
// connection: exact reads, whole writes, and a shutdown that any thread may
// call to release a read or write blocked in another.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform::net {

class Stream {
 public:
  virtual ~Stream() = default;
  // Reads exactly `n` bytes; false at the end of the stream, on an error or
  // after shutdown (what was read of a short tail is lost).
  virtual bool readExact(void* data, size_t n) = 0;
  // Writes all `n` bytes; false on an error or after shutdown.
  virtual bool writeAll(const void* data, size_t n) = 0;
  virtual void shutdown() = 0;
  // Ends the connection for a peer that takes nothing: what was written and
  // not yet taken is dropped rather than kept for it (the base: shutdown).
  virtual void abort() { shutdown(); }
  virtual bool isOpen() const = 0;
  // The peer has closed its side or the connection has failed, even while
  // bytes it sent before wait unread (the base: once shut down).
  virtual bool peerClosed() const { return !isOpen(); }
  // Bytes have come that no read has taken yet (the base: never known).
  virtual bool inputWaiting() const { return false; }
  // Every read fails once `at` has passed, however the bytes trickle in
  // (time_point::max(): none). A stream in memory never waits and ignores it.
  virtual void setReadDeadline(std::chrono::steady_clock::time_point /*at*/) {}
  // A write that can hand the system no byte waits in steps of `every`,
  // asking `keepWaiting` after each; once it says no, the write fails and
  // writeStalled() then tells. Ignored in memory.
  virtual void setWriteCheck(std::chrono::milliseconds /*every*/, std::function<bool()> /*keepWaiting*/) {}
  virtual bool writeStalled() const { return false; }
  // What the system knows of the bytes written: how many the peer's system
  // has acknowledged, and how many wait for it (not yet sent, or sent and
  // not yet acknowledged); whether the peer's system answers at all: while
  // the system's retransmissions (or its probes of a shut window) go
  // unanswered, as when the peer's link is down, `unanswered` is set and
  // `sinceAnswer` tells how long ago the peer's system last answered. False
  // when the stream cannot tell.
  // `windowShut`: bytes wait and none is on its way, as when the peer's
  // window is shut and its system is only probed.
  struct SendState {
    uint64_t acknowledged = 0;
    size_t outstanding = 0;
    bool unanswered = false;
    std::chrono::milliseconds sinceAnswer{0};
    bool windowShut = false;
  };
  virtual bool sendState(SendState& /*state*/) const { return false; }
  // While `on`, the system tries again to reach an unanswering peer at the
  // interval set for it (see TcpStream::setRetryLimits) instead of backing
  // off further. Ignored in memory.
  virtual void retryQuickly(bool /*on*/) {}
};

// A stream over memory: reads come from `input`, writes go to `output`.
// Tests and fuzz drivers feed whole byte strings through it.
class MemoryStream : public Stream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> in) : input(std::move(in)) {}
  bool readExact(void* data, size_t n) override;
  bool writeAll(const void* data, size_t n) override;
  void shutdown() override;
  bool isOpen() const override;

  std::vector<uint8_t> input;
  size_t position = 0;
  std::vector<uint8_t> output;
  // Writes fail once `output` would grow past this.
  size_t outputLimit = SIZE_MAX;

 private:
  mutable std::mutex mutex_;
  bool shut_ = false;
};

}  // namespace platform::net

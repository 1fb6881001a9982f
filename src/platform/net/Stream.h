#pragma once
// A byte stream in both directions, as the packet reader and writer see a
// connection: exact reads, whole writes, and a shutdown that any thread may
// call to release a read or write blocked in another.
#include <chrono>
#include <cstddef>
#include <cstdint>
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
  // A write that can hand the system no byte for this long fails, and
  // writeStalled() then tells (0: it waits for ever). Ignored in memory.
  virtual void setWriteStallLimit(std::chrono::milliseconds /*limit*/) {}
  virtual bool writeStalled() const { return false; }
  // How much of what was written the peer has acknowledged so far, and how
  // much it has not yet; false when the stream cannot tell.
  virtual bool sendProgress(uint64_t& /*acknowledged*/, size_t& /*outstanding*/) const { return false; }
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

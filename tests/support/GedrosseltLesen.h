#pragma once
// A stream over a connection that hands out at most `rate` bytes a second:
// a desk whose program or link takes its data slowly. Its system reads no
// more than that from the socket either, so the sender sees a slow reader.
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/net/Tcp.h"

namespace testclient {

class GedrosseltLesen : public platform::net::Stream {
 public:
  GedrosseltLesen(platform::net::TcpStream& s, double rate) : s_(s), rate_(rate) {}
  bool readExact(void* data, size_t n) override {
    auto* p = static_cast<uint8_t*>(data);
    while (n > 0) {
      const auto jetzt = std::chrono::steady_clock::now();
      guthaben_ = std::min(guthaben_ + rate_ * std::chrono::duration<double>(jetzt - zuletzt_).count(), rate_ / 20);
      zuletzt_ = jetzt;
      const size_t erlaubt = std::min(n, static_cast<size_t>(guthaben_));
      if (erlaubt == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      const size_t k = s_.readSome(p, erlaubt);
      if (k == 0) return false;
      guthaben_ -= static_cast<double>(k);
      p += k;
      n -= k;
    }
    return true;
  }
  bool writeAll(const void*, size_t) override { return false; }
  void shutdown() override { s_.shutdown(); }
  bool isOpen() const override { return s_.isOpen(); }

 private:
  platform::net::TcpStream& s_;
  const double rate_;
  double guthaben_ = 0;
  std::chrono::steady_clock::time_point zuletzt_ = std::chrono::steady_clock::now();
};

}  // namespace testclient

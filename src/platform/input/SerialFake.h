#pragma once
// A serial backend for tests: ports that exist only in memory, on which a
// training desk may hang. The desk behaves like the eight-input 12-bit
// converter the real desk carries: a sequence of twelve clocked exchanges
// (DTR rising) shifts a command in on RTS (a start bit, three channel-select
// bits, four mode bits) and, at the same time, shifts the result of the
// previous command out on CTS, most significant bit first; RTS cleared and
// set again while DTR is high ends the sequence and converts the addressed
// input. While a FakeSerialBackend exists it is the backend in use.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/SerialLines.h"

namespace platform::input {

struct FakeSerialDesk {
  std::array<uint16_t, 8> inputs{};  // converter inputs 0..7, 12 bit each
  bool unplugged = false;
  std::vector<uint16_t> commands;     // each sequence's 12 bits sent, the first as bit 11

  // The line changes the port makes.
  void dtr(bool on);
  void rts(bool on);
  bool cts() const { return ctsOut_; }

 private:
  bool dtr_ = false, rts_ = false, ctsOut_ = false;
  int32_t bit_ = 0;
  uint16_t in_ = 0, out_ = 0;
};

class FakeSerialBackend final : public SerialBackend {
 public:
  FakeSerialBackend();
  ~FakeSerialBackend() override;
  FakeSerialBackend(const FakeSerialBackend&) = delete;
  FakeSerialBackend& operator=(const FakeSerialBackend&) = delete;

  // A port; with `desk` a training desk hangs on it.
  FakeSerialDesk* addPort(const std::string& name, bool desk);

  std::vector<std::string> ports() override;
  bool portsChosen() const override { return chosen; }
  std::unique_ptr<SerialLines> open(const std::string& port, std::string& error) override;

  std::vector<std::string> opened;  // every port opened, in order
  // As if the user had named the ports (the tty backend's variable).
  bool chosen = true;

 private:
  std::vector<std::string> names_;
  std::map<std::string, std::shared_ptr<FakeSerialDesk>> desks_;
};

}  // namespace platform::input

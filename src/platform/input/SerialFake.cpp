/*
 * Simulates serial ports in memory, some with a converter desk behind them. The backend installs
 * itself on construction, and open() wraps the port's desk in a FakeLines that forwards line
 * changes to it. Rising DTR edges clock bits both ways; dropping RTS after the twelfth records the
 * command and prepares the result that the next sequence shifts out.
 */
#include "platform/input/SerialFake.h"

namespace platform::input {

namespace {

class FakeLines final : public SerialLines {
 public:
  explicit FakeLines(std::shared_ptr<FakeSerialDesk> d) : d_(std::move(d)) {}
  bool setDtr(bool on) override {
    if (gone()) return false;
    if (d_) d_->dtr(on);
    return true;
  }
  bool setRts(bool on) override {
    if (gone()) return false;
    if (d_) d_->rts(on);
    return true;
  }
  std::optional<bool> cts() override {
    if (gone()) return std::nullopt;
    return d_ ? d_->cts() : false;  // an empty port's CTS stays low
  }

 private:
  // Asked at every call, so a test can unplug a desk whose port is already open.
  bool gone() const { return d_ && d_->unplugged; }
  std::shared_ptr<FakeSerialDesk> d_;
};

}  // namespace

void FakeSerialDesk::dtr(bool on) {
  if (on && !dtr_ && bit_ < 12) {
    in_ = static_cast<uint16_t>((in_ << 1) | (rts_ ? 1 : 0));
    // Bit 11 goes out at the first clock, bit 0 at the twelfth.
    ctsOut_ = ((out_ >> (11 - bit_)) & 1) != 0;
    ++bit_;
  }
  dtr_ = on;
}

void FakeSerialDesk::rts(bool on) {
  if (rts_ && !on && dtr_ && bit_ == 12) {
    commands.push_back(in_);
    // Start bit 1 first, the eighth bit 0: otherwise no conversion.
    const bool valid = ((in_ >> 11) & 1) && !((in_ >> 4) & 1);
    const unsigned sel2 = (in_ >> 10) & 1, sel1 = (in_ >> 9) & 1, sel0 = (in_ >> 8) & 1;
    // The select bits are not in binary order: command 0xA00 sets sel1 alone and reads inputs[4].
    out_ = valid ? static_cast<uint16_t>(inputs[sel2 + 2 * sel0 + 4 * sel1] & 0x0FFF) : 0;
    bit_ = 0;
    in_ = 0;
  }
  rts_ = on;
}

FakeSerialBackend::FakeSerialBackend() { setSerialBackend(this); }

FakeSerialBackend::~FakeSerialBackend() { setSerialBackend(nullptr); }

// The returned pointer is not the caller's to delete: the backend and open lines share the desk.
FakeSerialDesk* FakeSerialBackend::addPort(const std::string& name, bool desk) {
  names_.push_back(name);
  if (!desk) return nullptr;
  auto d = std::make_shared<FakeSerialDesk>();
  desks_[name] = d;
  return d.get();
}

std::vector<std::string> FakeSerialBackend::ports() { return names_; }

std::unique_ptr<SerialLines> FakeSerialBackend::open(const std::string& port, std::string& error) {
  // Failed attempts are recorded too.
  opened.push_back(port);
  for (const std::string& n : names_) {
    if (n != port) continue;
    auto it = desks_.find(port);
    return std::make_unique<FakeLines>(it == desks_.end() ? nullptr : it->second);
  }
  error = port + ": no such port";
  return nullptr;
}

}  // namespace platform::input

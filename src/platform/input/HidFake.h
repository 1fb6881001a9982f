#pragma once
// A HID backend whose devices live in memory, for tests: a test adds
// devices, hands them input reports, reads what the program wrote to them
// and unplugs them. While a FakeHidBackend exists it is the backend in use.
#include <memory>
#include <vector>

#include "platform/input/Hid.h"

namespace platform::input {

struct FakeHidState {
  HidDeviceInfo info;
  int32_t inputLength = 16;
  int32_t outputLength = 8;
  bool refuseOpen = false;
  bool unplugged = false;
  bool pending = false;          // a report arrived since the last read
  std::vector<uint8_t> report;   // the newest input report
  std::vector<std::vector<uint8_t>> written;
  int32_t reads = 0;             // calls of readLatest
  // A report arrives (byte 0 the report number).
  void send(std::vector<uint8_t> r) {
    report = std::move(r);
    pending = true;
  }
};

class FakeHidBackend final : public HidBackend {
 public:
  FakeHidBackend();
  ~FakeHidBackend() override;
  FakeHidBackend(const FakeHidBackend&) = delete;
  FakeHidBackend& operator=(const FakeHidBackend&) = delete;

  FakeHidState& add(uint16_t vendorId, uint16_t productId, uint16_t usagePage);

  std::vector<HidDeviceInfo> enumerate(uint16_t vendorId) override;
  std::unique_ptr<HidDevice> open(const HidDeviceInfo& info) override;

  bool enumerationFails = false;

 private:
  std::vector<std::shared_ptr<FakeHidState>> devices_;
};

}  // namespace platform::input

/*
 * Plays HID devices from memory. The backend and each opened device share one FakeHidState, so a
 * change made through the reference from add is seen by the next read or write. Sent reports go
 * out through readLatest, and written ones are collected in order.
 */
#include "platform/input/HidFake.h"

#include <algorithm>

namespace platform::input {

namespace {

class FakeHidDevice final : public HidDevice {
 public:
  explicit FakeHidDevice(std::shared_ptr<FakeHidState> s) : s_(std::move(s)) {}
  int32_t inputReportLength() const override { return s_->inputLength; }
  int32_t outputReportLength() const override { return s_->outputLength; }
  HidStatus readLatest(std::span<uint8_t> report) override {
    // Counted before the checks, so reads that end in Gone or NoReport count too.
    ++s_->reads;
    if (s_->unplugged) return HidStatus::Gone;
    if (!s_->pending) return HidStatus::NoReport;
    s_->pending = false;
    std::fill(report.begin(), report.end(), uint8_t{0});
    std::copy_n(s_->report.begin(), std::min(report.size(), s_->report.size()), report.begin());
    return HidStatus::Ok;
  }
  HidStatus write(std::span<const uint8_t> report) override {
    if (s_->unplugged) return HidStatus::Gone;
    s_->written.emplace_back(report.begin(), report.end());
    return HidStatus::Ok;
  }

 private:
  std::shared_ptr<FakeHidState> s_;
};

}  // namespace

FakeHidBackend::FakeHidBackend() { setHidBackend(this); }

FakeHidBackend::~FakeHidBackend() { setHidBackend(nullptr); }

FakeHidState& FakeHidBackend::add(uint16_t vendorId, uint16_t productId, uint16_t usagePage) {
  auto s = std::make_shared<FakeHidState>();
  // Devices are never removed from the list, so its size gives each one a unique path.
  s->info = {"fake-hid-" + std::to_string(devices_.size()), vendorId, productId, usagePage};
  // Held by pointer, so the returned reference stays valid when the list grows.
  devices_.push_back(s);
  return *s;
}

std::vector<HidDeviceInfo> FakeHidBackend::enumerate(uint16_t vendorId) {
  std::vector<HidDeviceInfo> found;
  if (enumerationFails) return found;
  for (const auto& d : devices_)
    if (d->info.vendorId == vendorId && !d->unplugged) found.push_back(d->info);
  return found;
}

std::unique_ptr<HidDevice> FakeHidBackend::open(const HidDeviceInfo& info) {
  // The flags are looked at on each call, so a device can begin or stop refusing between two
  // attempts.
  for (const auto& d : devices_)
    if (d->info.path == info.path && !d->refuseOpen && !d->unplugged) return std::make_unique<FakeHidDevice>(d);
  return nullptr;
}

}  // namespace platform::input

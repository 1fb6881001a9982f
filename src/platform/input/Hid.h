#pragma once
// USB HID devices read and written as whole reports: listed by vendor,
// opened by path. Byte 0 of every report is the report number (0 for a
// device without numbered reports), so a report looks the same whichever
// backend delivers it. The Linux backend reads hidraw nodes; tests install
// a fake backend (HidFake.h) in its place.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::input {

struct HidDeviceInfo {
  std::string path;  // the device node, or the fake's name
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint16_t usagePage = 0;  // of the first top-level collection
};

enum class HidStatus {
  Ok,
  NoReport,  // nothing arrived since the last read
  Gone,      // the device was unplugged or failed; it stays gone
};

class HidDevice {
 public:
  virtual ~HidDevice() = default;
  // Report lengths in bytes, the report-number byte included.
  virtual int32_t inputReportLength() const = 0;
  virtual int32_t outputReportLength() const = 0;
  // The newest input report that arrived since the last call, older ones
  // dropped, into `report` (cut or padded with zeros). With NoReport or
  // Gone `report` is left as it was.
  virtual HidStatus readLatest(std::span<uint8_t> report) = 0;
  virtual HidStatus write(std::span<const uint8_t> report) = 0;
};

class HidBackend {
 public:
  virtual ~HidBackend() = default;
  virtual std::vector<HidDeviceInfo> enumerate(uint16_t vendorId) = 0;
  // nullptr when the device cannot be opened.
  virtual std::unique_ptr<HidDevice> open(const HidDeviceInfo& info) = 0;
};

// The backend in use: hidraw unless a test installed another.
HidBackend& hidBackend();
// Installs `backend` (not owned); nullptr restores hidraw.
void setHidBackend(HidBackend* backend);

// What a report descriptor tells about a device's reports.
struct HidReportLayout {
  uint16_t usagePage = 0;       // at the first top-level collection
  bool numberedReports = false;  // the device sends a report number itself
  int32_t inputLength = 0;       // longest input report, the number byte included
  int32_t outputLength = 0;      // longest output report, the number byte included
};
// Reads the items of a report descriptor; a truncated item ends the walk.
HidReportLayout parseReportDescriptor(std::span<const uint8_t> descriptor);

}  // namespace platform::input

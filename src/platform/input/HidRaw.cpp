// The HID backend of Linux: hidraw nodes, found through sysfs. A device's
// vendor and product come from its uevent, its usage page and report
// lengths from its report descriptor.
#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/input/Hid.h"

namespace platform::input {

namespace {

namespace fs = std::filesystem;

// Owns the descriptor from construction on and closes it when destroyed. Once a call has found the
// device gone, later calls answer Gone without touching the descriptor.
class HidrawDevice final : public HidDevice {
 public:
  HidrawDevice(int fd, HidReportLayout layout) : fd_(fd), layout_(layout) {}
  ~HidrawDevice() override { ::close(fd_); }

  int32_t inputReportLength() const override { return layout_.inputLength; }
  int32_t outputReportLength() const override { return layout_.outputLength; }

  HidStatus readLatest(std::span<uint8_t> report) override {
    if (gone_) return HidStatus::Gone;
    ssize_t newest = -1;
    // The reports queue up between two polls: only the newest counts. A
    // read that finds nothing leaves the buffer as it was.
    for (;;) {
      const ssize_t r = ::read(fd_, last_, sizeof last_);
      if (r > 0) {
        newest = r;
        continue;
      }
      // A signal interrupted the call before any data came, so it is tried again. EAGAIN is the
      // normal end: the queue is empty.
      if (r < 0 && errno == EINTR) continue;
      if (r < 0 && errno == EAGAIN) break;
      gone_ = true;  // EIO or ENODEV once the device is unplugged
      // A report already taken in this call is dropped here, and the caller's buffer stays
      // unchanged. A read of 0 bytes ends here as well.
      return HidStatus::Gone;
    }
    if (newest < 0) return HidStatus::NoReport;
    // hidraw leaves the number out for devices without numbered reports.
    std::fill(report.begin(), report.end(), uint8_t{0});
    // Shifts the data so that byte 0 is always the report number. An 8-byte report from a device
    // without numbers fills bytes 1 to 8, and byte 0 keeps the zero from the fill.
    const size_t at = layout_.numberedReports ? 0 : 1;
    if (at < report.size())
      std::copy_n(last_, std::min(static_cast<size_t>(newest), report.size() - at),
                  report.begin() + static_cast<std::ptrdiff_t>(at));
    return HidStatus::Ok;
  }

  HidStatus write(std::span<const uint8_t> report) override {
    if (gone_) return HidStatus::Gone;
    ssize_t r;
    do r = ::write(fd_, report.data(), report.size());
    while (r < 0 && errno == EINTR);
    if (r < 0 && (errno == ENODEV || errno == EIO || errno == ESHUTDOWN)) {
      gone_ = true;
      return HidStatus::Gone;
    }
    return HidStatus::Ok;
  }

 private:
  int fd_;
  HidReportLayout layout_;
  bool gone_ = false;
  uint8_t last_[4096]{};
};

std::vector<uint8_t> readBinary(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, from which the parser returns a usage page
  // of 0.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "HID_ID=0003:000005F3:000000D2" of the device's uevent.
bool readIds(const fs::path& uevent, uint16_t& vendor, uint16_t& product) {
  std::ifstream in(uevent);
  std::string line;
  while (std::getline(in, line)) {
    unsigned bus = 0, v = 0, p = 0;
    // The values are hexadecimal, so 000005F3 is read as 0x05F3. The bus has to be present for the
    // match but is not used, and lines of other keys are passed over.
    if (std::sscanf(line.c_str(), "HID_ID=%x:%x:%x", &bus, &v, &p) == 3) {
      vendor = static_cast<uint16_t>(v);
      product = static_cast<uint16_t>(p);
      return true;
    }
  }
  return false;
}

// hidraw10 after hidraw9.
int nodeNumber(const std::string& name) {
  const size_t digits = name.find_first_of("0123456789");
  // For "/dev/hidraw10" this gives 10. Comparing the names as text would put it before
  // "/dev/hidraw9".
  return digits == std::string::npos ? -1 : std::atoi(name.c_str() + digits);
}

class HidrawBackend final : public HidBackend {
 public:
  std::vector<HidDeviceInfo> enumerate(uint16_t vendorId) override {
    std::vector<HidDeviceInfo> found;
    std::error_code ec;
    // Errors go into ec instead of being thrown: without the directory the list is empty, and an
    // error midway ends the walk with what was found so far.
    for (fs::directory_iterator it("/sys/class/hidraw", ec), end; !ec && it != end; it.increment(ec)) {
      HidDeviceInfo info;
      const fs::path device = it->path() / "device";
      // Filtered by vendor first, so descriptors of other vendors' devices are not read.
      if (!readIds(device / "uevent", info.vendorId, info.productId) || info.vendorId != vendorId) continue;
      const std::vector<uint8_t> descriptor = readBinary(device / "report_descriptor");
      info.usagePage = parseReportDescriptor(descriptor).usagePage;
      info.path = "/dev/" + it->path().filename().string();
      found.push_back(std::move(info));
    }
    std::sort(found.begin(), found.end(), [](const HidDeviceInfo& a, const HidDeviceInfo& b) {
      return nodeNumber(a.path) < nodeNumber(b.path);
    });
    return found;
  }

  std::unique_ptr<HidDevice> open(const HidDeviceInfo& info) override {
    // Non-blocking mode is essential: readLatest reads until EAGAIN, and on a blocking descriptor
    // it would wait there for the next report.
    const int fd = ::open(info.path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    int size = 0;
    hidraw_report_descriptor descriptor{};
    // The upper bound is the capacity of descriptor.value, so the span passed to the parser stays
    // inside the array. Until the device object exists, each failing path has to close the
    // descriptor itself.
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size <= 0 || size > HID_MAX_DESCRIPTOR_SIZE) {
      ::close(fd);
      return nullptr;
    }
    // The kernel reads this field to learn how many bytes to copy, so it must be set before the
    // second call.
    descriptor.size = static_cast<uint32_t>(size);
    if (::ioctl(fd, HIDIOCGRDESC, &descriptor) < 0) {
      ::close(fd);
      return nullptr;
    }
    const HidReportLayout layout = parseReportDescriptor(std::span<const uint8_t>(descriptor.value, descriptor.size));
    return std::make_unique<HidrawDevice>(fd, layout);
  }
};

// Not owned: whoever installs a backend must restore hidraw before destroying it.
HidBackend* installed = nullptr;

}  // namespace

HidBackend& hidBackend() {
  // Built on first use and kept as the fallback, so restoring it only takes a null pointer.
  static HidrawBackend hidraw;
  return installed ? *installed : hidraw;
}

void setHidBackend(HidBackend* backend) { installed = backend; }

}  // namespace platform::input

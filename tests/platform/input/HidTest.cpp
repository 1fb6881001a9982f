// The HID layer: what a report descriptor says about a device's reports,
// and the hidraw backend against a virtual device made through uhid where
// the machine allows it.
#include <fcntl.h>
#include <linux/uhid.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Warten.h"
#include "platform/input/Hid.h"

namespace {

using namespace platform::input;

// A desk like the RailDriver: consumer page, 15 input bytes, 8 output bytes,
// no report numbers.
const std::vector<uint8_t> kPultDeskriptor = {
    0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x0F,
    0x09, 0x01, 0x81, 0x02, 0x95, 0x08, 0x09, 0x01, 0x91, 0x02, 0xC0};

TEST(HidReportDescriptor, TellsPageNumbersAndLengths) {
  struct Fall {
    const char* name;
    std::vector<uint8_t> deskriptor;
    uint16_t seite;
    bool nummeriert;
    int32_t eingabe, ausgabe;
  };
  const Fall faelle[] = {
      {"desk", kPultDeskriptor, 12, false, 16, 9},
      // Two numbered input reports of 3 and 7 bytes; the page of the first
      // top-level collection counts, not the one set later.
      {"numbered", {0x05, 0x01, 0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x95, 0x03, 0x81, 0x02, 0x85, 0x02,
                    0x95, 0x07, 0x81, 0x02, 0x05, 0x0C, 0xC0, 0xA1, 0x01, 0xC0},
       1, true, 8, 0},
      // Push keeps the size of 8 bits; the 1-bit fields between add 4 bits.
      {"push/pop", {0x05, 0x09, 0xA1, 0x01, 0x75, 0x08, 0xA4, 0x75, 0x01, 0x95, 0x04, 0x81, 0x02, 0xB4,
                    0x95, 0x02, 0x81, 0x02, 0xC0},
       9, false, 4, 0},
      // Cut inside an item: what came before still counts.
      {"truncated", {0x05, 0x0C, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x02, 0x81, 0x02, 0x26, 0xFF}, 12, false, 3, 0},
      // Sizes no device has are cut, not overflowed.
      {"absurd", {0x05, 0x0C, 0xA1, 0x01, 0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02,
                  0x81, 0x02},
       12, false, (1 << 21) + 1, 0},
      {"empty", {}, 0, false, 0, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const HidReportLayout l = parseReportDescriptor(f.deskriptor);
    EXPECT_EQ(l.usagePage, f.seite);
    EXPECT_EQ(l.numberedReports, f.nummeriert);
    EXPECT_EQ(l.inputLength, f.eingabe);
    EXPECT_EQ(l.outputLength, f.ausgabe);
  }
}

// A virtual desk through /dev/uhid; invalid when the machine has none.
class VirtuellesPult {
 public:
  VirtuellesPult() {
    fd_ = ::open("/dev/uhid", O_RDWR | O_CLOEXEC);
    if (fd_ < 0) return;
    uhid_event e{};
    e.type = UHID_CREATE2;
    std::strcpy(reinterpret_cast<char*>(e.u.create2.name), "Rovu Testpult");
    e.u.create2.rd_size = static_cast<uint16_t>(kPultDeskriptor.size());
    e.u.create2.bus = 0x03;
    e.u.create2.vendor = 0x05F3;
    e.u.create2.product = 0x00D2;
    std::memcpy(e.u.create2.rd_data, kPultDeskriptor.data(), kPultDeskriptor.size());
    if (::write(fd_, &e, sizeof e) != static_cast<ssize_t>(sizeof e)) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~VirtuellesPult() { Abziehen(); }
  bool Gueltig() const { return fd_ >= 0; }
  void Bericht(const std::vector<uint8_t>& daten) {
    uhid_event e{};
    e.type = UHID_INPUT2;
    e.u.input2.size = static_cast<uint16_t>(daten.size());
    std::memcpy(e.u.input2.data, daten.data(), daten.size());
    ASSERT_EQ(::write(fd_, &e, sizeof e), static_cast<ssize_t>(sizeof e));
  }
  // The next output report the program wrote; empty when none came (only a hang waits that long).
  std::vector<uint8_t> Ausgabe() {
    std::vector<uint8_t> bericht;
    testsupport::Warten([&] {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) return false;
      uhid_event e{};
      if (::read(fd_, &e, sizeof e) <= 0) return true;
      if (e.type == UHID_OUTPUT) bericht.assign(e.u.output.data, e.u.output.data + e.u.output.size);
      return !bericht.empty();
    });
    return bericht;
  }
  void Abziehen() {
    if (fd_ < 0) return;
    uhid_event e{};
    e.type = UHID_DESTROY;
    [[maybe_unused]] const ssize_t r = ::write(fd_, &e, sizeof e);
    ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

TEST(Hidraw, ReadsWritesAndLosesAVirtualDesk) {
  VirtuellesPult pult;
  if (!pult.Gueltig()) GTEST_SKIP() << "no /dev/uhid on this machine: the desk tests use the fake backend";
  std::vector<HidDeviceInfo> gefunden;
  testsupport::Warten([&] {
    gefunden = hidBackend().enumerate(0x05F3);
    return !gefunden.empty();
  });
  ASSERT_EQ(gefunden.size(), 1u);
  EXPECT_EQ(gefunden[0].productId, 0xD2);
  EXPECT_EQ(gefunden[0].usagePage, 12);
  std::unique_ptr<HidDevice> geraet = hidBackend().open(gefunden[0]);
  ASSERT_NE(geraet, nullptr);
  EXPECT_EQ(geraet->inputReportLength(), 16);
  EXPECT_EQ(geraet->outputReportLength(), 9);

  std::vector<uint8_t> bericht(16, 0xEE);
  EXPECT_EQ(geraet->readLatest(bericht), HidStatus::NoReport);
  EXPECT_EQ(bericht[0], 0xEE);  // untouched
  std::vector<uint8_t> alt(15, 1), neu(15, 0);
  neu[0] = 200;
  neu[14] = 7;
  pult.Bericht(alt);
  pult.Bericht(neu);
  // Both reports may come in one poll or two; the newest is the one that counts.
  ASSERT_TRUE(testsupport::Warten([&] { return geraet->readLatest(bericht) == HidStatus::Ok && bericht[1] == 200; }));
  EXPECT_EQ(bericht[0], 0);  // the report number hidraw leaves out
  EXPECT_EQ(bericht[1], 200);
  EXPECT_EQ(bericht[15], 7);

  const std::vector<uint8_t> lautsprecher = {0, 133, 0, 0, 0, 0, 0, 1, 0};
  EXPECT_EQ(geraet->write(lautsprecher), HidStatus::Ok);
  const std::vector<uint8_t> ausgabe = pult.Ausgabe();
  ASSERT_GE(ausgabe.size(), 8u);
  EXPECT_EQ(ausgabe[1], 133);
  EXPECT_EQ(ausgabe[7], 1);

  pult.Abziehen();
  EXPECT_TRUE(testsupport::Warten([&] { return geraet->readLatest(bericht) == HidStatus::Gone; }));
  EXPECT_EQ(geraet->readLatest(bericht), HidStatus::Gone);
}

}  // namespace

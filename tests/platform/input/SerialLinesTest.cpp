// The serial layer's tty backend. A pty is a tty without modem lines, so it
// shows the refusal; the desk's exchange on real lines is tested through
// the fake backend with the desk itself.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/input/SerialLines.h"

namespace {

using namespace platform::input;

TEST(SerialLines, APortWithoutModemLinesOrDeviceIsRefusedWithItsReason) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string pty = ::ptsname(master);
  std::string fehler;
  EXPECT_EQ(serialBackend().open(pty, fehler), nullptr);
  EXPECT_NE(fehler.find(pty), std::string::npos) << fehler;
  ::close(master);

  fehler.clear();
  EXPECT_EQ(serialBackend().open("ttyGibtEsNicht7", fehler), nullptr);
  EXPECT_NE(fehler.find("/dev/ttyGibtEsNicht7"), std::string::npos) << fehler;
}

TEST(SerialLines, ListsDevicePortsInNaturalOrderWithoutPtysOrThoseChosen) {
  const char* gesetzt = std::getenv(kPortsVariable);
  const std::string alt = gesetzt ? gesetzt : "";
  ::setenv(kPortsVariable, "ttyUSB1,,ttyS3", 1);
  EXPECT_EQ(serialBackend().ports(), (std::vector<std::string>{"ttyUSB1", "ttyS3"}));
  ::setenv(kPortsVariable, "", 1);
  EXPECT_TRUE(serialBackend().ports().empty());
  ::unsetenv(kPortsVariable);
  const std::vector<std::string> ports = serialBackend().ports();
  if (gesetzt) ::setenv(kPortsVariable, alt.c_str(), 1);
  for (const std::string& p : ports) {
    EXPECT_EQ(p.rfind("pts", 0), std::string::npos) << p;
    EXPECT_EQ(p.rfind("tty", 0), 0u) << p;
  }
  // ttyS10 after ttyS9 when both exist.
  const auto s9 = std::find(ports.begin(), ports.end(), "ttyS9");
  const auto s10 = std::find(ports.begin(), ports.end(), "ttyS10");
  if (s9 != ports.end() && s10 != ports.end()) {
    EXPECT_LT(s9 - ports.begin(), s10 - ports.begin());
  }
}

}  // namespace

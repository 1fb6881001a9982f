// A session bus that cannot be reached is skipped: only where no address is
// given, no bus socket lies in the runtime folder and no dbus-launch can be
// run from the search path.
#include "platform/SessionBus.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../support/TempDir.h"

namespace {

TEST(SessionBusTest, UnreachableOnlyWithoutAddressSocketAndLauncher) {
  testsupport::TempDir runtime, withLauncher, withoutLauncher;
  runtime.write("bus", "");
  const std::string launcher = withLauncher.write("dbus-launch", "#!/bin/sh\n").string();
  ASSERT_EQ(chmod(launcher.c_str(), 0755), 0);
  const std::string empty = withoutLauncher.path().string(), bin = withLauncher.path().string();
  const std::string both = empty + ":" + bin;
  struct Case {
    const char *address, *runtimeDir, *path;
    bool unreachable;
  } cases[] = {
      {nullptr, nullptr, empty.c_str(), true},
      {"", "", empty.c_str(), true},
      {"unix:path=/run/user/1000/bus", nullptr, empty.c_str(), false},
      {nullptr, runtime.path().c_str(), empty.c_str(), false},
      {nullptr, withoutLauncher.path().c_str(), empty.c_str(), true},
      {nullptr, nullptr, bin.c_str(), false},
      {nullptr, nullptr, both.c_str(), false},  // found in a later entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.address ? c.address : "-") << " | " << (c.runtimeDir ? c.runtimeDir : "-")
                                    << " | " << c.path);
    EXPECT_EQ(platform::sessionBusUnreachable(c.address, c.runtimeDir, c.path), c.unreachable);
  }
  // A launcher that may not be run does not count.
  ASSERT_EQ(chmod(launcher.c_str(), 0644), 0);
  EXPECT_TRUE(platform::sessionBusUnreachable(nullptr, nullptr, bin.c_str()));
}

}  // namespace

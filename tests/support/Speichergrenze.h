#pragma once
// Runs a step of a test with little memory: in a fresh copy of the test
// program (gtest's "threadsafe" death-test child, so no heap left over from
// earlier tests serves the step) whose address space may grow by only
// `zusaetzlich` bytes; an allocation beyond that throws std::bad_alloc as on
// a machine that ran out. The sanitizers reserve their own address space up
// front, so under them the limit cannot be applied and the step is skipped.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <functional>

namespace testsupport {

// Whether the limit can be applied in this build.
bool SpeichergrenzeMoeglich();

// Limits the address space to what the process uses now plus `zusaetzlich`.
bool SpeicherBegrenzen(size_t zusaetzlich);

// Expects `schritt` to return true (not to throw or crash) with the limit.
inline void MitSpeichergrenzeErwarten(size_t zusaetzlich, const std::function<bool()>& schritt) {
  if (!SpeichergrenzeMoeglich()) return;
  const std::string stil = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(SpeicherBegrenzen(zusaetzlich) && schritt() ? 0 : 1), ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, stil);
}

}  // namespace testsupport

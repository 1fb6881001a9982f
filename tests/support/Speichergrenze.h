#pragma once
// Runs a piece of a test with little memory: in a child process whose
// address space may grow by only `zusaetzlich` bytes, so that an allocation
// beyond that throws std::bad_alloc as it would on a machine that ran out.
// Under the sanitizers (which reserve their own address space up front) the
// limit cannot be applied: the test is to be skipped then.
#include <cstddef>
#include <functional>
#include <string>

namespace testsupport {

// Whether the limit can be applied in this build.
bool SpeichergrenzeMoeglich();

// The child's result: "ok" when `schritt` returned true, otherwise what went
// wrong ("false", "bad_alloc", "exception", "signal N", "exit N").
std::string MitSpeichergrenze(size_t zusaetzlich, const std::function<bool()>& schritt);

}  // namespace testsupport

// Compiled into every test program. OpenAL Soft starts all its output
// drivers on first use, even for the loopback device the sound tests measure
// through; a sound server's client library then runs threads of its own and
// what a test sees depends on the machine. Every test program therefore
// plays through the driver without an output, unless the caller names
// another.
#include <cstdlib>

namespace {

[[maybe_unused]] const bool kNullTreiber = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

}  // namespace

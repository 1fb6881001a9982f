#pragma once
// The failure code the system's routines return (0 is success). Loads,
// saves, the 3D lists and the graphics layer all return it, and stored
// results and messages carry its value, so it is defined here once.
#include <cstdint>

namespace platform {

inline constexpr uint32_t kFail = 0x80004005u;

}  // namespace platform

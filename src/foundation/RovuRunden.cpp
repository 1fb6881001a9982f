/*
 * Both functions share the half-to-even step and then clamp, testing NaN first because every
 * comparison with it is false and the final cast would be undefined.
 */
#include "foundation/RovuRunden.h"

#include <limits>

int32_t RundenGanz(double x) {
  const double r = RundenGerade(x);
  if (std::isnan(r)) return 0;
  if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

int64_t RundenGanz64(double x) {
  const double r = RundenGerade(x);
  if (std::isnan(r)) return 0;
  // The limits are ±2^63 as doubles; int64_t's maximum itself has no exact double.
  if (r <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  if (r >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(r);
}


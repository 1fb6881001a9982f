#pragma once
// Rounding to whole numbers: halves go to the even neighbour (0.5 -> 0,
// 1.5 -> 2, 2.5 -> 2), the rounding of the stored files and screen layouts.
// Every rounding to a whole number in the program goes through these.
#include <cfenv>
#include <cmath>
#include <cstdint>

// Rounds half to even; keeps the sign of zero (-0.5 -> -0.0), NaN and infinity.
inline double RundenGerade(double x) {
  // nearbyint follows the current rounding mode, which the program never
  // changes from round-to-nearest; force it in case a library did.
  if (std::fegetround() != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  return std::nearbyint(x);
}

// As RundenGerade, as an integer; values beyond the range are clamped to its
// ends and NaN gives 0.
int32_t RundenGanz(double x);
int64_t RundenGanz64(double x);

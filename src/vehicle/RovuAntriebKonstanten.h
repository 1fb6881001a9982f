#pragma once
// Values and a small helper several drive models share.
#include <cmath>

// Auxiliary consumers of the simple and the diesel-electric drive, W: their
// energy grows by this much also at standstill.
inline constexpr float kHilfsbetriebeLeistung = 125000.0f;

// A finite result or 0: the drives' quantities stay usable where a motor's
// formula has no value (no voltage, no constant, a root of a negative force).
inline float Endlich(float x) { return std::isfinite(x) ? x : 0.0f; }

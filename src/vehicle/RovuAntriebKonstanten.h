#pragma once
// Values and a small helper several drive models share.
#include <cmath>
#include <cstdio>
#include <string>

// Auxiliary consumers of the simple and the diesel-electric drive, W: their
// energy grows by this much also at standstill.
inline constexpr float kHilfsbetriebeLeistung = 125000.0f;

// A finite result or 0: the drives' quantities stay usable where a motor's
// formula has no value (no voltage, no constant, a root of a negative force).
inline float Endlich(float x) { return std::isfinite(x) ? x : 0.0f; }

// A diagnostic line with one number, formatted by a printf pattern.
inline std::string ZahlText(const char* muster, double wert) {
  char puffer[96];
  std::snprintf(puffer, sizeof puffer, muster, wert);
  return puffer;
}

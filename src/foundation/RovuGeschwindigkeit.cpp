/*
 * Compares speeds as whole hundredths, so that float noise does not decide a comparison, and
 * treats "no limit" markers separately beforehand.
 */
#include "foundation/RovuGeschwindigkeit.h"

#include "foundation/RovuRunden.h"

namespace {

int64_t Hundertstel(float v) { return RundenGanz64(static_cast<double>(v) * 100.0); }

// True for -1 and -2, false for -0.5 and -999.
bool OhneGrenze(float grenze) { return grenze <= -1.0f && grenze != -999.0f; }

}  // namespace

bool GeschwindigkeitOhneGrenze(float grenze) { return OhneGrenze(grenze); }

bool GeschwindigkeitGleich(float a, float b) { return Hundertstel(a) == Hundertstel(b); }

bool GeschwindigkeitKleiner(float grenze, float v) {
  if (v < 0) return false;
  if (OhneGrenze(grenze)) return true;
  return Hundertstel(v) < Hundertstel(grenze);
}

bool GeschwindigkeitKleinerGleich(float grenze, float v) {
  // Tested before the sign, so without a limit even a negative speed passes, unlike in
  // GeschwindigkeitKleiner.
  if (OhneGrenze(grenze)) return true;
  if (v < 0) return false;
  return Hundertstel(v) <= Hundertstel(grenze);
}

bool GeschwindigkeitGroesser(float grenze, float v) { return !GeschwindigkeitKleinerGleich(grenze, v); }

float GeschwindigkeitMinimum(float a, float b) {
  const bool aGesetzt = !OhneGrenze(a);
  const bool bGesetzt = !OhneGrenze(b);
  if (aGesetzt && bGesetzt) return a < b ? a : b;
  if (aGesetzt) return a;
  return b;
}

std::string KmhText(float v) {
  // 27.78 gives "100"; the marker -1 stays "-1", where scaling would give "-4".
  const double wert = v > 0 ? static_cast<double>(v) * 3.6 : static_cast<double>(v);
  return std::to_string(RundenGanz64(wert));
}

// libFuzzer driver for the transformation text of an elevation grid: any
// text reads without a crash, and a value given twice keeps the last.
// Build and run: scripts/fuzz.sh demtrans <seconds>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/RovuMeldungen.h"
#include "models/Rovu3DDEMLesen.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WarnungsFensterSetzen([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TDEMTransformation t;
  DEMTransformationLesen(text, t);
  // Appending a line sets that key over whatever the text gave.
  TDEMTransformation u = t;
  DEMTransformationLesen(std::string(text) + "\nUTMZone=33U\n", u);
  if (u.UTMZone != "33U" || u.Transformation != t.Transformation) std::abort();
  return 0;
}

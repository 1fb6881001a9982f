// libFuzzer driver for the elevation-grid reader: every input is read as a
// grid file; a grid read whole must hold one height per column and row.
// Build and run: scripts/fuzz.sh dem <seconds>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/RovuMeldungen.h"
#include "models/Rovu3DDEMLesen.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Reports are expected by the thousand; only crashes matter here.
  WarnungsFensterSetzen([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDEMGitter gitter;
  if (!DEMGitterLesen({data, size}, {1, 2, 0}, gitter)) {
    if (!gitter.Hoehen.empty() || !gitter.X.empty()) std::abort();
    return 0;
  }
  if (gitter.Hoehen.size() != gitter.X.size() * gitter.Y.size()) std::abort();
  return 0;
}

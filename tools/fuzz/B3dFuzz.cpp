// libFuzzer driver for the ".b3d" reader: every input is read as the text of
// a file and its blocks merged into subsets; every index of the merged
// geometry must name one of its vertices.
// Build and run: scripts/fuzz.sh b3d <seconds>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/RovuMeldungen.h"
#include "models/Rovu3Db3dLesen.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Reports are expected by the thousand; only crashes matter here.
  WarnungsFensterSetzen([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<Tb3dMeshBlock> bloecke = B3dTextLesen(text, "fuzz.b3d");
  Tb3dGeometrie geometrie;
  if (!B3dGeometrieAufbauen(bloecke, geometrie)) return 0;
  for (const Tb3dSubset& s : geometrie.Subsets) {
    if (s.Indizes.size() % 3 != 0) std::abort();
    for (uint16_t i : s.Indizes) {
      if (i >= geometrie.Vertices.size()) std::abort();
    }
  }
  return 0;
}

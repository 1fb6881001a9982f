// libFuzzer driver for the ".ls" reader: every input is read as a previous-
// generation landscape; what comes back must hold only what the geometry
// builder can place (16-bit fans, finite points) and the fault line must lie
// within the text.
// Build and run: scripts/fuzz.sh ls <seconds>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/VerknuepfungsParameter.h"
#include "models/Rovu3DRovu2lsLesen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TLsLeseErgebnis r = LsDateiLesen(text, "Alt\\");
  size_t zeilen = 1;
  for (char c : text) zeilen += c == '\n';
  if (r.FehlerZeile < 0 || size_t(r.FehlerZeile) > zeilen + 1) std::abort();
  for (const auto& e : r.Elemente) {
    if (e.Punkte.size() > size_t(kLsMaxPunkte) || e.Punkte.size() == 1) std::abort();
    for (const auto& p : e.Punkte) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
    }
    const auto n = e.Normale();
    (void)n;
  }
  for (const auto& v : r.Verknuepfungen) {
    if (!v || v->Datei.Dateiname.rfind("Alt\\", 0) != 0) std::abort();
  }
  return 0;
}

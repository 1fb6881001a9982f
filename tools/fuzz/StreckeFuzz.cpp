// libFuzzer driver for route modules: every input is loaded as a ".st3"
// file into a route, its successors are linked, and positions on every
// element are walked, searched along and written back, so that whatever a
// file holds (numbers, links, coordinates) the network stays safe to use.
// Build and run: scripts/fuzz.sh st3 <seconds>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzArbeitsordner.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"

namespace {

const std::filesystem::path& Arbeitsordner() { return FuzzArbeitsordner("st3fuzz"); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Reports are expected by the thousand; only crashes matter here.
  WarnungsFensterSetzen([](const std::string&) {});
  Datenverzeichnis = Arbeitsordner().string() + "/";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream aus(Arbeitsordner() / "f.st3", std::ios::binary | std::ios::trunc);
    aus.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  TStrecke strecke;
  platform::gfx::Vector3 versatz;
  strecke.Laden("f.st3", {5000, 500, 32, "U"}, true, versatz);
  strecke.NachfolgerVerknuepfen();
  for (int32_t n = 0; n < strecke.ElementAnzahl(); ++n) {
    TStreckenelement* e = strecke.Element(n);
    if (!e) continue;
    for (bool richtung : {true, false}) {
      const TGleisPosition p{e->AnfangsPunkt(richtung), e, richtung};
      const TGleisPosition q = GleisPositionVerschieben(p, richtung, 25.0f + static_cast<float>(n % 7) * 100.0f);
      GleisPositionBogenpunkt(q);
      bool a = false, b = false;
      e->KilometrierungSuchen(richtung, 3.0f, a, b);
      e->NaechstesSignal(richtung, 2, a, b);
      e->Bahnsteigname(richtung);
      e->WeicheStellen(2, 0, richtung, true, true);
    }
  }
  // Saving flushes to disk, which is slow: only every sixteenth input.
  if (size % 16 == 0 && strecke.SpeichernDatei(Arbeitsordner().string() + "/", "g.st3", nullptr) == 0) {
    TStrecke wieder;
    wieder.LadenDatei(Arbeitsordner().string() + "/", "g.st3", nullptr);
  }
  return 0;
}

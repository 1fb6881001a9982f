// libFuzzer driver for the XML reader: every input is read as a data file
// into the document tree and into a data-file object that takes some items
// and refuses the rest; the tree is then saved and read again.
// Build and run: scripts/fuzz.sh xml <seconds>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzArbeitsordner.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuXMLDokument.h"
#include "foundation/RovuXMLObjekt.h"

namespace {

class TFuzzDatei : public TRovuXMLObjekt {
 public:
  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Strecke"; }

  bool Lesen(const TParse& item, void* daten) override {
    if (UTMLesen(item, utm)) return true;
    if (!IstKnoten(item)) return TRovuXMLObjekt::Lesen(item, daten);
    if (item.Name == "Ereignis") return EreignisLesen(ereignisse);
    if (item.Name == "Render") {
      KnotenLesen(&flags, [this](const TParse& p, void* d) {
        return RenderFlagsLesen(p, *static_cast<TMeshRenderFlags*>(d));
      });
      return true;
    }
    if (item.Name == "Textur") {
      KnotenLesen(&textur, [this](const TParse& p, void* d) {
        return TexturLesen(p, *static_cast<TTexturDateiAngaben*>(d));
      });
      return true;
    }
    if (item.Name == "Kind") {
      TFuzzDatei kind;
      kind.LadenEingebettet(this, daten);
      return true;
    }
    return false;
  }

  TUTMInfo utm;
  TEreignisArray ereignisse;
  TMeshRenderFlags flags;
  TTexturDateiAngaben textur;
};

const std::filesystem::path& Arbeitsordner() { return FuzzArbeitsordner("xmlfuzz"); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Reports are expected by the thousand; only crashes matter here.
  WarnungsFensterSetzen([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string ordner = Arbeitsordner().string();
  {
    std::ofstream aus(Arbeitsordner() / "f.st3", std::ios::binary | std::ios::trunc);
    aus.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  TRovuXMLDatei baum;
  baum.LadenDatei(ordner, "f.st3");
  // Saving flushes to disk, which is slow: only every sixteenth input.
  if (size % 16 == 0 && baum.SpeichernDatei(ordner, "g.st3")) {
    TRovuXMLDatei wieder;
    wieder.LadenDatei(ordner, "g.st3");
  }
  TFuzzDatei objekt;
  objekt.LadenDatei(ordner, "f.st3", nullptr);
  return 0;
}

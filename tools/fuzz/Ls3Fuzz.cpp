// libFuzzer driver for the landscape loader as a whole: the input is the
// landscape file, and after a NUL byte its geometry companion. Loading in
// either companion layout, in or out of editing mode, never crashes, and
// whatever subsets are kept come each with a mesh, a material and both
// texture slots.
// Build and run: scripts/fuzz.sh ls3 <seconds>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzArbeitsordner.h"
#include "engine3d/Rovu3DGlobaleListen.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "models/Rovu3DRovuLS3Datei.h"

namespace fs = std::filesystem;

namespace {

class Landschaft : public TRovu3DRovuLS3Datei {
 public:
  THResult RessourcenFreigeben(TGlobaleListen*) override { return kOK; }
  THResult Render(uint32_t, const platform::gfx::Matrix&) override { return kOK; }
  THResult Laden(void*, TVerknuepfungsParameter&, TVerknuepfungsListe&) override { return kOK; }
  std::unique_ptr<TRovu3DObjekt> Klonen() override { return nullptr; }
};

fs::path g_folder;
TZentralObjekt* g_zentral = nullptr;

void write(const fs::path& p, const char* data, size_t size) {
  std::ofstream(p, std::ios::binary).write(data, std::streamsize(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WarnungsFensterSetzen([](const std::string&) {});
  g_folder = FuzzArbeitsordner("ls3fuzz");
  Datenverzeichnis = g_folder.string() + "/";
  g_zentral = new TZentralObjekt;
  g_zentral->Einstellungen = new TRovuD3DEinstellungen(false);
  ZentralObjekt = g_zentral;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const void* nul = std::memchr(text, 0, size);
  const size_t ls3 = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : size;
  write(g_folder / "f.ls3", text, ls3);
  std::error_code ec;
  if (nul) {
    write(g_folder / "f.lsb", text + ls3 + 1, size - ls3 - 1);
  } else {
    fs::remove(g_folder / "f.lsb", ec);
  }
  TGlobaleListen listen;
  g_zentral->GlobaleListen = &listen;
  {
    Landschaft o;
    o.EditiermodusSetzen((size & 1) != 0);
    ((size & 2) != 0 ? o.LsbLesenModus2Setzen(true) : o.LsbLesenModus1Setzen(true));
    TVerknuepfungsListe links;
    o.Ls3Lesen(Datenverzeichnis, "f.ls3", &links);
    if (o.LS3) {
      const size_t n = static_cast<size_t>(o.LS3->SubsetAnzahl());
      if (o.LS3->Meshes.size() != n || o.LS3->Materialien.size() != n || o.LS3->Texturen.size() != n ||
          o.LS3->Texturen2.size() != n)
        std::abort();
      for (const TRovu3DMesh* m : o.LS3->Meshes)
        if (m == nullptr) std::abort();
    }
  }
  g_zentral->GlobaleListen = nullptr;
  return 0;
}

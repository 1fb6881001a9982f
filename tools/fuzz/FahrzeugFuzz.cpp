// libFuzzer driver for the vehicle file. The input is a vehicle file in a
// data folder of its own; it is loaded through the vehicle's component
// factory, its variant chosen (external files followed), the vehicle reset
// with one step of its physics, and saved. What is saved must load again,
// and once rewritten save to the same bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzArbeitsordner.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "vehicle/RovuFahrzeug.h"

namespace {

// The data folder of this run's files.
const std::string& Ordner() {
  static const std::string ordner = FuzzArbeitsordner("fzgfuzz").string() + "/";
  return ordner;
}

std::string Speichern(TFahrzeug& f, const std::string& name) { return FuzzSpeichern(f, Ordner(), name); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Reports are expected by the thousand; only crashes and unstable saves matter.
  WarnungsFensterSetzen([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& ordner = Ordner();
  Datenverzeichnis = ordner;
  FuzzDateiSchreiben(ordner + "fuzz.fzg", data, size);
  std::string erste;
  {
    TFahrzeug f;
    f.LadenDatei(ordner, "fuzz.fzg", nullptr);
    erste = Speichern(f, "a.fzg");
    f.VarianteWaehlen(0, 1);
    f.Zuruecksetzen();
    TPhysikGroessen g{};
    f.GroessenBerechnen(g, 0, 0, 0);
  }
  if (erste.empty()) return 0;
  // A zero is not written, so it reads back as the start value where that is
  // not zero (spMax, cwA, pantograph height): the first rewrite may still
  // change a file, the second must not.
  std::string zweite, dritte;
  {
    TFahrzeug f;
    f.LadenDatei(ordner, "a.fzg", nullptr);
    zweite = Speichern(f, "b.fzg");
  }
  {
    TFahrzeug f;
    f.LadenDatei(ordner, "b.fzg", nullptr);
    dritte = Speichern(f, "c.fzg");
  }
  if (dritte != zweite) {
    std::fwrite(zweite.data(), 1, zweite.size(), stderr);
    std::fwrite(dritte.data(), 1, dritte.size(), stderr);
    std::abort();
  }
  return 0;
}

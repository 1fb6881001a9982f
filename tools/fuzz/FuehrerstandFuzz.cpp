// libFuzzer driver for the cab file. The input is a cab file in a data folder
// of its own; it is loaded through the function factory, every function is
// offered a sweep of driver commands of every group and kind with steps in
// between, and the cab is saved. What is saved must load again, and once
// rewritten save to the same bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cab/RovuFuehrerstand.h"
#include "FuzzArbeitsordner.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"

namespace {

// The data folder of this run's files.
const std::string& Ordner() {
  static const std::string ordner = FuzzArbeitsordner("ftdfuzz").string() + "/";
  return ordner;
}

std::string Speichern(TFuehrerstand& f, const std::string& name) {
  f.SpeichernDatei(Ordner(), name, nullptr);
  return FuzzDateiLesen(Ordner() + name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Reports are expected by the thousand; only crashes and unstable saves matter.
  WarnungsFensterSetzen([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& ordner = Ordner();
  Datenverzeichnis = ordner;
  FuzzDateiSchreiben(ordner + "fuzz.ftd", data, size);
  std::string erste;
  {
    TFuehrerstand f;
    f.DateiLaden("fuzz.ftd");
    erste = Speichern(f, "a.ftd");
    f.Aktivieren();
    for (uint8_t gruppe = 0; gruppe < 47; ++gruppe) {
      for (uint8_t aktion = 0; aktion <= 8; ++aktion) {
        f.EingabeVerteilen(gruppe, aktion, aktion == 8 ? -1000 + 250 * gruppe % 2001 : gruppe, aktion * 5 % 95);
      }
      TFstSchritt schritt;
      f.Berechnen(schritt);
      TBediendaten bd;
      f.BediendatenErmitteln(bd);
    }
    for (int32_t r = 0; r <= 5; ++r) f.AnsichtWechseln(r);
    f.Deaktivieren();
  }
  if (erste.empty()) return 0;
  std::string zweite, dritte;
  {
    TFuehrerstand f;
    f.DateiLaden("a.ftd");
    zweite = Speichern(f, "b.ftd");
  }
  {
    TFuehrerstand f;
    f.DateiLaden("b.ftd");
    dritte = Speichern(f, "c.ftd");
  }
  if (dritte != zweite) {
    std::fwrite(zweite.data(), 1, zweite.size(), stderr);
    std::fwrite(dritte.data(), 1, dritte.size(), stderr);
    std::abort();
  }
  return 0;
}

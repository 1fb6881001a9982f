// libFuzzer driver for the raw timetable booklet ".timetable.xml": the input
// is loaded as a booklet and saved; what is saved must load again, and once
// rewritten save to the same bytes.
// Build and run: scripts/fuzz.sh fpl <seconds>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzArbeitsordner.h"
#include "foundation/RovuMeldungen.h"
#include "run/Buchfahrplan.h"

namespace {

std::string Ordner() { return FuzzArbeitsordner("fplfuzz").string() + "/"; }

std::string Umschreiben(const std::string& von, const std::string& nach) {
  TBuchfahrplan b;
  b.LadenDatei(Ordner(), von, nullptr);
  return FuzzSpeichern(b, Ordner(), nach);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WarnungsFensterSetzen([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzDateiSchreiben(Ordner() + "fuzz.timetable.xml", data, size);
  if (Umschreiben("fuzz.timetable.xml", "a.timetable.xml").empty()) return 0;
  const std::string zweite = Umschreiben("a.timetable.xml", "b.timetable.xml");
  const std::string dritte = Umschreiben("b.timetable.xml", "c.timetable.xml");
  if (dritte != zweite) {
    std::fwrite(zweite.data(), 1, zweite.size(), stderr);
    std::fwrite(dritte.data(), 1, dritte.size(), stderr);
    std::abort();
  }
  return 0;
}

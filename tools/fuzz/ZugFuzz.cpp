// libFuzzer driver for the train file. The input is a train file in a data
// folder of its own, next to two small vehicle files it may name; it is
// loaded through the train (its composition built, a member drawn by a
// seeded random source) and saved. What is saved must load again, and once
// rewritten save to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzArbeitsordner.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/Zug.h"

namespace {

std::string Ordner() { return FuzzArbeitsordner("trnfuzz").string() + "/"; }

void Schreiben(const std::string& name, const std::string& inhalt) {
  FuzzDateiSchreiben(Ordner() + name, inhalt.data(), inhalt.size());
}

std::string Speichern(TZug& f, const std::string& name) { return FuzzSpeichern(f, Ordner(), name); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WarnungsFensterSetzen([](const std::string&) {});
  for (const char* n : {"a.fzg", "b.fzg"}) {
    Schreiben(n,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu>\n<Info DateiTyp=\"Fahrzeug\" Version=\"A.1\"/>\n"
              "<Fahrzeug><FahrzeugGrunddaten Masse=\"40000\" Laenge=\"20\" spMax=\"30\"/></Fahrzeug>\n</Rovu>\n");
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Datenverzeichnis = Ordner();
  FuzzDateiSchreiben(Ordner() + "fuzz.trn", data, size);
  std::string erste;
  {
    TZug z;
    TStandardZufall zufall(size);
    z.Zufall = &zufall;
    z.Laden(Ordner(), "fuzz.trn");
    z.FahrzeugeErzeugen(true);
    erste = Speichern(z, "a.trn");
  }
  if (erste.empty()) return 0;
  std::string zweite, dritte;
  {
    TZug z;
    z.Laden(Ordner(), "a.trn");
    zweite = Speichern(z, "b.trn");
  }
  {
    TZug z;
    z.Laden(Ordner(), "b.trn");
    dritte = Speichern(z, "c.trn");
  }
  if (dritte != zweite) {
    std::fwrite(zweite.data(), 1, zweite.size(), stderr);
    std::fwrite(dritte.data(), 1, dritte.size(), stderr);
    std::abort();
  }
  return 0;
}

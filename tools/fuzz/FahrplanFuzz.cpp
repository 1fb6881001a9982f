// libFuzzer driver for the timetable file ".fpn". The input is a timetable in
// a data folder of its own, next to a train file and a vehicle file it may
// name; it is loaded (its trains with their vehicles) and saved (the trains
// in a folder named after it). What is saved must load again, and saved
// again under the same name give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzArbeitsordner.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/StwFahrplan.h"

namespace {

std::string Ordner() { return FuzzArbeitsordner("fpnfuzz").string() + "/"; }

void Schreiben(const std::string& name, const std::string& inhalt) {
  FuzzDateiSchreiben(Ordner() + name, inhalt.data(), inhalt.size());
}

std::string Speichern(TStwFahrplan& f, const std::string& name) {
  f.SpeichernDatei(Ordner(), name, nullptr);
  return FuzzDateiLesen(Ordner() + name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WarnungsFensterSetzen([](const std::string&) {});
  Schreiben("a.fzg",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu>\n<Info DateiTyp=\"Fahrzeug\" Version=\"A.1\"/>\n"
            "<Fahrzeug><FahrzeugGrunddaten Masse=\"40000\" Laenge=\"20\" spMax=\"30\"/></Fahrzeug>\n</Rovu>\n");
  Schreiben("z.trn",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu>\n<Info DateiTyp=\"Zug\" Version=\"A.1\"/>\n"
            "<Zug Gattung=\"RB\" Nummer=\"1\" FahrplanGruppe=\"G\"><FahrplanEintrag Betrst=\"Ort\" "
            "Abf=\"2026-06-01 08:00:00\"/><FahrzeugVarianten><FahrzeugInfo><Datei Dateiname=\"a.fzg\"/>"
            "</FahrzeugInfo></FahrzeugVarianten></Zug>\n</Rovu>\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Datenverzeichnis = Ordner();
  FuzzDateiSchreiben(Ordner() + "fuzz.fpn", data, size);
  std::string erste;
  {
    TStwFahrplan f;
    f.LadenDatei(Ordner(), "fuzz.fpn", nullptr);
    f.EndZeit();
    erste = Speichern(f, "a.fpn");
  }
  if (erste.empty()) return 0;
  std::string zweite, dritte;
  {
    TStwFahrplan f;
    f.LadenDatei(Ordner(), "a.fpn", nullptr);
    zweite = Speichern(f, "b.fpn");
  }
  {
    TStwFahrplan f;
    f.LadenDatei(Ordner(), "b.fpn", nullptr);
    dritte = Speichern(f, "b.fpn");
  }
  if (dritte != zweite) {
    std::fwrite(zweite.data(), 1, zweite.size(), stderr);
    std::fwrite(dritte.data(), 1, dritte.size(), stderr);
    std::abort();
  }
  return 0;
}

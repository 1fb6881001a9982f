// rovu_demo_gen <folder>            writes the demo data folder
// rovu_demo_gen --pruefen <folder>  writes it into a temporary folder and
//                                   compares: exit 1 when any file differs,
//                                   is missing or is not generated
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <unistd.h>

#include "DemoArten.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"

namespace fs = std::filesystem;

namespace {

// Runs a fixed table of writer functions to produce the demo data folder, or checks an existing
// folder against a fresh run. AllesSchreiben sets the global Datenverzeichnis and calls the
// writers in table order. Pruefen lets it fill a temporary folder, then compares file names and
// contents in both directions. main picks the mode and combines the result with a flag that the
// message observer sets, so the observer must be installed before anything is written.
struct TDemoArt {
  const char* Name;
  bool (*Schreiben)(const std::string& ordner);
};

// In writing order.
const TDemoArt DemoArten[] = {
    {"Signalmodelle", DemoSignalModelleSchreiben},
    {"Signale", DemoSignaleSchreiben},
    {"Himmel", DemoHimmelSchreiben},
    {"Strecke", DemoStreckeSchreiben},
    {"Fahrstrassen", DemoFahrstrassenSchreiben},
    {"Landschaft", DemoLandschaftSchreiben},
    {"Fahrzeugmodelle", DemoFahrzeugModelleSchreiben},
    {"Klaenge", DemoKlaengeSchreiben},
    {"Fahrzeuge", DemoFahrzeugeSchreiben},
    {"Fuehrerstaende", DemoFuehrerstaendeSchreiben},
    {"Eingabe", DemoEingabeSchreiben},
    {"Zuege", DemoZuegeSchreiben},
    {"Einblendungen", DemoEinblendungenSchreiben},
    {"Buchfahrplaene", DemoBuchfahrplaeneSchreiben},
};

bool AllesSchreiben(const fs::path& ordner) {
  bool ok = true;
  std::string basis = ordner.string();
  // Writers append relative paths directly, so "demo" has to become "demo/".
  if (basis.empty() || basis.back() != '/') basis += '/';
  // Later kinds read what earlier ones wrote (signals their templates).
  Datenverzeichnis = basis;
  for (const TDemoArt& art : DemoArten) {
    // A failure does not end the loop, so one run names every kind that failed.
    if (!art.Schreiben(basis)) {
      std::fprintf(stderr, "rovu_demo_gen: %s nicht geschrieben\n", art.Name);
      ok = false;
    }
  }
  return ok;
}

// Names are relative to the folder, which makes two trees comparable. A folder that cannot be
// opened gives an empty set, and Pruefen then reports every generated file as missing.
std::set<std::string> DateienDemoGen(const fs::path& ordner) {
  std::set<std::string> namen;
  std::error_code fehler;
  for (auto it = fs::recursive_directory_iterator(ordner, fehler); !fehler && it != fs::recursive_directory_iterator();
       it.increment(fehler)) {
    const std::string name = fs::relative(it->path(), ordner).generic_string();
    // A run on the folder keeps its temporary files in "Temp": they are no demo data.
    if (it->is_regular_file() && name.rfind("Temp/", 0) != 0) namen.insert(name);
  }
  return namen;
}

// Binary mode keeps the comparison byte for byte. A file that cannot be opened reads as empty.
std::string Inhalt(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

int Pruefen(const fs::path& eingecheckt) {
  // The process number keeps simultaneous runs apart; remnants under the same name are removed
  // first.
  const fs::path tmp = fs::temp_directory_path() / ("rovu_demo_gen_" + std::to_string(::getpid()));
  fs::remove_all(tmp);
  fs::create_directories(tmp);
  int ergebnis = AllesSchreiben(tmp) ? 0 : 1;
  const std::set<std::string> neu = DateienDemoGen(tmp);
  const std::set<std::string> alt = DateienDemoGen(eingecheckt);
  for (const std::string& n : neu) {
    if (!alt.count(n)) {
      std::fprintf(stderr, "fehlt in %s: %s\n", eingecheckt.c_str(), n.c_str());
      ergebnis = 1;
    } else if (Inhalt(tmp / n) != Inhalt(eingecheckt / n)) {
      std::fprintf(stderr, "anders als generiert: %s\n", n.c_str());
      ergebnis = 1;
    }
  }
  // The first loop cannot see files that exist only in the checked folder; this one finds them.
  for (const std::string& n : alt) {
    if (!neu.count(n)) {
      std::fprintf(stderr, "nicht generiert: %s\n", n.c_str());
      ergebnis = 1;
    }
  }
  fs::remove_all(tmp);
  if (ergebnis) std::fprintf(stderr, "rovu_demo_gen: %s neu schreiben (siehe tools/demo/DemoArten.h)\n",
                             eingecheckt.c_str());
  return ergebnis;
}

}  // namespace

int main(int argc, char** argv) {
  // Reports go to standard error; a warning while writing fails the run.
  bool gewarnt = false;
  MeldungsBeobachterSetzen([&gewarnt](uint8_t schwere, const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    // Lower numbers are more severe: 2 fails the run, 3 is only printed.
    if (schwere <= 2) gewarnt = true;
  });
  WarnungsFensterSetzen([](const std::string&) {});
  // The condition groups as (Pruefen or gewarnt), and Pruefen runs first, so warnings raised
  // during it count.
  if (argc == 3 && std::string(argv[1]) == "--pruefen") return Pruefen(argv[2]) || gewarnt ? 1 : 0;
  if (argc != 2) {
    std::fprintf(stderr, "usage: rovu_demo_gen <folder> | rovu_demo_gen --pruefen <folder>\n");
    return 2;
  }
  std::error_code fehler;
  fs::create_directories(argv[1], fehler);
  // Writing must stay left of the flag, which is only meaningful afterwards.
  return AllesSchreiben(argv[1]) && !gewarnt ? 0 : 1;
}

// Every kind of data file the program reads, damaged before its root element
// is complete: empty, its declaration's "?>" broken by one byte, cut inside
// the declaration or right after it, or with a root of another name. Each
// reader says so once, naming the file, and marks it read in part or its
// load failed, so that nothing takes the file for an empty one that may be
// written over. The whole file loads as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "DemoKopie.h"
#include "MeldungsMitschnitt.h"
#include "cab/RovuFuehrerstand.h"
#include "engine3d/Rovu3DFont.h"
#include "foundation/RovuVerzeichnisse.h"
#include "input/DB_LZBPZB_Fahrpult.h"
#include "input/RovuTastatur.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "run/Befehl.h"
#include "run/Buchfahrplan.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "vehicle/RovuFahrzeug.h"

// A namespace of its own: the test sources are compiled in batches.
namespace beschaedigtedateien {

namespace fs = std::filesystem;

// What a load left: its result and the object's mark.
struct Ladung {
  uint32_t ergebnis = 0;
  bool unvollstaendig = false;
};

template <class T>
Ladung Von(const T& objekt, uint32_t ergebnis) {
  return {ergebnis, objekt.Unvollstaendig};
}

// The kinds loaded as a plain data file.
template <class T>
Ladung Datei(const std::string& d) {
  T objekt;
  return Von(objekt, objekt.LadenDatei(Datenverzeichnis, d, nullptr));
}

struct Leserart {
  const char* name;
  const char* datei;  // as data files name it, below the data folder
  std::function<Ladung(const std::string&)> laden;
};

const Leserart kLeserarten[] = {
    {"timetable", "Fahrplaene\\Demo\\Demo.fpn", Datei<TStwFahrplan>},
    {"train", "Fahrplaene\\Demo\\Demo\\RB2701.trn",
     [](const std::string& d) {
       TZug z;
       return Von(z, z.Laden(Datenverzeichnis, d));
     }},
    {"route module", "Strecken\\Demo\\Nordheim.st3",
     [](const std::string& d) {
       TStrecke s;
       platform::gfx::Vector3 versatz;
       return Von(s, s.Laden(d, TUTMInfo{}, false, versatz));
     }},
    {"landscape with its geometry file", "Fahrzeuge\\Demo\\Reisezugwagen.ls3",
     [](const std::string& d) {
       TRovu3DRovuLS3Datei o;
       // As the scene loads it: with its geometry file open.
       o.LsbLesenModus1Setzen(true);
       return Von(o, o.Ls3Lesen(Datenverzeichnis, d, nullptr));
     }},
    {"cab", "Fahrzeuge\\Demo\\Elektrolok.ftd",
     [](const std::string& d) {
       TFuehrerstand f;
       bool nurGrafik = false;
       return Von(f, f.LadenDatei(Datenverzeichnis, d, &nurGrafik));
     }},
    {"vehicle", "Fahrzeuge\\Demo\\Elektrolok.fzg", Datei<TFahrzeug>},
    {"signal", "Signale\\Demo\\Hauptsignal.signal.xml",
     [](const std::string& d) {
       TSignal s;
       return Von(s, s.AusDateiLaden(d, platform::gfx::Matrix{}, platform::gfx::Matrix{}, false));
     }},
    {"keyboard layout", "_setup\\input\\Rovu-Demo.keyboard.xml", Datei<TTastatur>},
    {"desk layout", "_setup\\input\\PZBLZB-Trainingsfahrpult.dbfahrpult.xml", Datei<TDB_LZBPZB_Fahrpult>},
    {"booklet", "Fahrplaene\\Demo\\Demo\\RB2701.timetable.xml", Datei<TBuchfahrplan>},
    {"written orders", "Befehle\\Demo\\Demo.authority.xml",
     [](const std::string& d) {
       const auto gelesen = BefehlskonfigurationLesen(Datenverzeichnis, d);
       return Ladung{0, gelesen->Konfiguration.Unvollstaendig};
     }},
    {"cab font", "Fahrzeuge\\Demo\\Fst\\Ziffern.font.xml",
     [](const std::string& d) {
       TD3DRovuFont f;
       return Von(f, f.Laden(d));
     }},
};

struct Schaden {
  const char* name;
  std::function<std::string(std::string)> anrichten;
};

std::string Ersetzen(std::string text, const std::string& alt, const std::string& neu) {
  for (size_t pos = text.find(alt); pos != std::string::npos; pos = text.find(alt, pos + neu.size()))
    text.replace(pos, alt.size(), neu);
  return text;
}

const Schaden kSchaeden[] = {
    {"empty", [](const std::string&) { return std::string(); }},
    {"one byte of the declaration damaged",
     [](std::string t) { return t.replace(t.find("?>"), 1, "\xCA"); }},
    {"cut after 20 bytes", [](const std::string& t) { return t.substr(0, 20); }},
    {"cut right after the declaration", [](const std::string& t) { return t.substr(0, t.find('\n') + 1); }},
    {"a root of another name",
     [](const std::string& t) { return Ersetzen(Ersetzen(t, "<Rovu>", "<Rovo>"), "</Rovu>", "</Rovo>"); }},
};

std::string Lesen(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

fs::path Pfad(const fs::path& ordner, std::string name) {
  for (char& c : name) c = c == '\\' ? '/' : c;
  return ordner / name;
}

TEST(BeschaedigteDateien, EveryReaderReportsAFileWithoutACompleteRootOnceAndMarksIt) {
  testsupport::DemoKopie demo({"Befehle", "Fahrplaene", "Fahrzeuge", "Signale", "Sound", "Strecken", "_setup"});
  for (const Leserart& art : kLeserarten) {
    SCOPED_TRACE(art.name);
    const fs::path pfad = Pfad(demo.path(), art.datei);
    const std::string ganz = Lesen(pfad);
    ASSERT_TRUE(ganz.starts_with("\xEF\xBB\xBF<?xml")) << pfad;
    // The whole file is read whole, as before (a landscape and a font load
    // their pictures too, which wants a graphics device this test has not).
    EXPECT_FALSE(art.laden(art.datei).unvollstaendig);
    const std::string kurz = fs::path(pfad).filename().string();
    for (const Schaden& schaden : kSchaeden) {
      SCOPED_TRACE(schaden.name);
      std::ofstream(pfad, std::ios::binary | std::ios::trunc) << schaden.anrichten(ganz);
      testsupport::MeldungsMitschnitt meldungen;
      const Ladung l = art.laden(art.datei);
      EXPECT_TRUE(l.ergebnis != 0 || l.unvollstaendig) << "not marked";
      std::string gemeldet;
      size_t warnungen = 0, mitName = 0;
      for (const auto& e : meldungen.Eintraege()) {
        if (e.schwere < 1 || e.schwere > 2) continue;
        gemeldet += "\n  " + e.text;
        ++warnungen;
        if (e.text.find(kurz) != std::string::npos) ++mitName;
      }
      EXPECT_EQ(warnungen, 1u) << gemeldet;
      EXPECT_EQ(mitName, 1u) << gemeldet;
    }
    std::ofstream(pfad, std::ios::binary | std::ios::trunc) << ganz;
  }
}

}  // namespace beschaedigtedateien

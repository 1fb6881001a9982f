// The timetable booklets of the demo trains, generated from the demo route
// as a run would: both modules merged, the stations' routes handed to their
// start signals, and each train's way walked from its entry route through the
// signals of its timetable. Each train then names its booklet and our booklet
// library, so the train-data window shows it when the player takes the train.
// GZ 4711 keeps no booklet file: it builds its booklet from the route when
// its run starts, as every train without one does.
#include <cstdio>

#include "DemoArten.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/StwFahrplan.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "track/Register.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/StwFahrstrasse.h"

namespace {

// The train whose booklet is left to the run.
constexpr const char* kOhneBuchfahrplan = "Fahrplaene\\Demo\\Demo\\GZ4711.trn";

bool Buchfahrplan(const std::string& ordner, TStrecke& s, const std::string& datei) {
  // The first stop is where the train sets off: the walk starts at its exit
  // signal, which no route leads to, so the walk's copy of the train names no
  // signal there and looks for the way to the next stop.
  TZug weg;
  bool ok = weg.Laden(ordner, datei) == 0 && !weg.Fahrplan.empty();
  if (ok && datei != kOhneBuchfahrplan) {
    weg.Strecke = &s;
    weg.Fahrplan.front()->Signale.clear();
    weg.BuchfahrplanGenerieren();
    ok = !weg.BuchfahrplanRohDatei.Dateiname.empty();
  }
  TZug z;
  ok = ok && z.LadenDatei(ordner, datei, nullptr) == 0;
  z.BuchfahrplanRohDatei = weg.BuchfahrplanRohDatei;
  z.Buchfahrplandll = "Tabelle.so";
  ok = ok && z.SpeichernDatei(ordner, datei, nullptr) == 0;
  if (!ok) std::fprintf(stderr, "Buchfahrplan von %s nicht erzeugt\n", datei.c_str());
  return ok;
}

}  // namespace

bool DemoBuchfahrplaeneSchreiben(const std::string& ordner) {
  Registerliste.clear();
  TStrecke s;
  s.UTMSetzen({5500, 500, 32, "U"});
  for (const char* modul : {"Strecken\\Demo\\Nordheim.st3", "Strecken\\Demo\\Suedtal.st3"}) {
    platform::gfx::Vector3 versatz;
    std::string landschaft;
    float radius = 0;
    if (s.ModulHinzufuegen(modul, true, {}, {}, versatz, landschaft, radius) != 0) return false;
  }
  s.Init();
  for (int32_t n = 0; n < s.ElementAnzahl(); ++n) {
    for (bool r : {true, false}) {
      TInfoEineRichtung* info = s.Element(n) ? s.Element(n)->InfoRichtung(r, false) : nullptr;
      if (!info || !info->Signal) continue;
      info->Signal->ZeileStellen(-1);
      info->Signal->SpalteStellen(-1);
    }
  }
  for (const auto& f : s.Fahrstrassen) {
    if (TSignal* start = TStwFahrstrasse::SignalVon(f->FahrstrStart)) start->Fahrstrassen.push_back(f.get());
  }
  TStwFahrplan fahrplan;
  bool ok = fahrplan.LadenDatei(ordner, "Fahrplaene\\Demo\\Demo.fpn", nullptr) == 0 && !fahrplan.Zuege.empty();
  std::vector<std::string> dateien;
  for (const auto& z : fahrplan.Zuege) {
    std::string name = z->Dateiname();
    if (name.rfind(ordner, 0) == 0) name.erase(0, ordner.size());
    for (char& c : name) c = c == '/' ? '\\' : c;
    dateien.push_back(name);
  }
  for (const std::string& datei : dateien) ok = Buchfahrplan(ordner, s, datei) && ok;
  Registerliste.clear();
  return ok;
}

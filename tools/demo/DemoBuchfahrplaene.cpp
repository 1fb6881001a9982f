// The timetable booklet of the passenger train RB 2701, generated from the
// demo route as a run would: both modules merged, the station's routes
// handed to their start signals, and the train's way walked. The train then
// names the booklet and our booklet library, so the train-data window shows
// it when the player takes the train.
#include <cstdio>

#include "DemoArten.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "track/Register.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/StwFahrstrasse.h"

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
  // The train reverses at Nordheim, which the walk along routes cannot
  // follow: its booklet covers the way out of Nordheim that the player
  // drives back to Suedtal, from the exit signal A to the block signal 12
  // (the route on ends at the module border, where no signal names it).
  const std::string datei = "Fahrplaene\\Demo\\Demo\\RB2701.trn";
  TZug weg;
  bool ok = weg.Laden(ordner, datei) == 0 && weg.Fahrplan.size() == 2;

  if (ok) {
    weg.Strecke = &s;
    weg.FahrstrName = "A-12";
    weg.Fahrplan[0]->Signale = {"12"};
    weg.BuchfahrplanGenerieren();
    ok = !weg.BuchfahrplanRohDatei.Dateiname.empty();
  }
  TZug z;
  ok = ok && z.LadenDatei(ordner, datei, nullptr) == 0;
  z.BuchfahrplanRohDatei = weg.BuchfahrplanRohDatei;
  z.Buchfahrplandll = "Tabelle.so";
  ok = ok && z.SpeichernDatei(ordner, datei, nullptr) == 0;
  Registerliste.clear();
  if (!ok) std::fprintf(stderr, "Buchfahrplan von RB 2701 nicht erzeugt\n");
  return ok;
}

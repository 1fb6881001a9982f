#include "DemoAntriebe.h"

#include "vehicle/RovuAntriebsmodellDieselHydraulisch.h"
#include "vehicle/RovuAntriebsmodellElektrisch.h"

std::unique_ptr<TAntriebsmodellBasis> DemoAntriebElektrolok() {
  auto a = std::make_unique<TAntriebsmodellElektrischDrehstrom>();
  a->Hoechstgeschwindigkeit = 140 / 3.6f;
  a->Masse = 84000;
  TVorauswahlDrehstrom w = a->VorauswahlVorbelegen();
  w.Leistung = 5600;
  a->VorauswahlAnwenden(w);
  // Above its top speed the drive fades out within 10 km/h, so the
  // locomotive does not run on past it at full power.
  a->Kennfeld->Punkte.push_back({a->Hoechstgeschwindigkeit + 10 / 3.6f, 0});
  a->Reibmasse = 84000;
  a->FAntriebsachsen = 4;
  a->Nachlaufsteuerung->AnzahlSchaltstufen = 20;
  a->Nachlaufsteuerung->GeschwAuf = 4;
  a->Nachlaufsteuerung->GeschwAb = 8;
  a->LeistungBerechnen();
  return a;
}

std::unique_ptr<TAntriebsmodellBasis> DemoAntriebTriebwagen() {
  auto a = std::make_unique<TAntriebsmodellDieselHydraulisch>();
  TVorauswahlDieselhydr w;
  w.Motorleistung = 600;
  w.nMin = 600;
  w.nMax = 1800;
  w.vMax = 120;
  w.Wandler = 2;
  a->VorauswahlAnwenden(w);
  a->Reibmasse = 24000;
  a->FAntriebsachsen = 2;
  a->LeistungBerechnen();
  return a;
}

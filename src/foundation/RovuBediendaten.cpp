/*
 * Routes a function code and its value into the cab control record. BedienfunktionSchreiben looks
 * for a pair field first and then for a flag; no code has both, so the order does not affect the
 * result.
 */
#include "foundation/RovuBediendaten.h"

// The gaps at 15 and 26 are deliberate: these codes set flags. The pointer leads into d and lives
// only as long as d.
TBedienPaar* BedienPaarZuFunktion(TBediendaten& d, uint8_t code) {
  if (code >= 1 && code <= 5) return &d.Fahrschalter;
  if (code >= 6 && code <= 10) return &d.DynBremse;
  if (code >= 11 && code <= 14) return &d.AFB;
  if (code >= 16 && code <= 20) return &d.Zugkraft;
  if (code >= 21 && code <= 25) return &d.Fbv;
  if (code >= 27 && code <= 29) return &d.Zbv;
  if (code >= 30 && code <= 34) return &d.Gangwahl;
  if (code >= 35 && code <= 38) return &d.Richtungsschalter;
  if (code >= 39 && code <= 41) return &d.Stufenschalter;
  if (code >= 42 && code <= 45) return &d.Gruppenschalter;
  if (code >= 46 && code <= 48) return &d.Stromabnehmer;
  if (code >= 49 && code <= 51) return &d.Hauptschalter;
  if (code == 78) return &d.Wandlerfuellung;
  return nullptr;
}

uint8_t* BedienFlagZuFunktion(TBediendaten& d, uint8_t code) {
  switch (code) {
    case Bedienfunktion::AFBEinAus: return &d.AFBAn;
    case Bedienfunktion::Angleicher: return &d.Angleicher;
    case Bedienfunktion::MgBremse: return &d.MgBremse;
    case Bedienfunktion::Sanden: return &d.Sanden;
    case Bedienfunktion::Pfeife: return &d.Pfeife;
    case Bedienfunktion::Glocke: return &d.Glocke;
    case Bedienfunktion::LokbremseEntlueften: return &d.LokbremseEntlueften;
    case Bedienfunktion::Luefter: return &d.Luefter;
    case Bedienfunktion::LuftpresserAus: return &d.LuftpresserAus;
    default: return nullptr;
  }
}

void BedienfunktionSchreiben(TBediendaten& d, uint8_t code, float wert) {
  // Code and value are replaced together, so the last code of a family wins: 1 followed by 5
  // leaves 5 in Fahrschalter.
  if (TBedienPaar* paar = BedienPaarZuFunktion(d, code)) {
    *paar = {code, wert};
  } else if (uint8_t* flag = BedienFlagZuFunktion(d, code)) {
    *flag = wert != 0.0f ? 1 : 0;
  }
}

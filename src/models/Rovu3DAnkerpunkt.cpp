/*
 * Reads, writes and copies one anchor point of a landscape file. Lesen receives one item at a
 * time, takes the names it knows and hands the others to the base class.
 */
#include "models/Rovu3DAnkerpunkt.h"

#include "foundation/RovuParsen.h"
#include "foundation/RovuWertLesen.h"

namespace gfx = platform::gfx;

bool TAnkerpunktKlasse::Lesen(const TParse& item, void* daten) {
  const TXMLText n = item.Name;
  // Version A.0 holds the position as single values instead of the nodes p and phi: X = 2, Y = 3,
  // Z = 5 becomes p = (5, -2, 3).
  const bool alt = Info.Version == "A.0";
  if (IstKnoten(item)) {
    if (n == "Datei") {
      TDatei datei;
      KnotenLesen(&datei, [this](const TParse& x, void* d) { return DateiLesen(x, *static_cast<TDatei*>(d)); });
      // Each node appends one name and nothing clears the list first, so reading into a used
      // object extends it.
      Dateien.push_back(datei.Dateiname);
    } else if (!alt && (n == "p" || n == "phi")) {
      KnotenLesen(n == "p" ? &p : &phi,
                  [this](const TParse& x, void* d) { return VektorLesen(x, *static_cast<gfx::Vector3*>(d)); });
    } else {
      return TRovuXMLObjekt::Lesen(item, daten);
    }
    return true;
  }
  if (n == "AnkerTyp") ByteLesen(item, AnkerTyp);
  else if (n == "AnkerKat") ByteLesen(item, AnkerKat);
  else if (n == "Beschreibung") Beschreibung = item.Wert;
  // Old files store the position on other axes: (x, y, z) = (Z, -X, Y).
  else if (alt && n == "X") p.y = -ReadSingle(item.Wert);
  else if (alt && n == "Y") p.z = ReadSingle(item.Wert);
  else if (alt && n == "Z") p.x = ReadSingle(item.Wert);
  else return TRovuXMLObjekt::Lesen(item, daten);
  return true;
}

bool TAnkerpunktKlasse::Schreiben(void*) {
  SchreibeInteger("AnkerTyp", AnkerTyp);
  SchreibeInteger("AnkerKat", AnkerKat);
  SchreibeString("Beschreibung", Beschreibung);
  KnotenSchreiben("p", nullptr, [this](void*) { return VektorSchreiben(p); });
  KnotenSchreiben("phi", nullptr, [this](void*) { return VektorSchreibenGenau(phi); });
  for (const std::string& d : Dateien) {
    const TDatei datei{d, true};
    KnotenSchreiben("Datei", nullptr, [this, &datei](void*) { return DateiSchreiben(datei); });
  }
  return true;
}

// Also copies the world and picture positions and the mark, which Schreiben does not store. State
// of the base class, such as Info, stays as it is. A new field has to be added here by hand.
void TAnkerpunktKlasse::Zuweisen(const TAnkerpunktKlasse& q) {
  AnkerKat = q.AnkerKat;
  p = q.p;
  phi = q.phi;
  WeltPosition = q.WeltPosition;
  WeltWinkel = q.WeltWinkel;
  Bildposition = q.Bildposition;
  AnkerTyp = q.AnkerTyp;
  Markiert = q.Markiert;
  Beschreibung = q.Beschreibung;
  Dateien = q.Dateien;
}

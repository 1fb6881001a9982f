/*
 * Moves a vehicle's base data between the file and the fields. Reading is driven item by item:
 * simple values are matched by name, tail lamp nodes are appended to the list of their end, and
 * whatever is not recognised goes on to the base class. Writing uses the same element names, so a
 * name changed on one side has to change on the other.
 */
#include "vehicle/RovuFahrzeugGrunddaten.h"

#include <string>

#include "foundation/RovuParsen.h"
#include "foundation/RovuWertLesen.h"

TFahrzeugGrunddaten::TFahrzeugGrunddaten() { Bildindex = 5; }

std::string TFahrzeugGrunddaten::BaumBeschriftung() { return "Grunddaten"; }

bool TFahrzeugGrunddaten::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  // Nodes and simple values are told apart before the name is compared. A simple value called
  // "SchlussVorne" therefore starts no lamp; it ends up with the base class.
  if (IstKnoten(item)) {
    if (n == "SchlussVorne") {
      SchlusslichtLesen(SchlussVorne, daten);
      return true;
    }
    if (n == "SchlussHinten") {
      SchlusslichtLesen(SchlussHinten, daten);
      return true;
    }
    return TFahrzeugBasisKomponente::Lesen(item, daten);
  }
  const std::string& w = item.Wert;
  if (n == "Spurweite") {
    // Stored as read as long as it fits the field; the users of the gauge
    // check it against the gauge table.
    ByteLesen(item, Spurweite);
  } else if (n == "Achsstandsumme") Achsstandsumme = ReadSingle(w);
  else if (n == "spMax") spMax = ReadSingle(w);
  else if (n == "Masse") Masse = ReadSingle(w);
  else if (n == "RotationsZuschlag") RotationsZuschlag = ReadSingle(w);
  else if (n == "Laenge") Laenge = ReadSingle(w);
  else if (n == "cwA") cwA = ReadSingle(w);
  else if (n == "Rollwiderstand") Rollwiderstand = ReadSingle(w);
  else if (n == "Neigewinkel") Neigewinkel = ReadSingle(w);
  else if (n == "HBLVorhanden") HBLVorhanden = ReadBoolean(w, HBLVorhanden);
  else if (n == "FesselAnfg") FesselAnfg = ReadSingle(w);
  else if (n == "FesselEnde") FesselEnde = ReadSingle(w);
  else if (n == "StromabnHoehe") StromabnHoehe = ReadSingle(w);
  else return TFahrzeugBasisKomponente::Lesen(item, daten);
  return true;
}

// Reads in two levels: the outer callback picks the vector by element name, the inner one fills
// its components. A missing "p" or "phi" leaves that vector at zero.
void TFahrzeugGrunddaten::SchlusslichtLesen(std::vector<TSchlusslicht>& liste, void* daten) {
  TSchlusslicht licht;
  KnotenLesen(daten, [this, &licht](const TParse& item, void* d) {
    if (!IstKnoten(item)) return false;
    platform::gfx::Vector3* v = item.Name == "p" ? &licht.p : item.Name == "phi" ? &licht.phi : nullptr;
    if (!v) return false;
    KnotenLesen(d, [this, v](const TParse& i, void*) { return VektorLesen(i, *v); });
    return true;
  });
  // Appended even when the element was empty, so the list has one entry per element, in file
  // order.
  liste.push_back(licht);
}

bool TFahrzeugGrunddaten::SchlusslichtSchreiben(const std::string& name, const std::vector<TSchlusslicht>& liste,
                                                void* daten) {
  for (const TSchlusslicht& licht : liste) {
    KnotenSchreiben(name, daten, [this, &licht](void* d) {
      KnotenSchreiben("p", d, [this, &licht](void*) { return VektorSchreiben(licht.p); });
      KnotenSchreiben("phi", d, [this, &licht](void*) { return VektorSchreibenGenau(licht.phi); });
      return true;
    });
  }
  return !liste.empty();
}

bool TFahrzeugGrunddaten::Schreiben(void* daten) {
  SchreibeSingle("Masse", Masse);
  SchreibeInteger("Spurweite", Spurweite);
  SchreibeSingle("Achsstandsumme", Achsstandsumme);
  SchreibeSingle("RotationsZuschlag", RotationsZuschlag);
  // cwA, spMax and StromabnHoehe start from defaults other than zero (1.0, 27.78 and 4.0). A zero
  // left out of the file would come back as that default, which is why these three use the other
  // writer.
  SchreibeSingleImmer("cwA", cwA);
  SchreibeSingle("Rollwiderstand", Rollwiderstand);
  SchreibeSingle("Laenge", Laenge);
  SchreibeSingleImmer("spMax", spMax);
  SchreibeSingle("Neigewinkel", Neigewinkel);
  SchreibeBoolean("HBLVorhanden", HBLVorhanden);
  SchreibeSingle("FesselAnfg", FesselAnfg);
  SchreibeSingle("FesselEnde", FesselEnde);
  SchreibeSingleImmer("StromabnHoehe", StromabnHoehe);
  TFahrzeugBasisKomponente::Schreiben(daten);
  // Both results are stored before they are combined: with `||` directly on the calls, a written
  // front lamp would keep the rear lamps from being written.
  const bool vorne = SchlusslichtSchreiben("SchlussVorne", SchlussVorne, daten);
  const bool hinten = SchlusslichtSchreiben("SchlussHinten", SchlussHinten, daten);
  // Reports only whether a lamp was written; the simple values above do not count.
  return vorne || hinten;
}

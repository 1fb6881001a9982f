/*
 * Loads and saves one vehicle variant and builds its label for the tree. Lesen takes one item per
 * call: it stores the plain values it knows, descends into the nodes for the two model files and
 * for each external file, and leaves other names to the base class. Schreiben puts out the same
 * names, so a field added to one belongs in the other too.
 */
#include "vehicle/RovuFahrzeugVariante.h"

#include "foundation/RovuParsen.h"

TFahrzeugVariante::TFahrzeugVariante() { Bildindex = 4; }

TFahrzeugVariante::~TFahrzeugVariante() { ExterneDateienFreigeben(); }

void TFahrzeugVariante::ExterneDateienFreigeben() { ExterneDateien.clear(); }

std::string TFahrzeugVariante::BaumBeschriftung() {
  return "Variante (" + BR + ", " + Beschreibung + ", " + Farbgebung + ")";
}

bool TFahrzeugVariante::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  if (IstKnoten(item)) {
    // Both file nodes share one reader: the pointer picks the member to fill, and null means the
    // name is neither of them.
    TDatei* datei = n == "DateiAussenansicht" ? &DateiAussenansicht
                    : n == "DateiFuehrerstand" ? &DateiFuehrerstand
                                               : nullptr;
    if (datei) {
      KnotenLesen(daten, [this, datei](const TParse& i, void*) { return DateiLesen(i, *datei); });
      return true;
    }
    if (n == "ExterneDatei") {
      // Entries are appended as they are read and written back in that order.
      auto e = std::make_unique<TExterneDatei>();
      e->LadenEingebettet(this, daten);
      ExterneDateien.push_back(std::move(e));
      return true;
    }
    return TFahrzeugBasisKomponente::Lesen(item, daten);
  }
  const std::string& w = item.Wert;
  if (n == "BR") BR = w;
  else if (n == "Beschreibung") Beschreibung = w;
  else if (n == "Farbgebung") Farbgebung = w;
  else if (n == "EinsatzAb") EinsatzAb = ReadDateTime(w);
  else if (n == "EinsatzBis") EinsatzBis = ReadDateTime(w);
  else if (n == "Tuersystem") Tuersystem = ReadInteger(w);
  else return TFahrzeugBasisKomponente::Lesen(item, daten);
  return true;
}

bool TFahrzeugVariante::Schreiben(void* daten) {
  SchreibeString("BR", BR);
  SchreibeString("Beschreibung", Beschreibung);
  SchreibeString("Farbgebung", Farbgebung);
  SchreibeDatumZeit("EinsatzAb", EinsatzAb);
  SchreibeDatumZeit("EinsatzBis", EinsatzBis);
  SchreibeInteger("Tuersystem", Tuersystem);
  // Child nodes follow last, because in XML an element's attributes belong to its start tag, ahead
  // of its children.
  TFahrzeugBasisKomponente::Schreiben(daten);
  KnotenSchreiben("DateiAussenansicht", daten, [this](void*) { return DateiSchreiben(DateiAussenansicht); });
  KnotenSchreiben("DateiFuehrerstand", daten, [this](void*) { return DateiSchreiben(DateiFuehrerstand); });
  for (const auto& e : ExterneDateien) e->SpeichernEingebettet("ExterneDatei", this, daten);
  return true;
}

/*
 * Reads and writes a component whose own content is one file reference in the child element
 * "Datei", leaving everything else to the base class.
 */
#include "vehicle/RovuExterneDatei.h"

#include "foundation/RovuVerzeichnisse.h"

TExterneDatei::TExterneDatei() { Bildindex = 0; }

std::string TExterneDatei::BaumBeschriftung() {
  return "Externe Datei: " + DateinameOhnePfad(Datei.Dateiname);
}

bool TExterneDatei::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item) && item.Name == "Datei") {
    KnotenLesen(daten, [this](const TParse& i, void*) { return DateiLesen(i, Datei); });
    return true;
  }
  return TFahrzeugBasisKomponente::Lesen(item, daten);
}

bool TExterneDatei::Schreiben(void* daten) {
  // The base class's result is not needed, as "Datei" follows in every case.
  TFahrzeugBasisKomponente::Schreiben(daten);
  KnotenSchreiben("Datei", daten, [this](void*) { return DateiSchreiben(Datei); });
  return true;
}

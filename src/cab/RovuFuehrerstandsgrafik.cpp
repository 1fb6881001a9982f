#include "cab/RovuFuehrerstandsgrafik.h"

#include "cab/RovuFstFunktionalitaetBasis.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuXML.h"

TFuehrerstandsgrafik::TFuehrerstandsgrafik() = default;
TFuehrerstandsgrafik::~TFuehrerstandsgrafik() = default;

bool TFuehrerstandsgrafik::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) {
    if (item.Name == "FtdHauptrichtung") {
      FtdHauptrichtung = ReadInteger(item.Wert);
    } else if (item.Name == "FtdLfdNr") {
      FtdLfdNr = ReadInteger(item.Wert);
    }
    return true;
  }
  // The picture's elements and textures are the drawing's business.
  KnotenLesen(daten, TXMLLeseHandler{});
  return true;
}

bool TFuehrerstandsgrafik::Schreiben(void*) {
  SchreibeInteger("FtdHauptrichtung", FtdHauptrichtung);
  SchreibeInteger("FtdLfdNr", FtdLfdNr);
  return false;
}

void TFuehrerstandsgrafik::Anordnen(uint8_t, int32_t, int32_t, int32_t, int32_t) {}

bool TFuehrerstandsgrafik::HelligkeitSetzen(float) { return true; }

void TFuehrerstandsgrafik::GroessenZeigen(const TPhysikGroessen&) {}

TInstrument* TFuehrerstandsgrafik::ElementAnPunkt(int32_t, int32_t) { return nullptr; }

void TFuehrerstandsgrafik::MelderAnbieten(TFstFunktionBasis& funktion) {
  for (const auto& e : Elemente) funktion.MelderBinden(e.get());
}

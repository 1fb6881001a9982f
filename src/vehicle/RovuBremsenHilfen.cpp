#include "vehicle/RovuBremsenHilfen.h"

#include <cmath>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuXMLObjekt.h"

void BremsvolumenLesen(const TRovuXMLObjekt& objekt, const TParse& item, float& volumen) {
  const float v = ReadSingle(item.Wert);
  if (v > 0 && std::isfinite(v)) volumen = v;
  else MeldungAusgeben(objekt.Dateiname(), item.Name + " " + item.Wert + " ist kein gültiges Volumen", 2);
}

float FuellZeitkonstante(float faktor, float Luftentnahme, float dt, float basis) {
  if (!(dt > 0)) return basis;
  const float T = faktor * Luftentnahme / dt + basis;
  return std::isfinite(T) ? T : basis;
}

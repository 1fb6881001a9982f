/*
 * Keeps unusable numbers out of the brake calculations, both when volumes are read and when refill
 * rates are formed.
 */
#include "vehicle/RovuBremsenHilfen.h"

#include <cmath>

#include "foundation/RovuParsen.h"
#include "foundation/RovuXML.h"

void BremsvolumenLesen(const TParse& item, float& volumen) {
  float v = volumen;
  if (!SingleGelesen(item.Wert, v)) return;
  if (v > 0) volumen = v;
  else XMLWertAblehnen(item.Name + " " + item.Wert + " ist kein gültiges Volumen; es bleibt " + TRovuXML::SingleText(volumen));
}

float FuellZeitkonstante(float faktor, float Luftentnahme, float dt, float basis) {
  // The negated test also sends a NaN step to the base value.
  if (!(dt > 0)) return basis;
  const float T = faktor * Luftentnahme / dt + basis;
  return std::isfinite(T) ? T : basis;
}

#pragma once
// Small shared pieces of the brake kinds.
#include "foundation/RovuAllgKonstanten.h"

// Reads a volume attribute (litres). Air quantities are divided by volumes,
// so a value that is not a positive number is refused (XMLWertAblehnen) and
// `volumen` keeps what it held.
void BremsvolumenLesen(const TParse& item, float& volumen);

// Rate of a reservoir that refills from the brake pipe: the more air the
// train drew from the pipe in the last step (bar x litre), the slower.
// `dt` 0 (no run) leaves the base time constant.
float FuellZeitkonstante(float faktor, float Luftentnahme, float dt, float basis);

#include "vehicle/RovuFahrzeugSoundDienste.h"

#include <utility>

namespace {
// Main thread only, like every vehicle calculation.
TFahrzeugSoundDienste g_dienste;
}  // namespace

void FahrzeugSoundDiensteSetzen(TFahrzeugSoundDienste dienste) { g_dienste = std::move(dienste); }

const TFahrzeugSoundDienste& FahrzeugSoundDienste() { return g_dienste; }

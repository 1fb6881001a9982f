#include "vehicle/RovuFahrzeugUmgebung.h"

#include "engine3d/SzenenZugriff.h"
#include "foundation/SimEinstellungen.h"

bool TFahrzeugUmgebung::SimulationLaeuft() { return SzenenZentraleVorhanden(); }

float TFahrzeugUmgebung::Framezeit() {
  return static_cast<float>(SzenenFramezeit());
}

float TFahrzeugUmgebung::HaftreibungSchiene() {
  return SimEinstellungen ? SimEinstellungen->mueHaftreibungSchiene : 0.4f;
}

bool TFahrzeugUmgebung::SchwierigkeitsgradAktiv(int bit) {
  return SimEinstellungen && SimEinstellungen->SchwierigkeitsgradAktiv(bit);
}

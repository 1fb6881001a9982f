#include "vehicle/RovuFahrzeugUmgebung.h"

#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/SimEinstellungen.h"

bool TFahrzeugUmgebung::SimulationLaeuft() { return ZentralObjekt != nullptr; }

float TFahrzeugUmgebung::Framezeit() {
  if (!ZentralObjekt || !ZentralObjekt->Timer) return 0.0f;
  return static_cast<float>(ZentralObjekt->Timer->Framezeit());
}

float TFahrzeugUmgebung::HaftreibungSchiene() {
  return SimEinstellungen ? SimEinstellungen->mueHaftreibungSchiene : 0.4f;
}

bool TFahrzeugUmgebung::SchwierigkeitsgradAktiv(int bit) {
  return SimEinstellungen && SimEinstellungen->SchwierigkeitsgradAktiv(bit);
}

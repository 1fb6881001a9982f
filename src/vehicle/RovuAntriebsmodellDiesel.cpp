/*
 * Adds an owned diesel engine to the drive base: reset, reading and writing each handle the engine
 * beside the base's data, and the speed, torque and load queries answer from it. The mechanical
 * drive steps the engine first and then leaves the force to the base.
 */
#include "vehicle/RovuAntriebsmodellDiesel.h"

TAntriebsmodellDiesel::TAntriebsmodellDiesel() : Motor(std::make_unique<TDieselmotor>()) {
  Bildindex = 7;
  TAntriebsmodellDiesel::StandardwerteSetzen();
}

TAntriebsmodellDiesel::~TAntriebsmodellDiesel() = default;

void TAntriebsmodellDiesel::StandardwerteSetzen() {
  TAntriebsmodellBasis::StandardwerteSetzen();
  Motor->StandardwerteSetzen();
}

bool TAntriebsmodellDiesel::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item) && item.Name == "Dieselmotor") {
    Motor->LadenEingebettet(this, daten);
    return true;
  }
  return TAntriebsmodellBasis::Lesen(item, daten);
}

bool TAntriebsmodellDiesel::Schreiben(void* daten) {
  TAntriebsmodellBasis::Schreiben(daten);
  Motor->SpeichernEingebettet("Dieselmotor", this, daten);
  return true;
}

void TAntriebsmodellDiesel::MotorSchalten(bool starten) { Motor->MotorSchalten(starten); }
float TAntriebsmodellDiesel::Motordrehzahl() { return Motor->Drehzahl; }
float TAntriebsmodellDiesel::Motordrehmoment() { return Motor->Drehmoment; }
float TAntriebsmodellDiesel::MotorlastNormiert() { return Motor->LastNormiert(); }

float TAntriebsmodellDieselMechanisch::Berechnen(uint8_t modus, TAntriebsschrittDaten daten) {
  // The engine is handed the controller before the base advances it in this step. The constant 1.0
  // stands where the hydraulic drive passes its active element's fill.
  Motor->Berechnen(modus, daten, *Nachlaufsteuerung, 1.0f);
  return TAntriebsmodellBasis::Berechnen(modus, daten);
}

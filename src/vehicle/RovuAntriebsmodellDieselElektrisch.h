#pragma once
// The diesel-electric three-phase drive: force-controlled (the notching
// controller follows the set force every step), with a running diesel engine,
// a three-phase motor and a fixed auxiliary consumption.
#include <memory>

#include "vehicle/RovuAntriebsmodellDiesel.h"
#include "vehicle/RovuElektromotor.h"

class TAntriebsmodellDieselElektrischDrehstrom : public TAntriebsmodellDiesel {
 public:
  TAntriebsmodellDieselElektrischDrehstrom();
  ~TAntriebsmodellDieselElektrischDrehstrom() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  std::string BaumBeschriftung() override { return "Diesel-Elektrischer Drehstromantrieb"; }
  // Diesel reset, then the motor's.
  void StandardwerteSetzen() override;
  // The drive base's energy plus the auxiliary consumption.
  float Energie(uint8_t modus) override;
  float Wirkungsgrad() override { return 1.0f; }
  // Controller target from the set force, the motor's step, the engine's
  // step, then the drive base's step.
  float Berechnen(uint8_t modus, TAntriebsschrittDaten daten) override;

  std::unique_ptr<TDrehstrommotor> Drehstrommotor;
};

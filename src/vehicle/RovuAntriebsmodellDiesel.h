#pragma once
// The diesel drive models' common base, which adds the diesel engine to the
// drive base and reports the engine's speed, torque and load, and the
// diesel-mechanical drive, whose force comes from the map exactly as in the
// drive base while the engine follows the controller for its start and stop
// and its displayed values.
#include <memory>

#include "vehicle/RovuAntriebsmodellBasis.h"
#include "vehicle/RovuDieselmotor.h"

class TAntriebsmodellDiesel : public TAntriebsmodellBasis {
 public:
  TAntriebsmodellDiesel();
  ~TAntriebsmodellDiesel() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // Drive base reset, then the engine's: idling and running.
  void StandardwerteSetzen() override;
  void MotorSchalten(bool starten) override;
  float Motordrehzahl() override;
  float Motordrehmoment() override;
  float MotorlastNormiert() override;

  std::unique_ptr<TDieselmotor> Motor;
};

class TAntriebsmodellDieselMechanisch : public TAntriebsmodellDiesel {
 public:
  std::string BaumBeschriftung() override { return "Diesel-Mechanischer Antrieb"; }
  // The engine follows the controller (so a start or stop completes and its
  // speed shows the notch); the force is the drive base's.
  float Berechnen(uint8_t modus, TAntriebsschrittDaten daten) override;
};

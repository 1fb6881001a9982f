#pragma once
// The base of the air brakes: a brake cylinder whose pressure, times the
// brake-force ratio and the speed characteristic, gives the brake force, and
// which vents to the atmosphere at the rate of the brake position.
#include "vehicle/RovuBremseBasis.h"

class TBremseLuftBasis : public TBremseBasis {
 public:
  TBremseLuftBasis();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void StandardwerteSetzen() override;
  // Takes any pressure but exactly -1 (no demand).
  void ZylinderdruckSetzen(float druck) override;
  void BremseBerechnen(float& LuftHll, float& LuftHBL, float DruckHll, float DruckHBL, float ZugDruckHll,
                       float ZugDruckHBL, float Luftentnahme, float DruckaenderungHll,
                       float Geschwindigkeit) override;
  // The force at a fixed 3.5 bar.
  float MaxBremskraft() override;
  // The control valve's decision from the brake-pipe pressure; here only
  // the hysteresis of the step.
  virtual void SteuerventilAuswerten(float DruckHll);

  float MaxZylinderdruck = 3.5f;       // bar, assumed by the brake-force-ratio proposal
  float VolumenZylinder = 6.0f;        // l
  float FBremsuebersetzung = 7000.0f;  // N per bar of cylinder pressure
  // Replenished directly from the main-reservoir pipe; stored and shown only.
  bool HBLAnschluss = false;
  float Hysterese = 0.01f;             // bar, of the indirect brakes' valve states
  float Zylinderdruck = 0;             // bar
  float HystereseAktuell = 0.01f;      // bar, in force this step
  float LuftstromZbv = 0;              // -1..1, air flow of the independent brake valve
  bool Entlueften = false;             // the cylinder vents this step
};

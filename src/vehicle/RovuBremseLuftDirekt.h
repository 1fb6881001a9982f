#pragma once
// The locomotive's direct (independent) air brake: the driver's independent
// brake valve fills its cylinder from the main-reservoir pipe, and it can act
// as a holding brake that applies by itself while the vehicle stands and no
// traction is demanded.
#include "vehicle/RovuBremseLuftBasis.h"
#include "vehicle/RovuKomponentenRollen.h"

class TBremseLuftDirekt : public TBremseLuftBasis, public TBremseLuftDirektRolle {
 public:
  TBremseLuftDirekt();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void StandardwerteSetzen() override;
  std::string BaumBeschriftung() override;
  // A supplementary-brake pressure never reaches the direct brake.
  void ZylinderdruckSetzen(float druck) override;
  void BremseBerechnen(float& LuftHll, float& LuftHBL, float DruckHll, float DruckHBL, float ZugDruckHll,
                       float ZugDruckHBL, float Luftentnahme, float DruckaenderungHll,
                       float Geschwindigkeit) override;
  // Independent brake valve and holding brake from the cab control record.
  void BediendatenSetzen(const TBediendaten& daten, float DruckHBL) override;

  float SollDruck = 0;          // bar, the cylinder moves towards it
  bool Haltebremse = false;     // works as a holding brake
  bool HaltebremseAFB = false;  // holding brake only while the automatic speed control is active
  float HaltebremseDruck = 0;   // bar, own pressure of the holding brake; 0 none
};

#pragma once
// The magnetic track brake: acts only in the positions with magnetic brake,
// by itself in an emergency-level application above its switch-on speed or
// on the driver's command; its force comes from its brake weight and speed
// characteristic and is summed apart from the air brakes.
#include "vehicle/RovuBremseBasis.h"
#include "vehicle/RovuKomponentenRollen.h"

class TBremseMg : public TBremseBasis, public TBremseMgRolle {
 public:
  TBremseMg();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void StandardwerteSetzen() override;
  std::string BaumBeschriftung() override;
  void BremsstellungenAuflisten(TTextListe& liste) override;
  void BediendatenSetzen(const TBediendaten& daten, float DruckHll) override;
  void BremseBerechnen(float& LuftHll, float& LuftHBL, float DruckHll, float DruckHBL, float ZugDruckHll,
                       float ZugDruckHBL, float Luftentnahme, float DruckaenderungHll,
                       float Geschwindigkeit) override;

  bool Aktiv = false;
  float BremsGewicht = 36000.0f;  // kg
  float spUmschalt = 13.8889f;    // m/s, acts by itself above it (50 km/h)
};

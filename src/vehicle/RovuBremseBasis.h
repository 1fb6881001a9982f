#pragma once
// The base of every brake of a vehicle, and of the compressor with the
// driver's brake valve: the brake position, the speed characteristic of the
// brake force, and the operations through which the vehicle's coordinator
// imposes pressures, steps each brake and sums the air each one draws from
// the brake pipe ("Hll") and the main-reservoir pipe ("HBL").
//
// Units inside every brake: bar (gauge), litres, air quantities in
// bar x litre, m/s, N, brake weights in kg, seconds.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/RovuAufzaehlungen.h"
#include "foundation/RovuKennfeld2D.h"
#include "vehicle/RovuFahrzeugBasisKomponente.h"

struct TBremsstellung {
  int32_t Wert;
  std::string_view Name;
};

// The brake positions; a brake's position byte indexes this table.
inline constexpr std::array<TBremsstellung, 5> TBremsstellungDef{{
    {0, "G"},     // goods train: slow application and release
    {1, "P"},     // passenger train
    {2, "P+Mg"},  // P with magnetic track brake
    {3, "R"},     // high speed
    {4, "R+Mg"},  // R with magnetic track brake
}};
inline constexpr uint8_t BremsstellungG = 0;
inline constexpr uint8_t BremsstellungP = 1;

// Time constants of the pipes and of cylinder venting, s.
inline constexpr float ZeitkonstanteHll = 0.2f;   // a vehicle's brake pipe follows the train's
inline constexpr float ZeitkonstanteHBL = 0.01f;  // the same for the main-reservoir pipe
inline constexpr float ZeitkonstanteEntlueftenPR = 2.7f;
inline constexpr float ZeitkonstanteEntlueftenG = 18.0f;

class TBremseBasis : public TFahrzeugBasisKomponente {
 public:
  TBremseBasis();
  ~TBremseBasis() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void StandardwerteSetzen() override;

  // What the brake holds on the brake-pipe and main-reservoir sides this
  // step, and the volumes it connects to them.
  virtual float LuftmengeHll();
  virtual float LuftmengeHBL();
  virtual float VolumenHll();
  virtual float VolumenHBL();
  virtual void BremsstellungSetzen(uint8_t stellung);
  // Brake weight in the current position, kg.
  virtual float Bremsgewicht();
  // Imposes a cylinder pressure (supplementary brake); ignored here.
  virtual void ZylinderdruckSetzen(float druck);
  // The per-step calculation. The brake adds the air it draws from the
  // brake pipe and the main-reservoir pipe to `LuftHll` and `LuftHBL`.
  // `Luftentnahme` is what all brakes of the train drew from the brake pipe
  // in the previous step.
  virtual void BremseBerechnen(float& LuftHll, float& LuftHBL, float DruckHll, float DruckHBL, float ZugDruckHll,
                               float ZugDruckHBL, float Luftentnahme, float DruckaenderungHll,
                               float Geschwindigkeit) = 0;
  // Adds the names of the positions one can choose.
  virtual void BremsstellungenAuflisten(TTextListe& liste);
  virtual float MaxBremskraft();

  // The pressure two volumes at gauge pressures p1 and p2 reach when
  // connected; never below 0. Without any volume p1 stays.
  static float Ausgleichsdruck(float V1, float V2, float p1, float p2);

  // Force factor over speed (x in m/s, shown in km/h); 1.0 without points.
  std::unique_ptr<TKennfeld2D> Bremsenkennung;
  uint8_t Bremsstellung = BremsstellungP;
  float Geschwindigkeit = 0;  // m/s, of the last step
  float Bremskraft = 0;       // N, of the last step
};

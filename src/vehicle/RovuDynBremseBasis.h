#pragma once
// The base of the dynamic brakes: a drive model whose force brakes, with the
// supplementary air brake. By brake position and by whether the brake pipe
// stands above or below 3 bar, one of its pressure curves over speed gives a
// cylinder pressure the coordinator imposes on the vehicle's air brakes, and
// a factor scales the dynamic force down meanwhile.
#include <array>
#include <memory>
#include <vector>

#include "vehicle/RovuAntriebsmodellBasis.h"
#include "vehicle/RovuKomponentenRollen.h"

class TDynBremseBasis : public TAntriebsmodellBasis, public TDynBremseRolle {
 public:
  // The six cases of the supplementary brake, in file order: position R, P,
  // G with the pipe at or above 3 bar ("BB"), then below it ("SB").
  enum TFall { RBB, PBB, GBB, RSB, PSB, GSB, AnzahlFaelle };

  TDynBremseBasis();
  ~TDynBremseBasis() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void StandardwerteSetzen() override;
  void DynBremsstellungSetzen(uint8_t stellung) override;
  void BremsstellungSetzen(uint8_t stellung);
  float Ergaenzungsbremsdruck() override;
  float Berechnen(uint8_t modus, TAntriebsschrittDaten daten) override;

  // The case for a position and pipe pressure; AnzahlFaelle for none.
  static TFall Fall(uint8_t stellung, float DruckHll);

  bool ErgBremse = false;
  // Cylinder pressure in bar over speed in m/s.
  std::vector<std::unique_ptr<TKennfeld2D>> Kennfelder;
  std::array<int32_t, AnzahlFaelle> ErgBremseIndex{};
  std::array<float, AnzahlFaelle> ErgBremseFaktor{};
  uint8_t Bremsstellung = 1;
  float Ergaenzungsdruck = -1.0f;  // bar; -1 none
};

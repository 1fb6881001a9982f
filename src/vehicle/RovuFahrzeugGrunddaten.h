#pragma once
// The base data of a vehicle (element "FahrzeugGrunddaten"): mass, gauge,
// length, top speed, running resistance, tilt, pantograph height, bogie
// pivots and the tail lamps at both ends.
#include <cstdint>
#include <vector>

#include "platform/gfx/Types.h"
#include "vehicle/RovuFahrzeugBasisKomponente.h"

// One tail lamp, placed relative to the vehicle's model.
struct TSchlusslicht {
  platform::gfx::Vector3 p{};    // m
  platform::gfx::Vector3 phi{};  // rad
};

class TFahrzeugGrunddaten : public TFahrzeugBasisKomponente {
 public:
  TFahrzeugGrunddaten();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  std::string BaumBeschriftung() override;

  // Appends one tail lamp read from the current element to `liste`.
  void SchlusslichtLesen(std::vector<TSchlusslicht>& liste, void* daten);
  // One element `name` per lamp; true when one was written.
  bool SchlusslichtSchreiben(const std::string& name, const std::vector<TSchlusslicht>& liste, void* daten);

  // Index into the gauge table (0 = 1435 mm, 1 = 1000 mm, 2 = 900 mm), as read.
  uint8_t Spurweite = 0;
  float Achsstandsumme = 0;          // m
  float spMax = 27.777779f;          // m/s
  float Masse = 0;                   // kg
  float RotationsZuschlag = 0;       // kg
  float Laenge = 0;                  // m
  float cwA = 1.0f;                  // m²
  float Rollwiderstand = 0;          // N
  float Neigewinkel = 0;             // rad, 0 = no tilting body
  bool HBLVorhanden = false;         // the vehicle has a main-reservoir pipe
  float FesselAnfg = 0;              // first bogie pivot from the vehicle's beginning, m
  float FesselEnde = 0;              // second bogie pivot from the vehicle's end, m
  float StromabnHoehe = 4.0f;        // pantograph height at rest above the rail, m
  std::vector<TSchlusslicht> SchlussVorne;
  std::vector<TSchlusslicht> SchlussHinten;
};

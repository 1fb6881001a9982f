#pragma once
// The diesel-hydraulic drive: a diesel engine drives an ordered list of
// hydrodynamic converters and couplings, one engaged at a time; the drive
// shifts between them by their shift maps and takes its force from the
// engaged element's turbine torque.
#include <cstdint>
#include <memory>
#include <vector>

#include "vehicle/RovuAntriebsmodellDiesel.h"
#include "vehicle/RovuFoettinger.h"
#include "vehicle/RovuKomponentenRollen.h"

// The rated values of the drive's preset.
struct TVorauswahlDieselhydr {
  float Motorleistung = 0;   // kW
  int32_t nMin = 500;        // 1/min
  float vMax = 100;          // km/h
  int32_t nMax = 1500;       // 1/min
  int32_t Wandler = 0;
  int32_t Kupplungen = 0;    // only with a fill-controlled engine
  bool FuellungsGeregelt = false;
  // Only refill the tractive-effort map from the present data.
  bool NurKennfeld = false;
};

class TAntriebsmodellDieselHydraulisch : public TAntriebsmodellDiesel, public TGetriebeMelderRolle {
 public:
  TAntriebsmodellDieselHydraulisch();
  ~TAntriebsmodellDieselHydraulisch() override;

  bool Lesen(const TParse& item, void* daten) override;
  // Couplings are written only with a fill-controlled engine; each skipped
  // one is reported.
  bool Schreiben(void* daten) override;
  std::string BaumBeschriftung() override { return "Dieselhydraulischer Antrieb"; }
  // Diesel reset and the first element engaged.
  void StandardwerteSetzen() override;
  // The map's range from the last preset (0 to its top speed, 20 points).
  bool KennfeldVorauswahl(float& xVon, float& xBis, int32_t& punkte, int32_t& stufen) override;
  // The force at speed v with full load, the shift maps choosing the element.
  float KennfeldFunktion(float v) override;
  // The engaged element's turbine torque as force; 0 without elements.
  float ZugkraftBerechnen() override;
  float LeistungKennlinie(float v, float anteil) override;
  float WirkungsgradKennlinie(float v, float anteil) override;
  float Berechnen(uint8_t modus, TAntriebsschrittDaten daten) override;
  // Every element's target fill; 0 while the controller is locked.
  void WandlerfuellungSetzen(float fuellung) override;
  // The starting fill: the first element engaged and filling.
  bool GetriebeMelder() override { return Anfahrfuellung; }

  // Applies a preset: engine data, a new element list and the map filled
  // over 0 to the top speed (or only the map, from the present data).
  void VorauswahlAnwenden(const TVorauswahlDieselhydr& werte);

  bool Anfahrfuellung = false;
  std::vector<std::unique_ptr<TFoettinger>> Elementliste;
  int32_t Gang = 0;
  TVorauswahlDieselhydr Vorauswahl;
  bool VorauswahlGewaehlt = false;

 private:
  // Runs the step count + 1 times at speed v and load L without a run, so the
  // shift maps settle on their element; returns the force.
  float Einschwingen(float v, float last);
  void DebugZeilen(const TFoettinger& e);
};

#pragma once
// The simplest complete drive: force from the drive base's map, a notching
// controller that follows the set force, and an efficiency that is the
// product of a load-dependent and a speed-dependent map.
#include <cstdint>
#include <memory>

#include "vehicle/RovuAntriebsmodellBasis.h"

// The rated values of the simple drive's preset.
struct TVorauswahlEinfach {
  float Leistung = 0;   // kW
  float MaxKraft = 0;   // kN
  float vMax = 0;       // m/s
};

class TAntriebsmodellEinfach : public TAntriebsmodellBasis {
 public:
  TAntriebsmodellEinfach();
  ~TAntriebsmodellEinfach() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  std::string BaumBeschriftung() override { return "Einfaches Antriebsmodell"; }
  void StandardwerteSetzen() override;
  // The preset dialog's range (0 to its top speed, 10 points, 1 step) and
  // the map it proposes: the maximum force, capped by the power's hyperbola.
  // Without a dialog answer (Vorauswahl unset) there is no preset.
  bool KennfeldVorauswahl(float& xVon, float& xBis, int32_t& punkte, int32_t& stufen) override;
  float KennfeldFunktion(float v) override;

  // Speed-dependent efficiency, times the load-dependent one while a load is known.
  float Wirkungsgrad() override;
  // The drive base's energy plus the auxiliary consumption.
  float Energie(uint8_t modus) override;
  float WirkungsgradKennlinie(float v, float anteil) override;
  // The controller follows the set force every step.
  float Berechnen(uint8_t modus, TAntriebsschrittDaten daten) override;

  // Fills both efficiency maps with their presets (constant 1.0).
  void WirkungsgradVorschlagen();
  // "Übernehmen" of the page "Einfacher Antrieb": both efficiency maps into
  // the drive, which then counts as changed and sums up its power again.
  void EditorUebernehmen();

  // The page "Einfacher Antrieb" while the editor shows it.
  TEditorSeite* Editorseite = nullptr;

  std::unique_ptr<TKennfeld2D> eta_lastabh;    // over normalised load 0..1
  std::unique_ptr<TKennfeld2D> eta_geschwabh;  // over speed, m/s
  float Hoechstgeschwindigkeit = 0;            // m/s, for the presets
  float LastNormiert = 0;  // the vehicle's mean drive load of the last step
  // What the preset dialog answered; the editor sets it before a preset.
  TVorauswahlEinfach Vorauswahl;
  bool VorauswahlGewaehlt = false;
};

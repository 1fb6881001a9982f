#pragma once
// The relay-type generations of the intermittent train protection: one set
// of timers and limits per function instead of processes. A 1000 Hz magnet
// must be acknowledged with "Wachsam" within 4 s, and the train must be below
// the type's end speed when the 1000 Hz time has run out; a 500 Hz magnet
// brakes a train above the type's 500 Hz speed; a 2000 Hz magnet brakes
// unless "Befehl" is held. The kinds differ in their speed tables, their
// train-type lamps, which train types they accept and when the driver may
// release a forced braking with "Frei".
#include <cstdint>
#include <string>

#include "cab/protection/RovuPZB_IndusiBasis.h"

// The supervised values of one train type: km/h as the tables give them.
struct TIndusiWerte {
  float v500Hz = 0;      // km/h
  float v1000HzEnde = 0; // km/h
  int32_t Dauer1000Hz = 0;  // s
};

class TIndusiAnalog : public TIndusiDBBasis {
 public:
  TIndusiAnalog();

  // The train type from the text, else from the brake percentage; its speeds
  // and time; the look-ahead learns the 500 Hz speed.
  void ZugdatenSetzen(const std::string& zugart, const TZugsicherungsparameter& daten, TFahrtenschreiber* schreiber,
                      TStreckenvorschau* vorschau, float spAnfang, bool spieler) override;
  // The type changes, its lamps with it; the speeds stay those of the train data.
  void ZugartSetzen(uint8_t zugart) override;
  // The 500, 1000 and 2000 Hz magnets.
  void EreignisVerarbeiten(const TEreignis& ereignis) override;
  void Ueberwachen(TFstSchritt& schritt) override;

  // The kind's values for a train type; false for a type it has no row for.
  virtual bool Werte(uint8_t zugart, TIndusiWerte& werte) const;

  bool Autopilot = true;          // the autopilot flag of the last step
  bool LM1000HzGehalten = false;  // the 1000 Hz lamp stays on
  float Quittierzeit = 0;         // s left to acknowledge; 0 none running
  float Zeit1000Hz = 0;           // s left of the 1000 Hz speed check; 0 none running
  float v500Hz = 0;               // m/s
  float v1000HzEnde = 0;          // m/s
  int32_t Dauer1000Hz = 0;        // s

 protected:
  // The train type's row, or nothing when there is none.
  void WerteUebernehmen(uint8_t zugart);
};

#pragma once
// The hydrodynamic elements of the diesel-hydraulic drive: torque converters
// and fluid couplings. One element is engaged at a time; it fills and empties
// over its fill time, turns pump speed and torque into turbine torque with
// its own characteristic, and asks from two speed-dependent shift maps to
// shift to the next or previous element. Speeds are fractions of the engine's
// maximum speed, torques fractions of its maximum torque.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/RovuKennfeld2D.h"
#include "foundation/RovuXMLObjekt.h"

class TFoettinger : public TRovuXMLObjekt {
 public:
  // Full (fill 1.0) when made without a running simulation, as the editor's
  // diagrams need; empty in a run.
  explicit TFoettinger(float ueberhoehung);
  ~TFoettinger() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  // The shift maps' preset around the reference speed: rising from 0 at 0.4
  // to 1 at 0.9 times it.
  virtual bool KennfeldVorauswahl(float& xVon, float& xBis, int32_t& punkte, int32_t& stufen);
  virtual float KennfeldFunktion(float x);
  // The element's list text.
  virtual std::string Bezeichnung() = 0;
  // One step with the pump speed (speed / nMax) or the pump torque (torque /
  // MMax) given. `b` is the controller's whole-notch fraction. Returns -1 to
  // shift to the previous element, 1 to the next, 0 to stay.
  virtual int8_t DrehzahlVorgeben(bool runter, bool rauf, float v, float unbenutzt, float b, float p,
                                  int32_t nMax) = 0;
  virtual int8_t MomentVorgeben(bool runter, bool rauf, float v, float unbenutzt, float b, float p,
                                int32_t nMax) = 0;
  // The drive's preset: shift maps around the up- and down-shift references
  // (m/s; a value not above 0 leaves that map) and the ratio for the design
  // speed `m` (m/s).
  virtual void Vorauswahl(float d, float u, float m, int32_t nMax, float leistung);

  // Turbine torque x ratio x 2 pi / 60: times MMax the drive's force in N.
  float Zugkraftfaktor() const;
  float Wirkungsgrad() const { return FWirkungsgrad; }

  float Referenzgeschwindigkeit = 0;  // m/s, for the shift-map presets
  std::unique_ptr<TKennfeld2D> SchaltenRauf;    // x: speed m/s, y: controller fraction threshold
  std::unique_ptr<TKennfeld2D> SchaltenRunter;
  float Uebersetzung = 30.0f;  // (1/min) per (m/s)
  float Ueberhoehung;          // stall torque ratio
  float Fuelldauer = 2.0f;     // s from empty to full
  float Sollfuellung = 0;
  float Fuellung = 0;
  float FWirkungsgrad = 0;
  float Pumpendrehzahl = 0;
  float Turbinendrehzahl = 0;
  float Pumpenmoment = 0;
  float Turbinenmoment = 0;

 protected:
  // Fill, turbine speed, shift request and the efficiency (with the
  // previous step's torques and pump speed).
  int8_t Schritt(bool runter, bool rauf, float v, float b, int32_t nMax);
  // A pump standing still transmits nothing and has no speed ratio: torques
  // and efficiency 0. True when it stands.
  bool Stillstand();
};

class TFoettingerWandler : public TFoettinger {
 public:
  TFoettingerWandler();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  std::string Bezeichnung() override;
  int8_t DrehzahlVorgeben(bool runter, bool rauf, float v, float unbenutzt, float b, float p,
                          int32_t nMax) override;
  int8_t MomentVorgeben(bool runter, bool rauf, float v, float unbenutzt, float b, float p,
                        int32_t nMax) override;
  void Vorauswahl(float d, float u, float m, int32_t nMax, float leistung) override;

  // Turbine torque at pump speed nE, turbine speed nT and fill f.
  float Turbinenmomentkennlinie(float nE, float nT, float f) const;

  float etaMax = 0.95f;
  float K = 4.0f;  // converter constant, not in the file
};

class TFoettingerKupplung : public TFoettinger {
 public:
  TFoettingerKupplung();

  std::string Bezeichnung() override;
  int8_t DrehzahlVorgeben(bool runter, bool rauf, float v, float unbenutzt, float b, float p,
                          int32_t nMax) override;
  int8_t MomentVorgeben(bool runter, bool rauf, float v, float unbenutzt, float b, float p,
                        int32_t nMax) override;
  void Vorauswahl(float d, float u, float m, int32_t nMax, float leistung) override;

  // The pump speed that transmits torque x at the present turbine speed.
  float Pumpendrehzahlkennlinie(float x) const;
};

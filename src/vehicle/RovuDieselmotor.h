#pragma once
// The diesel engine of the diesel drive models. It starts and stops in timed
// phases, runs between its idle and maximum speed with a speed ramp, and has
// a maximum torque and an efficiency over load. Speed-controlled, the
// notching controller sets its speed and the transmission takes torque;
// fill-controlled, the controller sets its torque and the transmission sets
// its speed.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/RovuKennfeld2D.h"
#include "vehicle/RovuAntriebskomponente.h"

struct TAntriebsschrittDaten;
class TNachlaufSteuerung;

class TDieselmotor : public TAntriebskomponente {
 public:
  // The engine's states.
  enum : uint8_t { Gestoppt = 0, Stoppend = 1, Startend = 2, Laufend = 3 };

  TDieselmotor();
  ~TDieselmotor() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // The gear step list is emptied before reading and gets the single value
  // 1.0 when the element names none.
  uint32_t LadenEingebettet(TRovuXMLObjekt* eltern, void* daten) override;
  // Running at idle speed without torque.
  void StandardwerteSetzen() override;
  // The preset of the efficiency map: load 0 to 1, 5 points, 1 step.
  bool KennfeldVorauswahl(float& xVon, float& xBis, int32_t& punkte, int32_t& stufen) override;
  // 0.3 at no load rising to 0.4 at 80 % load.
  float KennfeldFunktion(float x) override;
  // Fills the efficiency map from its preset.
  void KennfeldVorschlagen();
  // "Übernehmen" of the engine's page: its values into the engine, which
  // then counts as changed.
  void EditorUebernehmen() { SeiteUebernehmen(Editorseite, *this); }

  // The per-step calculation. `faktor` scales the fill-controlled torque (the
  // engaged converter's fill); the mode byte is not read.
  void Berechnen(uint8_t modus, const TAntriebsschrittDaten& daten, TNachlaufSteuerung& steuerung, float faktor);
  // Sets speed or torque from the record's drive load at once (diagrams).
  void ZustandSetzen(const TAntriebsschrittDaten& daten);
  // Target speed, limited to nMin..nMax.
  void SolldrehzahlSetzen(float n);
  // Torque / MMax; 0 for an engine without torque.
  float LastNormiert() const;
  // Starts a stopped engine or stops a running one; else nothing.
  void MotorSchalten(bool starten);
  float Wirkungsgrad() const { return FWirkungsgrad; }
  // Maximum power, W.
  double MaxLeistung() const;

  double Timer = 0;        // s left of the start or stop phase
  int32_t nMin = 500;      // idle speed, 1/min
  int32_t nMax = 1500;     // 1/min
  int32_t MMax = 5000;     // Nm
  float nTraegheit = 100;  // 1/min per s while running
  std::unique_ptr<TKennfeld2D> eta;  // efficiency over normalised load
  std::vector<float> GetrStufen{1.0f};  // kept with the engine; no calculation reads them
  bool FuellungsGeregelt = false;
  float Startzeit = 2.0f;  // s
  float Stopzeit = 1.0f;   // s
  float Drehzahl = 0;      // 1/min
  float Solldrehzahl = 0;  // 1/min
  float Sollmoment = 0;    // Nm
  float Drehmoment = 0;    // Nm
  uint8_t Zustand = Laufend;
  float FWirkungsgrad = 1.0f;

 private:
  float EtaBei(float last) const;
};

#pragma once
// The traction motors of the electric drive models: the three-phase
// asynchronous motor and the single-phase series-wound motor. A motor has no
// force of its own: the owning model hands it the vehicle's summed force and
// the speed, and it answers voltage, current, frequency, iron losses and
// power factor, from which the model derives the line current.
#include <cstdint>
#include <string>

#include "vehicle/RovuAntriebskomponente.h"

struct TAntriebsschrittDaten;

class TElektromotor : public TAntriebskomponente {
 public:
  TElektromotor();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // Clears current, voltage, frequency and losses; power factor 1.0.
  void StandardwerteSetzen() override;

  // The motor's caption (its editor tab).
  virtual std::string Bezeichnung() = 0;
  // The step, after the owning model has set Spannung.
  virtual void Berechnen(uint8_t modus, const TAntriebsschrittDaten& daten);
  // The force at full voltage at speed v, N.
  virtual float Vollastzugkraft(float v) = 0;
  // Iron losses at speed v (m/s) and current i (A), W.
  virtual float Verluste(float v, float i);
  // Shows the motor's page again, when the editor shows one.
  virtual void EditorFuellen();
  void EditorAktualisieren() override { EditorFuellen(); }

  float MotorMaxSpannung = 500.0f;  // V
  // N Hz/(V A) for the three-phase motor, N/A² for the series-wound motor.
  float Motorkonstante = 0.01f;
  float MotorkHysterese = 0.0003f;
  float MotorkWirbelstrom = 0.01f;
  float Strom = 0;            // A
  float Spannung = 0;         // V
  float Frequenz = 0;         // Hz
  float Verlustleistung = 0;  // W
  float Leistungsfaktor = 1.0f;
};

class TDrehstrommotor : public TElektromotor {
 public:
  // The motor's fixed efficiency, which the presets and diagrams use.
  static constexpr float Motorwirkungsgrad = 0.98f;

  TDrehstrommotor();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  std::string Bezeichnung() override { return "Drehstrommotor"; }
  // Frequency, current from the previous step's summed force, losses; the
  // losses add to the current while there is a voltage.
  void Berechnen(uint8_t modus, const TAntriebsschrittDaten& daten) override;
  float Vollastzugkraft(float) override { return 1.0f; }

  // The stator frequency at a speed fraction (speed / top speed).
  float FrequenzBerechnen(float anteil) const;
  // The motor voltage at speed v and load L: a starting voltage that decays
  // as the speed rises to the switch-over speed, full voltage above it, both
  // scaled by the square root of the load.
  float SpannungBerechnen(float v, float last) const;
  // The current that gives force f at the present frequency and voltage.
  float StromAusKraft(float f) const;

  float Abklingfaktor = 4.0f;  // not in the file
  float MotorMinFrequenz = 0.4f;       // Hz at standstill
  float MotorMaxFrequenz = 120.0f;     // Hz at the top speed
  float MotorAnfahrspannung = 330.0f;  // V
  float spUmschalt = 20.0f;            // m/s, switch-over to full voltage
  float Lastexponent = 0.5f;           // not in the file

  // "Übernehmen" of the motor's page: its values into the motor, which then
  // counts as changed.
  void EditorUebernehmen() { SeiteUebernehmen(Editorseite, *this); }
};

class TReihenschlussmotor : public TElektromotor {
 public:
  TReihenschlussmotor();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  std::string Bezeichnung() override { return "Einphasen-Reihenschluß-Motor"; }
  // Power factor, current from the previous step's summed force, losses.
  void Berechnen(uint8_t modus, const TAntriebsschrittDaten& daten) override;
  float Vollastzugkraft(float v) override;

  float Phasenwinkel(float v) const;
  // The current that gives force f; 0 for a force or motor constant that
  // gives none.
  float StromAusKraft(float f) const;

  float MotorRaRf = 0.003f;  // ohm
  float MotorX = 0.02f;      // V/A

  // "Übernehmen" of the motor's page: its values into the motor, which then
  // counts as changed.
  void EditorUebernehmen() { SeiteUebernehmen(Editorseite, *this); }
};

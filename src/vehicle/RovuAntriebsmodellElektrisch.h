#pragma once
// The electric drive models. Their force comes from the map like every
// drive's, but only while they have supply: a pantograph raised, the main
// switch in and the track's catenary kind the drive's own (or "unbestimmt").
// Their motor turns the summed force and the speed into motor voltage,
// current and losses, from which the model derives the line current.
#include <cstdint>
#include <memory>

#include "input_sound/sound/RovuSoundDaten.h"
#include "vehicle/RovuAntriebsmodellBasis.h"
#include "vehicle/RovuElektromotor.h"

// The catenary kind a drive or track names that every electric drive takes.
inline constexpr int32_t kFahrleitungstypUnbestimmt = 1;

class TAntriebsmodellElektrisch : public TAntriebsmodellBasis {
 public:
  TAntriebsmodellElektrisch();
  ~TAntriebsmodellElektrisch() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // Takes the nominal line voltage of the catenary kind read.
  uint32_t LadenEingebettet(TRovuXMLObjekt* eltern, void* daten) override;
  void StandardwerteSetzen() override;
  void SoundsStarten(bool nurAussen) override;
  void SoundsStoppen(bool nurInnen) override;

  // Clears the switch-off once the controller stands at notch 0, then the
  // drive base's step.
  float Berechnen(uint8_t modus, TAntriebsschrittDaten daten) override;
  // Stores the set force and sets the controller's target from it at once.
  void SollZugkraftSetzen(float kraft) override;
  // The drive base's switch-off; the drive then stays without supply until
  // its controller is back at notch 0.
  void Abschalten() override;
  float AktuellerOberstrom() override { return Oberstrom; }
  float AktuellerMotorstrom() override { return Motor ? Motor->Strom : 0.0f; }
  float AktuelleMotorspannung() override { return Motor ? Motor->Spannung : 0.0f; }
  // The vehicle's speed of the last step, m/s.
  float Motordrehzahl() override { return Geschwindigkeit; }

  // Supplied: not switched off, a pantograph raised, the main switch in and
  // the track's catenary kind the drive's own or "unbestimmt".
  bool Versorgt(const TAntriebsschrittDaten& daten) const;
  // Sets the catenary kind (limited to the table) and its nominal voltage.
  void VoltSetzen(int32_t kind);

  std::unique_ptr<TElektromotor> Motor;  // made by the concrete model
  int32_t Volt = 0;                      // catenary kind 0..6
  float etaTrafo = 0.95f;
  float MaxOberstrom = 0;                // A; stored, not used by the step
  bool GrenzwertUeberwacht = false;      // stored, not used by the step
  std::unique_ptr<TSoundDatenKlasse> SoundLuefter;
  int32_t SoundLuefterIndex = -1;
  float Oberstrom = 0;       // A, line current of the step
  bool Ausgeschaltet = false;
  float Nennspannung = 0;    // V, nominal line voltage of Volt
};

class TAntriebsmodellElektrischDrehstrom : public TAntriebsmodellElektrisch {
 public:
  TAntriebsmodellElektrischDrehstrom();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  std::string BaumBeschriftung() override { return "Elektrischer Drehstromantrieb"; }
  float Berechnen(uint8_t modus, TAntriebsschrittDaten daten) override;

  TDrehstrommotor& Drehstrommotor() { return static_cast<TDrehstrommotor&>(*Motor); }
  float Hoechstgeschwindigkeit = 0;  // m/s, for the presets
  float Masse = 0;                   // kg, for the presets
};

class TAntriebsmodellElektrischReihenschluss : public TAntriebsmodellElektrisch {
 public:
  TAntriebsmodellElektrischReihenschluss();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  std::string BaumBeschriftung() override { return "Einphasen-Reihenschluß-Antrieb"; }
  // Also resets the motor.
  void StandardwerteSetzen() override;
  float Berechnen(uint8_t modus, TAntriebsschrittDaten daten) override;

  TReihenschlussmotor& Reihenschlussmotor() { return static_cast<TReihenschlussmotor&>(*Motor); }
};

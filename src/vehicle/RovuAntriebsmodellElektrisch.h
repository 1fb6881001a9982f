#pragma once
// The electric drive models. Their force comes from the map like every
// drive's, but only while they have supply: a pantograph raised, the main
// switch in and the track's catenary kind the drive's own (or "unbestimmt").
// Their motor turns the summed force and the speed into motor voltage,
// current and losses, from which the model derives the line current.
#include <cstdint>
#include <memory>

#include "sound/RovuSoundDaten.h"
#include "vehicle/RovuAntriebsmodellBasis.h"
#include "vehicle/RovuElektromotor.h"

// The catenary kind a drive or track names that every electric drive takes.
inline constexpr int32_t kFahrleitungstypUnbestimmt = 1;

// The rated values of the three-phase drive's preset (speeds in km/h).
struct TVorauswahlDrehstrom {
  float vMax = 0;            // km/h
  float spUmschalt = 0;      // km/h
  float Anfahrkraft = 0;     // kN
  float Leistung = 0;        // kW
  float etaTrafo = 98;       // %
  float Hysterese = 30;      // 1E-5 V s / (A m)
  float Wirbelstrom = 0.01f; // V s² / m²
  float MinFrequenz = 0.4f;  // Hz
  float MaxFrequenz = 120;   // Hz
  float MaxSpannung = 500;   // V
  int32_t Stromsystem = 2;
};

// The rated values of the series-wound drive's preset.
struct TVorauswahlReihenschl {
  float Leistung = 0;        // kW
  float vMax = 100;          // km/h
  float phiNenn = 16;        // degrees at the rated point
  float phiAnfahr = 80;      // degrees at starting
  float vNenn = 60;          // km/h
  float MaxSpannung = 500;   // V
  int32_t Stromsystem = 2;
};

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
  // "Übernehmen" of the page "Elektrischer Antrieb": current system,
  // transformer efficiency, line-current limit, its supervision and the fan
  // sound into the drive, which then counts as changed.
  void EditorUebernehmen();

  // Diagram curves at speed v and controller fraction L: one step without a
  // run on a record with the map's force, full supply and the drive's own
  // catenary kind.
  float OberstromKennlinie(float v, float anteil) override;
  float MotorstromKennlinie(float v, float anteil) override;
  float MotorspannungKennlinie(float v, float anteil) override;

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
  // The page "Elektrischer Antrieb" while the editor shows it.
  TEditorSeite* Editorseite = nullptr;

 protected:
  // The record of the curve point (v, L).
  TAntriebsschrittDaten Kennliniendaten(float v, float anteil) const;
  // The model's step at the curve point (v, L); the motor's voltage is set
  // by the concrete model's step.
  virtual void Kennlinienschritt(float v, float anteil);
};

class TAntriebsmodellElektrischDrehstrom : public TAntriebsmodellElektrisch {
 public:
  TAntriebsmodellElektrischDrehstrom();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  std::string BaumBeschriftung() override { return "Elektrischer Drehstromantrieb"; }
  float Berechnen(uint8_t modus, TAntriebsschrittDaten daten) override;
  float WirkungsgradKennlinie(float v, float anteil) override;
  // The preset's range (0 to its top speed, 15 points, 1 step) and map:
  // from the starting force along a straight line to the power's hyperbola
  // at the switch-over speed.
  bool KennfeldVorauswahl(float& xVon, float& xBis, int32_t& punkte, int32_t& stufen) override;
  float KennfeldFunktion(float v) override;

  // The preset's start values from this drive and the vehicle's mass.
  TVorauswahlDrehstrom VorauswahlVorbelegen() const;
  // Takes the preset's motor, transformer and catenary data; the map is then
  // filled from KennfeldFunktion and the motor's page shows the new values.
  void VorauswahlAnwenden(const TVorauswahlDrehstrom& werte);

  TDrehstrommotor& Drehstrommotor() { return static_cast<TDrehstrommotor&>(*Motor); }
  float Hoechstgeschwindigkeit = 0;  // m/s, for the presets
  float Masse = 0;                   // kg, for the presets
  TVorauswahlDrehstrom Vorauswahl;
  bool VorauswahlGewaehlt = false;

 protected:
  void Kennlinienschritt(float v, float anteil) override;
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
  float WirkungsgradKennlinie(float v, float anteil) override;
  // The preset's range (0 to its top speed, 20 points, 1 step) and map: the
  // motor's force at full voltage.
  bool KennfeldVorauswahl(float& xVon, float& xBis, int32_t& punkte, int32_t& stufen) override;
  float KennfeldFunktion(float v) override;
  // Takes the preset's motor and catenary data; the map is then filled from
  // KennfeldFunktion and the motor's page shows the new values.
  void VorauswahlAnwenden(const TVorauswahlReihenschl& werte);

  TVorauswahlReihenschl Vorauswahl;
  bool VorauswahlGewaehlt = false;

  TReihenschlussmotor& Reihenschlussmotor() { return static_cast<TReihenschlussmotor&>(*Motor); }
};

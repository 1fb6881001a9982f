#pragma once
// The base of every drive model and dynamic brake of a vehicle. It owns the
// tractive-effort map and the notching controller, turns the controller
// position and the speed into a force, limits that force by adhesion with a
// wheel-spin model and accumulates the traction energy. The vehicle's
// coordinator sets its commands and calls its step once per frame; the
// concrete models override the force, efficiency and diagram operations.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RovuKennfeld2D.h"
#include "vehicle/RovuEditorSeite.h"
#include "vehicle/RovuFahrzeugBasisKomponente.h"
#include "vehicle/RovuNachlaufSteuerung.h"

// What the coordinator hands every drive each step (read by value).
struct TAntriebsschrittDaten {
  float Geschwindigkeit = 0;        // vehicle speed, m/s
  float Zugkraftsumme = 0;          // the vehicle's drive forces of the previous step, N
  float Geschwindigkeitsanteil = 0; // speed / "spMax"
  float Antriebslast = 0;           // mean normalised load of the drives in service
  float Bremslast = 0;              // mean normalised load of the dynamic brakes
  float Ergaenzungsdruck = 0;       // highest supplementary cylinder pressure demanded, bar
  float DruckHll = 0;               // brake-pipe pressure, bar
  uint8_t HauptschalterAus = 0;     // 1 while the main switch is out
  uint8_t Sanden = 0;               // 1 while sanding
  uint8_t Fahrleitungstyp = 1;      // catenary kind under the vehicle ("unbestimmt" without a track position)
  float Stromabnehmerfaktor = 0;    // 1.0 when a pantograph is raised and at rest
  uint8_t Richtung = 0;             // direction code; the drives do not read it
};

class TAntriebsmodellBasis : public TFahrzeugBasisKomponente {
 public:
  TAntriebsmodellBasis();
  ~TAntriebsmodellBasis() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void SoundsStarten(bool nurAussen) override;
  void SoundsStoppen(bool nurInnen) override;
  // Base reset, then the controller's. Energy, wheel spin and set force keep
  // their values across runs.
  void StandardwerteSetzen() override;

  // The power summary of the map: Leistung and the three info lines.
  virtual void LeistungBerechnen();
  // The force of the map at the controller position and the current speed.
  virtual float ZugkraftBerechnen();
  // Target notch from the set force at the current speed.
  virtual void StufeFuerSollkraft();
  // Energy of this step, J.
  virtual float Energie(uint8_t modus);
  virtual float Wirkungsgrad();
  // Traction work done at the wheel for this drive while the computer's
  // force model moved the train (J), counted as the energy the drive would
  // have drawn for it at its efficiency.
  void ArbeitAnrechnen(double arbeit);
  // Diagram curves at a speed and a controller fraction.
  virtual float LeistungKennlinie(float v, float anteil);
  virtual float WirkungsgradKennlinie(float v, float anteil);
  virtual float OberstromKennlinie(float v, float anteil);
  virtual float MotorstromKennlinie(float v, float anteil);
  virtual float MotorspannungKennlinie(float v, float anteil);
  // The per-step calculation; returns the wheel-spin factor. `modus` 0: the
  // vehicle is computed in detail and drives itself; 1: another vehicle of a
  // train in multiple traction; 2: a train computed in simplified form.
  virtual float Berechnen(uint8_t modus, TAntriebsschrittDaten daten);
  // Multiple traction: the force of the leading vehicle's fraction at this
  // vehicle's own speed.
  virtual void MehrfachtraktionSetzen(float v, float anteil);
  // Obsolete; warns on every call.
  virtual void SetzeErsatzfahrdaten(float kraft);
  virtual void SollZugkraftSetzen(float kraft);
  // Power-controller handle -1..1: holds (0), runs up (> 0) or down (< 0)
  // at that share of the controller's rate. Returns the current force, the
  // maximum force or 0.
  virtual float FahrschalterSetzen(float x);
  // Controller target := fraction; returns fraction x maximum force.
  virtual float ZugkraftAnfordern(float anteil);
  virtual void WandlerfuellungSetzen(float fuellung);
  // Target 0 and the controller's switch-off (which locks it).
  virtual void Abschalten();
  virtual void MotorSchalten(bool starten);
  virtual void SteuerungZuruecksetzen();
  virtual float AktuelleZugkraft();
  virtual float AktuellerOberstrom();
  virtual float AktuellerMotorstrom();
  virtual float AktuelleMotorspannung();
  virtual int32_t Antriebsachsen();
  virtual float MaxZugkraft();
  virtual float SollZugkraft();
  virtual float Motordrehzahl();
  virtual float Motordrehmoment();
  // Map force at the controller position / at full notch, both at the
  // current speed; 0 where the map gives nothing at full notch.
  virtual float MotorlastNormiert();
  // The controller's continuous position in notches.
  virtual float Fahrstufe();
  // Supplementary brake-cylinder pressure demanded, bar; -1 for none.
  virtual float Ergaenzungsbremsdruck();
  virtual bool SchaltwerkAufNull();

  // "Übernehmen" of the page "Grunddaten": axles, adhesion mass, force
  // distribution and the edited map into the drive, which then counts as
  // changed. A changed map gives a new power summary; an unchanged one keeps
  // the power its file states.
  void EditorUebernehmen();

  // The page "Grunddaten" while the editor shows it.
  TEditorSeite* GrunddatenSeite = nullptr;
  // x: speed in m/s (shown in km/h), y: force in N (shown in kN).
  std::unique_ptr<TKennfeld2D> Kennfeld;
  std::unique_ptr<TNachlaufSteuerung> Nachlaufsteuerung;
  int32_t FAntriebsachsen = 4;
  float Reibmasse = 0;               // adhesion mass, kg
  float GueteKraftverteilung = 0.9f; // share of the adhesion usable before wheel spin
  float Leistung = 0;                // mean power of the map at full notch, W
  float FMaxZugkraft = 0;            // largest force of the map, N
  // 1.0 adhering, 1.01 wheel spin just detected, above 1.0 spinning.
  float Schlupffaktor = 1.0f;
  float GespeicherterWirkungsgrad = 1.0f;  // for the energy of steps with a mode other than 0
  float FAktuelleZugkraft = 0;       // N
  float FSollZugkraft = 0;           // N
  bool FahrschalterNull = true;      // written by the coordinator every step
  bool Abgeschaltet = false;         // no supply: no force
  float Geschwindigkeit = 0;         // m/s, of the last step
  double Energiesumme = 0;           // J, since construction
  // The power summary's lines for the editor's info memo.
  std::vector<std::string> Leistungsinfo;

 protected:
  // The map force at (fraction, speed), end values held.
  float Kennfeldkraft(float anteil, float v) const;
  // Step 5 of the per-step calculation: limits FAktuelleZugkraft by adhesion.
  void Haftung(bool sanden);
};

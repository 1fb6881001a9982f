#pragma once
// The notching controller of a drive or dynamic brake: it follows the
// driver's commands at a limited rate, so the effective controller position
// moves in notches per second towards its target instead of jumping. Its
// continuous position, as a fraction of the notch count, is what the drive
// looks up in its tractive-effort map; its whole notch drives the notch
// sounds. After a forced switch-off it locks traction until the notch is 0
// and the driver's power controller stands at zero.
#include <cstdint>
#include <memory>

#include "sound/RovuSoundDaten.h"
#include "vehicle/RovuEditorSeite.h"
#include "vehicle/RovuFahrzeugBasisKomponente.h"

class TNachlaufSteuerung : public TFahrzeugBasisKomponente {
 public:
  TNachlaufSteuerung();
  ~TNachlaufSteuerung() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  std::string BaumBeschriftung() override;
  // Unlocks and stands at notch 0 with the power controller at zero.
  void StandardwerteSetzen() override;
  // Registers the notch sounds (only 3D ones when `nurAussen`).
  void SoundsStarten(bool nurAussen) override;
  // Frees them again (only those not heard outside when `nurInnen`).
  void SoundsStoppen(bool nurInnen) override;

  // Target notch n; while locked the target stays 0.
  void ZielstufeSetzen(int32_t n);
  // Target as a fraction of the notch count, rounded half to even.
  void ZielanteilSetzen(float x);
  // Runs at `rate` notches/s: up to the top notch for a positive rate, else
  // down to 0; 0 holds the position. Ignored while locked.
  void Fahren(float rate);
  // Runs down and, unless the difficulty option "Kein
  // Fahrschalternullstellungszwang" is set, locks.
  void Abschalten();
  // Whole notch and continuous position as fractions of the notch count; 0
  // while locked and for a controller without notches.
  float Stufenanteil() const;
  float Positionsanteil() const;
  // The whole notch is 0 and the power controller stands at zero.
  bool AufNull() const;
  // The per-step move; the owning drive copies its power-controller-at-zero
  // flag into Freigabe first.
  void Schritt();
  // "Übernehmen" of the page "Nachlaufsteuerung": notch count, both rates and
  // both notch sounds (an empty sound file removes that sound) into the
  // controller, which then counts as changed.
  void EditorUebernehmen() { SeiteUebernehmen(Editorseite, *this); }

  // The page "Nachlaufsteuerung" while the editor shows it.
  TEditorSeite* Editorseite = nullptr;

  int32_t AnzahlSchaltstufen = 10;
  float GeschwAuf = 2.0f;  // notches/s
  float GeschwAb = 2.0f;   // notches/s
  std::unique_ptr<TSoundDatenKlasse> SoundAufschalten;
  std::unique_ptr<TSoundDatenKlasse> SoundAbschalten;
  int32_t SoundAufschaltenIndex = -1;
  int32_t SoundAbschaltenIndex = -1;

  bool Freigabe = true;  // the power controller stands at zero
  int32_t Zielstufe = 0;
  float Rate = 0;        // notches/s, negative when moving down
  float Position = 0;    // notches
  int32_t Stufe = 0;
  bool Gesperrt = false;

 private:
  float Anteil(float wert) const;
};

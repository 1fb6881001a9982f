#pragma once
// The general sound: one sound plus an ordered list of dependencies, each
// watching one of the 103 physical quantities of a vehicle. A dependency maps
// its quantity through a curve to a volume or a playback-speed factor, or
// turns a crossing of a threshold into a start or an end of the sound. Once
// per step the owner hands in the quantities; the sound combines its
// dependencies and drives its sound in the sound manager.
//
// Owners embed it under an element name of their own; inside, the child
// "Sound" holds the sound data and each child "Abhaengigkeit" one dependency.
// Landscape files hold it as their scenery sound (`TSzenenSoundBasis`) and
// evaluate it on the simulated clock only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine3d/RovuZentralDienste.h"
#include "foundation/RovuKennfeld2D.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/RovuXMLObjekt.h"
#include "sound/RovuSoundDaten.h"

inline constexpr size_t AnzahlPhysikGroessen = PhysikGroessenDefinitionen.size();
// The physical quantities of one vehicle, by their index.
using TPhysikWerte = std::span<const float, AnzahlPhysikGroessen>;

// What a general sound asks of the sound manager; the manager of the central
// object implements it. Every call with an index that names no sound returns
// false (SoundFreigeben does nothing).
class TSoundVerwaltungDienste {
 public:
  virtual ~TSoundVerwaltungDienste() = default;
  virtual int32_t SoundErzeugen(TSounddaten daten) = 0;
  virtual void SoundFreigeben(int32_t index) = 0;
  virtual bool Abspielen(int32_t index) = 0;
  virtual bool AbspielenOhneAnlauf(int32_t index) = 0;
  virtual bool Stoppen(int32_t index) = 0;
  virtual bool LoopAbbrechen(int32_t index) = 0;
  virtual bool FrequenzSetzen(int32_t index, float faktor) = 0;
  virtual bool LautstaerkeSetzen(int32_t index, float faktor) = 0;
};
// The sound manager of the central object; none without a central object or
// while it has no manager.
TSoundVerwaltungDienste* SoundVerwaltungDienste();

// Trigger kinds of a dependency.
enum : uint8_t {
  TriggerKeiner = 0,
  TriggerSteigendAn = 1,
  TriggerSteigendAus = 2,
  TriggerFallendAn = 3,
  TriggerFallendAus = 4,
  TriggerBeide = 5,
};

// Operators joining a dependency to the ones before it of the same target.
enum : uint8_t {
  OperatorPlus = 0,
  OperatorMinus = 1,
  OperatorMal = 2,
  OperatorDurch = 3,
  OperatorOder = 4,
  OperatorUnd = 5,
};
// "+", "-", "x", "/", "OR", "AND"; "?" for any other value.
std::string OperatorText(uint8_t op);

class TRovuAllgSoundAbhaengigkeit : public TRovuXMLObjekt {
 public:
  TRovuAllgSoundAbhaengigkeit();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  bool IstTrigger() const { return Trigger != TriggerKeiner; }
  // The value for this step: the curve at the quantity, or for a trigger +1,
  // -1 or 0 by the crossing since the last evaluation (which it remembers).
  float Auswerten(TPhysikWerte werte);
  // The state a trigger stands in by its remembered value alone (the curve
  // value for other dependencies); changes nothing.
  float ZustandAuswerten(TPhysikWerte werte) const;
  // The quantity's name and, in parentheses, what the dependency acts on.
  std::string Beschreibung() const;

  uint8_t PhysikGroesse = 0;
  TKennfeld2D Kennfeld;
  uint8_t Trigger = TriggerKeiner;
  float TriggerGrenze = 0;
  bool LautstaerkeAbh = false;
  bool SoundGeschwAbh = false;
  uint8_t SoundOperator = OperatorPlus;
  float LetzterWert = 0;

 private:
  float KennfeldWert(TPhysikWerte werte) const;
};

class TRovuAllgSound : public TRovuXMLObjekt, public TSzenenSoundBasis {
 public:
  TRovuAllgSound();
  ~TRovuAllgSound() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  // Registers the sound with the manager when it has none yet, silent until
  // the first evaluation.
  void SoundErzeugen() override;
  // Stops and unregisters it (only while the central object exists); the
  // index becomes -1 either way.
  void SoundFreigeben() override;
  // One step: evaluates the dependencies, starts or ends the sound on its
  // triggers and sets its speed and volume.
  void Berechnen(TPhysikWerte werte);
  // Berechnen with every quantity 0 except the simulated clock: 16 the hour
  // (with its minutes), 17 the minute (with its seconds), 18 the second.
  void UhrzeitBerechnen() override;
  // After an interruption: a looping sound whose triggers stand "on" resumes
  // its loop without the run-up; any other sound stops.
  virtual void Aktualisieren(TPhysikWerte werte);
  // Combines the dependencies into volume factor, speed factor and trigger.
  void AbhaengigkeitenAuswerten(TPhysikWerte werte);
  static float Verknuepfen(uint8_t op, float bisher, float neu);
  int32_t AnzahlTrigger() const;
  int32_t AnzahlAbhaengigkeiten() const { return static_cast<int32_t>(Abhaengigkeiten.size()); }
  void SounddatenHolen(TSounddaten& daten) const { daten = Sounddaten->Sounddaten; }
  // The wave file's name without folder.
  std::string Dateiname() const;
  float MaxRadius() const { return Sounddaten->Sounddaten.MaxRadius; }
  // The description of the wave file, as the properties box shows it.
  std::string Eigenschaften() const { return Sounddaten->Eigenschaften(); }

  // Takes the source's sound data, index, factors, trigger and editor frame;
  // its dependencies are shared with the source, which keeps owning them.
  void Kopieren(const TRovuAllgSound& quelle);
  std::unique_ptr<TSzenenSoundBasis> Kopie() const override;
  void AbhaengigkeitenFreigeben();

  // Editing the list; an index that names no dependency does nothing (insert
  // appends). Each change refreshes the editor frame when one shows the sound.
  void AbhaengigkeitLoeschen(int32_t index);
  void AbhaengigkeitEinfuegen(int32_t index);
  void AbhaengigkeitNachOben(int32_t index);
  void AbhaengigkeitNachUnten(int32_t index);

  // The sound data (owned) and the dependencies in evaluation order. A copy
  // made by Kopieren shares its source's dependencies, and with them their
  // remembered values: a crossing is seen by the first sharer evaluated.
  std::unique_ptr<TSoundDatenKlasse> Sounddaten;
  std::vector<std::shared_ptr<TRovuAllgSoundAbhaengigkeit>> Abhaengigkeiten;
  float Lautstaerkefaktor = 0.0f;
  float Geschwindigkeitsfaktor = 1.0f;
  int16_t TriggerWert = 0;
  // The editor showing this sound, if any (not owned); refreshed after list
  // edits, and told when the sound goes so that it keeps no dangling link.
  // A copy is shown by no editor.
  struct TEditor {
    virtual ~TEditor() = default;
    virtual void AbhaengigkeitenAnzeigen() = 0;
    virtual void SoundEntfernt(const TRovuAllgSound& sound) = 0;
  };
  TEditor* Editor = nullptr;

 private:
  void EditorAuffrischen();
  // Clears the index when the manager no longer knows it.
  void Pruefen(bool ergebnis);
};

#pragma once
// The base of every cab function: how it reads and writes itself inside the
// cab file, receives driver commands, clicks on display elements and the
// per-step call, writes its part of the control record, binds to display
// elements, reports changes to network clients and keeps its sounds in the
// sound manager.
//
// Construction only sets start values: no function calls a virtual operation
// from its constructor. The cab creates a function through the factory and
// then lets it read itself.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/RovuAllgKonstanten.h"
#include "foundation/RovuBediendaten.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/RovuXMLObjekt.h"

class TInstrument;
class TMelderDX;
class TRovuAllgSound;
class TSoundDatenKlasse;
class TFstBaumknoten;
class TFstFunktionBasis;

// The cab editor's tree a function adds itself to; the editor window
// provides it (its nodes are the editor's own type).
class TFstFunktionBaum {
 public:
  virtual ~TFstFunktionBaum() = default;
  // Adds a top-level node; image and selected image show `bildindex`; the
  // node's data is the function.
  virtual TFstBaumknoten* KnotenHinzufuegen(const std::string& text, int32_t bildindex, TFstFunktionBasis* funktion) = 0;
  virtual void KnotenTextSetzen(TFstBaumknoten* knoten, const std::string& text) = 0;
};

// The cab editor's page control: it knows every function kind's pages and
// adds them, those of the base classes first, each with its take-over.
class TFstEditorSeiten {
 public:
  virtual ~TFstEditorSeiten() = default;
  virtual void SeitenErzeugen(TFstFunktionBasis& funktion) = 0;
};

// The values of the cab's per-step pass. The train presets the outputs
// (speeds -1, flags false); only train protection changes them.
struct TFstSchritt {
  bool Autopilot = false;
  float Geschwindigkeit = 0;     // m/s
  float Radgeschwindigkeit = 0;  // m/s
  float AFBSoll = 0;             // target speed of the speed control, m/s
  float DruckHll = 0;            // brake-pipe pressure, bar
  float Schutzgeschwindigkeit = -1;  // out: m/s
  float LZBSoll = -1;                // out: m/s
  bool VorschauZiel = false;         // out
  bool LZBFuehrung = false;          // out
};

class TFstFunktionBasis : public TRovuXMLObjekt {
 public:
  TFstFunktionBasis();
  ~TFstFunktionBasis() override;

  // "FktName" ("Name" in files of version "A.0") and "Tastaturzuordnung".
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  // Sets the changed flag when `wert` is true; false leaves it.
  virtual void GeaendertSetzen(bool wert);
  // Back to the initial state (when the player takes over from the autopilot).
  virtual void Grundstellung() {}
  virtual std::string Anzeigename() { return Name; }
  // The per-step update of functions that get no call of their own.
  virtual void Render() = 0;
  // The cab's per-step pass: the families with a supervision or a
  // calculation of their own run it here; every other function renders.
  virtual void SchrittBerechnen(TFstSchritt& schritt);
  // A mouse click on a display element of the cab picture.
  virtual void MelderEreignis(TInstrument* element, bool links, bool gedrueckt) = 0;
  // A driver command: group, kind, integer value, command value.
  virtual void Eingabe(uint8_t gruppe, uint8_t aktion, int32_t wert, uint8_t kommando);
  virtual void BediendatenSchreiben(TBediendaten& bd);
  // Binds the element when its name is one the function uses.
  virtual void MelderBinden(TInstrument* element) = 0;
  // Forgets every bound element.
  virtual void MelderLoesen() = 0;
  // Couples with another function; only the combined controller does.
  virtual void Koppeln(TFstFunktionBasis* andere);
  // Allocates (releases) the function's sounds. `laufStart`: false when the
  // cab view is entered, true at the start of a run and when the view is left.
  virtual void Starten(bool laufStart);
  virtual void Stoppen(bool laufStart);
  // Takes name, image index and command group of another function.
  virtual void Zuweisen(const TFstFunktionBasis& quelle);
  virtual void GeaendertZuruecksetzen() { FGeaendert = false; }
  // The vehicle's quantities of the step and the record's direction-switch code.
  virtual void GroessenUebernehmen(const TPhysikGroessen& groessen, uint8_t richtungsschalter);
  // After the player took over from the autopilot, with the current quantities.
  virtual void SoundAktualisieren(const TPhysikGroessen& groessen);
  // A track event the train passed.
  virtual void EreignisVerarbeiten(const TEreignis& ereignis);

  // The editor: the function's node in the tree (text: the name) and its pages.
  virtual void BaumknotenErzeugen(TFstFunktionBaum& baum);
  virtual void EditorSeiteErzeugen(TFstEditorSeiten& seiten) { seiten.SeitenErzeugen(*this); }
  // Sets the tree node's text to the name again (after the editor renamed it).
  void NameAnzeigen();

  // Whether a state that network clients see changed since the last send.
  bool Geaendert() const { return FGeaendert; }

  std::string Name = "Abstrakt";   // "FktName"
  int32_t Bildindex = -1;          // image of the editor tree node
  uint8_t Tastaturzuordnung = 0;   // the command group it listens to
  TFstBaumknoten* Baumknoten = nullptr;
  TFstFunktionBaum* Baum = nullptr;

 protected:
  // Registers a manager sound from `daten` when `laufStart` is false, there
  // are data and `index` is -1; the data's free-after-stop flag is cleared.
  static void SoundErzeugen(TSoundDatenKlasse* daten, int32_t& index, bool laufStart);
  // While a run exists: frees the manager sound; `index` becomes -1.
  static void SoundFreigeben(int32_t& index);
  // Plays the sound of `index` from its start; an index the manager no
  // longer knows becomes -1.
  static void SoundAbspielen(int32_t& index);
  // Ends the loop of the sound of `index` (its run-out plays).
  static void SoundLoopBeenden(int32_t& index);
  // Stops the sound of `index`; an index the manager no longer knows becomes -1.
  static void SoundStoppen(int32_t& index);
  // Binds `element` as `ziel` when it carries the (non-empty) name `name` and
  // is an indicator; an element of that name of another kind is reported and
  // left unbound. True when the name matched.
  static bool MelderBindenAls(TInstrument* element, const std::string& name, TMelderDX*& ziel);
  // A general sound: created (and, without triggers, played) when it is
  // a 3D sound or `laufStart` is false; freed when it is not a 3D sound or
  // `laufStart` is false.
  static void AllgSoundStarten(bool laufStart, TRovuAllgSound& sound);
  static void AllgSoundStoppen(bool laufStart, TRovuAllgSound& sound);
  // Reads the current child element into `daten`, creating them when needed.
  bool SoundLesen(std::unique_ptr<TSoundDatenKlasse>& daten, void* kontext);
  // Writes the data as child element `name`; false without data.
  bool SoundSchreiben(const std::string& name, TSoundDatenKlasse* daten, void* kontext);

  bool FGeaendert = false;
};

// Now in the simulated time (days); 0 without a running clock.
double FstJetzt();

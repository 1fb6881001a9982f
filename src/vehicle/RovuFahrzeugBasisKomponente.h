#pragma once
// The base of every part of a vehicle file: base data, variants, external
// files, brakes, drive models, notching controllers, sounds and individual
// values. A component is a data-file object embedded in the vehicle's file;
// it can show itself as a node of the vehicle editor's tree and on an editor
// page, it keeps the sounds it owns registered with the sound manager while
// its vehicle is heard, and it returns to its start values before every run.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/RovuXMLObjekt.h"

class TRovuAllgSound;
class TSoundDatenKlasse;
class TBaumknoten;
class TFahrzeugBasisKomponente;
struct TEditorKontext;

// The editor tree a component adds itself to; the vehicle editor provides it
// (its nodes are the editor's own type).
class TKomponentenBaum {
 public:
  virtual ~TKomponentenBaum() = default;
  // Adds a node below the vehicle's node; image and selected image both
  // show `bildindex`; the node's data is the component.
  virtual TBaumknoten* KnotenHinzufuegen(const std::string& text, int32_t bildindex,
                                         TFahrzeugBasisKomponente* komponente) = 0;
  virtual void KnotenTextSetzen(TBaumknoten* knoten, const std::string& text) = 0;
};

// What the caller building the editor pages hands every component: defaults
// for the preset dialogs of its curves.
struct TEditorKontext {
  float Hoechstgeschwindigkeit = 0;  // m/s
  float Masse = 0;                   // kg
};

// The page control of the vehicle editor; the editor's windows provide it.
// It knows every component kind's pages and adds them, those of the base
// classes first, each with its take-over.
class TKomponentenSeiten {
 public:
  virtual ~TKomponentenSeiten() = default;
  virtual void SeitenErzeugen(TFahrzeugBasisKomponente& komponente, const TEditorKontext& kontext) = 0;
};

class TFahrzeugBasisKomponente : public TRovuXMLObjekt {
 public:
  // A derived class that overrides StandardwerteSetzen calls its own at the
  // end of its constructor (a base constructor cannot reach the override);
  // the resets only set start values, so running a base part twice is harmless.
  TFahrzeugBasisKomponente();
  ~TFahrzeugBasisKomponente() override;

  // Sound control while the vehicle is heard. `nurAussen`: only sounds heard
  // outside (3D); `nurInnen`: only sounds not heard outside.
  virtual void SoundsStarten(bool nurAussen);
  virtual void SoundsStoppen(bool nurInnen);
  virtual void SoundPositionSetzen(const std::array<float, 3>& position, const std::array<float, 3>& geschwindigkeit);
  // Builds the component's tab sheets on the editor's page control.
  virtual void EditorSeiteErzeugen(TKomponentenSeiten& seiten, const TEditorKontext& kontext);
  // The start values; called by the constructors and before every run.
  virtual void StandardwerteSetzen();
  // The component's caption in the editor tree.
  virtual std::string BaumBeschriftung() = 0;
  // Adds the component's node to the editor's tree and remembers it.
  virtual void BaumknotenErzeugen(TKomponentenBaum& baum);
  // The preset dialog and proposal function of the component's curves: the
  // base offers no preset (false, with 0, 0, 1, 1) and proposes 0.
  virtual bool KennfeldVorauswahl(float& xVon, float& xBis, int32_t& punkte, int32_t& stufen);
  virtual float KennfeldFunktion(float x);

  // Sets the tree node's text to the caption again.
  void BaumBeschriftungAktualisieren();

  // Icon of the component in the editor tree.
  int32_t Bildindex = -1;
  // Components out of service are skipped by the vehicle's coordinator and step.
  bool InBetrieb = true;
  TBaumknoten* Baumknoten = nullptr;
  TKomponentenBaum* Baum = nullptr;

 protected:
  // A general sound of the component. Starting: when the sound is heard
  // outside or `nurAussen` is false, its manager sound is made when it has
  // none, and a sound without triggers is played at once (one with
  // triggers starts through them). Stopping: when the sound is
  // not heard outside or `nurInnen` is false, its manager sound is freed.
  void SoundStarten(bool nurAussen, TRovuAllgSound& sound);
  void SoundStoppen(bool nurInnen, TRovuAllgSound& sound);
  // Sound data of the component, registered with the central object's sound
  // manager. Registers a manager sound from `daten` (with streaming switched
  // off) when there are data, `index` is still -1 and the data are 3D or
  // `nurDreiD` is false.
  void SoundAnmelden(TSoundDatenKlasse* daten, int32_t& index, bool nurDreiD);
  // With a central object: frees the manager sound and sets `index` to -1.
  void SoundAbmelden(int32_t& index);
  // Plays the sound of `index` once; nothing for -1.
  static void SoundAbspielen(int32_t index);
  // True when the data describe a 3D sound.
  static bool SoundDreiD(const TSoundDatenKlasse* daten);
  // Reads the current child element into `daten`, creating them when missing.
  bool SoundLesen(std::unique_ptr<TSoundDatenKlasse>& daten, void* kontext);
  // Writes the data as the child element `name`; false without data.
  bool SoundSchreiben(const std::string& name, TSoundDatenKlasse* daten, void* kontext);
};

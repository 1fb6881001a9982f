#pragma once
// The base of every input device: its assignment of inputs to the command
// table, stored as an input layout file (kind "Input"), shown in an
// assignment grid, and the device operations its descendants provide.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/RovuXMLObjekt.h"
#include "input/RovuBefehlstabelle.h"

namespace platform::input {
class InputSystem;
}

// What a device needs of the assignment grid its owner shows: rows are the
// groups 1..46 below a fixed row, column 0 the group name, column j + 1
// sub-function j. The window layer implements it over its own grid.
class TZuordnungsTabelle {
 public:
  virtual ~TZuordnungsTabelle() = default;
  virtual void ZeilenzahlSetzen(int32_t zeilen) = 0;
  virtual void ZelleSetzen(int32_t spalte, int32_t zeile, const std::string& text) = 0;
  virtual int32_t AktuelleZeile() const = 0;
  virtual int32_t AktuelleSpalte() const = 0;
  virtual bool Aktiviert() const = 0;
  // The system's warning beep (an input that cannot be assigned there).
  virtual void Signalton() = 0;
};

// One item of the input pop-up menu; NeueSpalte starts a new menu column.
struct TEingangMenueEintrag {
  std::string Text;
  bool NeueSpalte = false;
};

// A device's name as one file name for its layout ("PZB/LZB-..." names no
// folder): the characters a file name cannot hold are dropped, separators
// among them.
std::string GeraeteDateiname(const std::string& bezeichnung);

class TEingabegeraet : public TRovuXMLObjekt {
 public:
  // `bezeichnung`: the display name the device's enumeration delivered.
  explicit TEingabegeraet(std::string geraeteName = {});
  ~TEingabegeraet() override;

  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.0"; }
  std::string DateiTyp() override { return "Input"; }
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // Unassigns every input first: a layout file replaces all assignments.
  // A file that cannot be read leaves the assignments as they were.
  uint32_t LadenDatei(const std::string& basisVerzeichnis, const std::string& dateiname, void* daten) override;
  // Once saved, the file holds this layout: the layout is compared with it
  // from then on, not with the file it was loaded from.
  uint32_t SpeichernDatei(const std::string& basisVerzeichnis, const std::string& dateiname, void* daten) override;

  // Fills the grid (base: the group names of column 0).
  virtual void Anzeigen();
  // false also clears Bereit; refreshes the grid.
  virtual void BenutzenSetzen(bool wert);
  // One attribute "T<j>" of the element of group g; true when taken.
  virtual bool ZuordnungAttributLesen(const std::string& name, const std::string& wert, int32_t gruppe);
  // The names of the device's inputs; the index is the input index.
  virtual std::vector<std::string> EingaengeAuflisten() = 0;
  // How many inputs the device has whatever is attached (a desk's fixed
  // hardware), so that a layout naming others is known for one of another
  // device; -1 where that depends on the device attached (a controller).
  virtual int32_t FesteEingangszahl() const { return -1; }
  // Appends the events of every changed assigned input. `physik`: the
  // quantities of the driven vehicle (desks show some of them); unused here.
  virtual void Abfragen(TZustandEingabe& eingaben, const float* physik) = 0;
  // Assigns the next operated input to the grid's current cell.
  virtual void TasteErfassen() = 0;
  // Stores the input system and clears Bereit; descendants open the device.
  virtual uint32_t DirectInputSetzen(platform::input::InputSystem* system);
  // Sub-function j of group g becomes unassigned; the grid is refreshed.
  virtual void ZuordnungLoeschen(int32_t funktion, int32_t gruppe);
  virtual std::string Bezeichnung() = 0;
  // Forget the input states so the next poll reports every held input.
  virtual void Grundzustand() {}

  void AlleZuordnungenLoeschen();
  // The input pop-up menu: " ---- " first, then every input name with one
  // blank; every 45th input starts a new column.
  std::vector<TEingangMenueEintrag> EingangAuswahlMenue();
  // The menu item `text` was chosen: the first input whose name plus a blank
  // equals it is assigned to the grid's current cell, otherwise the cell is
  // unassigned.
  void EingangAuswaehlen(const std::string& text);
  // Sets Taste of sub-function j of group g when that entry exists; false
  // (nothing written) otherwise.
  bool TasteSetzen(int32_t gruppe, int32_t funktion, int16_t taste);
  // Number of sub-functions of a group (0 outside 0..46).
  int32_t Funktionsanzahl(int32_t gruppe) const;

  // Whether the file `datei` of `ordner` holds this layout: it is the file
  // the layout was last loaded from or saved to, and the user changed nothing
  // since (a layout changed and changed back again is as it was).
  bool WieGeladen(const std::string& ordner, const std::string& datei);

  // Before this layout is written to `datei` of `ordner`, with the folder
  // held: when it was read from (or last written to) that file, and the
  // file the next start reads holds another layout by now (another program
  // of the user saved it meanwhile), the layout becomes that one with every
  // assignment changed here since put on it, so that the save keeps both.
  // Unveraendert when nothing was saved in between; Zusammengefuehrt when merged;
  // Konflikt when more than assignments changed on both sides (a
  // calibration, a port, the use flag): then nothing was changed, and the
  // layout would write over the other program's.
  enum class TDateiStand { Unveraendert, Zusammengefuehrt, Konflikt };
  TDateiStand AenderungenAufDateiSetzen(const std::string& ordner, const std::string& datei);

  TZuordnungsTabelle* Tabelle = nullptr;  // not owned
  TTastaturFktZuordnungen Zuordnungen;
  // The layout as written right after it was last loaded from or saved to
  // its file (Dateiname in Datenordner); empty when it was neither.
  std::string GeladenerInhalt;
  // That file's path and bytes then, and the assignments it gave.
  std::string GeladenerPfad;
  std::string GeladeneBytes;
  TTastaturFktZuordnungen GeladeneZuordnungen;
  bool Benutzen = true;
  bool Bereit = false;
  std::string GeraeteName;

 protected:
  // Capture: `eingang` into the grid's current cell, a beep where the group
  // has no such sub-function; the grid is refreshed either way.
  void ErfasstenEingangSetzen(int32_t eingang);
  // The shared event rule over groups 1..46 for inputs 0 .. anzahl-1:
  // `geaendert(i)` tells a change of input i, `ereignis` appends its events.
  void ZuordnungenAuswerten(int32_t anzahlEingaenge, const std::function<bool(int32_t)>& geaendert,
                            const std::function<void(int32_t gruppe, const TTastaturFktFunktion&)>& ereignis);
  // Fills column j + 1 of every group row: name and ": ", then the input name
  // from `eingangName` when assigned; empty cells while not Benutzen.
  void FunktionszellenFuellen(const std::function<std::string(int32_t eingang)>& eingangName);
  // Writes the group elements; axis devices add theirs after them.
  void GruppenSchreiben(void* daten);
  // The attributes "T0".. of group `gruppe`: each function's key; no child.
  bool ZuordnungAttributeSchreiben(int32_t gruppe);
  // Reads an element of a group; false when the name is none of T0..T46.
  bool GruppeLesen(const TParse& item, void* daten);

  platform::input::InputSystem* System = nullptr;

 private:
  // The load running has met an input the device does not have.
  bool FFremdeEingaenge = false;
  // The groups the load running has read: a second element of one would
  // write over what the first gave it.
  std::vector<bool> FGruppenGelesen;

  // Notes the file just loaded or saved as the one this layout came from.
  void GeladenMerken(const std::string& basisVerzeichnis, const std::string& dateiname);
};

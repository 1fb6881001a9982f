#pragma once
// The settings the whole program family shares (data and temporary folders,
// alternative data folders, external editor, menu style, author identity)
// and the protocol of every settings class: defaults, load, save, dialog.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/EinstellungsDurchgang.h"
#include "foundation/RovuAllgKonstanten.h"

class TBasisEinstellungen;

// The dialog "Einstellungen" of the shared settings as the settings drive
// it; made by the user interface (TBasisEinstellungen::DialogFabrik).
class TEinstellungenDialog {
 public:
  virtual ~TEinstellungenDialog() = default;
  // Settings into the controls, and back.
  virtual void Fuellen() = 0;
  virtual void Uebernehmen() = 0;
  // True when it was closed with "OK".
  virtual bool ModalZeigen() = 0;
};

class TBasisEinstellungen {
 public:
  using TDialogFabrik = std::function<std::unique_ptr<TEinstellungenDialog>(TBasisEinstellungen&)>;
  static TDialogFabrik DialogFabrik;

  TBasisEinstellungen();
  virtual ~TBasisEinstellungen();
  TBasisEinstellungen(const TBasisEinstellungen&) = delete;
  TBasisEinstellungen& operator=(const TBasisEinstellungen&) = delete;

  // The application's own sub-key below "Software\Rovu3".
  virtual std::string AnwendungsSchluessel() const = 0;
  virtual void StandardwerteSetzen();
  virtual void Speichern();
  virtual void Laden();
  virtual void Initialisieren();
  virtual void DialogFuellen();
  virtual void DialogUebernehmen();
  // Edits the shared settings in the dialog "Einstellungen": "OK" takes and
  // stores them, anything else reloads the stored values.
  virtual void DialogZeigen();

  // The temporary folder. With `absolut` a path of this machine ending in
  // '/'; without, as stored: relative to the data folder with backslashes.
  std::string TempVerzeichnis(bool absolut) const;
  // The author identity written into new data files.
  TAutor AutorHolen() const;

  std::string TempVerzeichnisRelativ = "Temp\\";
  bool SystemTempBenutzen = false;
  std::string SystemTempVerzeichnis;
  std::string ArbeitsverzeichnisA;
  std::string ArbeitsverzeichnisB;
  std::string ArbeitsverzeichnisC;
  bool iniDateiBenutzen = false;
  std::string MenuStil;
  int32_t AutorID = 0;
  std::string AutorName;
  std::string AutorEMail;
  std::string ExternerEditor;
  // The dialog while DialogZeigen shows it.
  TEinstellungenDialog* Dialog = nullptr;

  // Applies a menu style to the whole program as soon as it is loaded or
  // chosen; set by the user interface, empty without one.
  static std::function<void(const std::string&)> MenuStilAnwenden;

 protected:
  // Opens "Software\Rovu3\<application>\Einstellungen" of the pass; a
  // writing pass creates what is missing below "Software".
  bool EinstellungenOeffnen(TEinstellungsDurchgang& d) const;

  // A stored value that does not fit its field, or makes no sense for it,
  // is refused: the field keeps what it had.
  template <typename T>
  static void GanzzahlImBereich(int32_t wert, int64_t minimum, int64_t maximum, T& ziel) {
    if (wert >= minimum && wert <= maximum) ziel = static_cast<T>(wert);
  }
  // As above for a factor or divisor: only a finite value above 0 is taken.
  static void PositiveZahl(double wert, float& ziel);
};

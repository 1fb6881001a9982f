#pragma once
// The editing host of landscape files: display options in editor mode, a
// central object of its own while no 3D run lends one, landscape files
// loaded in editing mode (the one being edited and neighbours that serve as
// references), the permanent-way categories and the marks of the editor.
// The landscape editor window works through it.
#include <memory>
#include <string>
#include <vector>

#include "engine3d/Rovu3DGlobaleListen.h"
#include "engine3d/Rovu3DMarkierung.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "models/RovuOberbauKategorie.h"

class TZentralObjekt;
namespace platform::gfx {
class Device;
}

// One file in the editor: the object and where the editor places it.
struct TBearbeiteteDatei {
  std::unique_ptr<TRovu3DRovuLS3Datei> Objekt;
  std::string Datei;  // relative to the data folder
  platform::gfx::Matrix Welt;  // identity
};

class TLandschaftBearbeitung {
 public:
  TLandschaftBearbeitung();
  ~TLandschaftBearbeitung();
  TLandschaftBearbeitung(const TLandschaftBearbeitung&) = delete;
  TLandschaftBearbeitung& operator=(const TLandschaftBearbeitung&) = delete;

  // Loads `datei` (relative to the data folder) in editing mode as file 0,
  // dropping what was open; false (reported) when it cannot be read.
  bool Oeffnen(const std::string& datei);
  // Adds a neighbour file placed at `position`; its index, or -1.
  int32_t NachbarHinzufuegen(const std::string& datei, const platform::gfx::Vector3& position);
  // Writes file 0 (atomically, with its companion in layout 1) under its name
  // or under `datei`; the old pair stays when the save fails.
  bool Speichern(const std::string& datei = {});
  void Schliessen();

  TRovu3DRovuLS3Datei* Objekt(size_t i = 0) const {
    return i < dateien_.size() ? dateien_[i].Objekt.get() : nullptr;
  }
  const std::vector<TBearbeiteteDatei>& Dateien() const { return dateien_; }
  bool Geaendert() const { return Objekt() && Objekt()->Geaendert; }

  // Closes the seams of file `ziel` against the subsets of kind `art` of file
  // `referenz`: 0 snaps corners (and splits edges), 1 moves vertices onto
  // border edges, 2 inserts border points.
  void Fangen(size_t ziel, size_t referenz, uint8_t art, const platform::gfx::Vector3& toleranz, int modus);

  TRovuD3DEinstellungen Einstellungen{true};
  TOberbauKategorien Kategorien;
  TMarkierungsListe Markierungen;

 private:
  bool Laden(const std::string& datei, TBearbeiteteDatei& ziel);

  std::unique_ptr<TZentralObjekt> eigenesZentralObjekt_;
  std::unique_ptr<TGlobaleListen> listen_;
  std::vector<TBearbeiteteDatei> dateien_;
  // What a lending central object held before; given back at the end.
  TGlobaleListen* vorherListen_ = nullptr;
  TRovuD3DEinstellungen* vorherEinstellungen_ = nullptr;
  // A device that draws nothing: it gives the editor's overlays a viewport
  // while no run has a device of its own.
  std::unique_ptr<platform::gfx::Device> geraet_;
  bool geraetGeliehen_ = false;
};

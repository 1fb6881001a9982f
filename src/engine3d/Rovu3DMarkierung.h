#pragma once
// What the editors have selected in the 3D view: marks of whole subsets,
// single triangles and single vertices, kept so that selecting a thing that
// is already selected unselects it; and the screen points of projected
// vertices that a rectangle selection walks through.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Types.h"

class TRovu3DObjekt;
class TSignal;

enum TMarkierungsArt : uint8_t {
  MarkierungVertex = 2,
  MarkierungDreieck = 3,
  // Any other value marks a whole subset of an object of that kind.
};

// Position and angles of a marked thing.
struct TMarkierungsStandort {
  platform::gfx::Vector3 Position;
  platform::gfx::Vector3 Winkel;
};

struct TMarkierungsEintrag {
  uint8_t Art = 0;
  float Abstand = 0;
  platform::gfx::Vector3 Position;
  std::string Text;
  std::string Datei;
  int32_t Subset = -1;
  int32_t Dreieck = -1;
  TRovu3DObjekt* Objekt = nullptr;
  std::unique_ptr<TMarkierungsStandort> Standort;
  TSignal* Signal = nullptr;
  platform::gfx::Matrix Matrix;
  // 0 = corners 1-2, 1 = corners 2-0, 2 = corners 0-1.
  int32_t Kante = 0;
};

class TMarkierungsListe {
 public:
  // Removing a held mark also clears its object's subset marks.
  void BestandEntfernen(size_t index);
  void NeuEntfernen(size_t index);

  // The marks already selected, and those added in the current step.
  std::vector<std::unique_ptr<TMarkierungsEintrag>> Bestand;
  std::vector<std::unique_ptr<TMarkierungsEintrag>> Neu;
};

// Selects by toggling: true when the mark is selected now (it is in `Neu`),
// false when it was held before and both are gone. A signal graphic that is
// held stays selected and the new mark is dropped.
bool MarkierungHinzufuegen(TMarkierungsListe& liste, std::unique_ptr<TMarkierungsEintrag> markierung);

struct T2DPunktEintrag {
  float X = 0, Y = 0;
  platform::gfx::Vector3 Position;
  TRovu3DObjekt* Objekt = nullptr;
  bool Markiert = false;
};

// Screen points with a read cursor.
class T2DPunktListe {
 public:
  int32_t Hinzufuegen(const T2DPunktEintrag& eintrag);
  void Loeschen(size_t index);
  void Leeren();
  size_t Anzahl() const { return eintraege_.size(); }
  const T2DPunktEintrag& operator[](size_t i) const { return eintraege_[i]; }

  void ZumAnfang() { cursor_ = 0; }
  bool AmEnde() const { return cursor_ >= eintraege_.size(); }
  // The entry at the cursor, which moves on; nullptr at the end.
  T2DPunktEintrag* Naechster();

 private:
  std::vector<T2DPunktEintrag> eintraege_;
  size_t cursor_ = 0;
};

// The view the screen points are projected with: the device's viewport and
// the scene's projection and view matrices.
struct TBildProjektion {
  platform::gfx::Viewport Viewport;
  platform::gfx::Matrix Projektion;
  platform::gfx::Matrix View;
};
// The scene's current view; false without a central object or device.
bool SzenenBildProjektion(TBildProjektion& projektion);
// Screen x, y and depth z of a point placed by `welt`; false when it lies
// behind the eye or at depth z <= 0, where it can be neither seen nor picked.
bool PunktProjizieren(const TBildProjektion& projektion, const platform::gfx::Matrix& welt,
                      const platform::gfx::Vector3& punkt, platform::gfx::Vector3& bild);

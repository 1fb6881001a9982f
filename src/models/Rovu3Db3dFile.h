#pragma once
// An object of the ".b3d" text format: its geometry lives in one shared
// record per file (one vertex buffer, and per colour-and-texture subset an
// index buffer, a material and a texture), so every link to the same file
// draws the same copy. There is no writer for the format.
#include <memory>

#include "engine3d/Rovu3DObjekt.h"

struct TRovu3Db3d;

class TRovu3Db3dFile : public TRovu3DObjekt {
 public:
  TRovu3Db3dFile() = default;
  ~TRovu3Db3dFile() override;

  THResult RessourcenFreigeben(TGlobaleListen* listen) override;
  THResult Render(uint32_t flags, const platform::gfx::Matrix& welt) override;
  // Reads the file named by the link into the current lists, or shares the
  // record already there. Links nothing further.
  THResult Laden(void* ziel, TVerknuepfungsParameter& parameter, TVerknuepfungsListe& verknuepfungen) override;
  // These objects cannot be picked.
  int32_t Markieren(const TMarkierAuftrag& auftrag, TMarkierungsListe& liste,
                    const platform::gfx::Matrix& welt) override;
  // One node with the file's name.
  void BaumknotenErzeugen(TObjektBaum& baum, void* knoten, int32_t& dreiecke, int32_t& subsets) override;
  // Shares the record of the same name in the current lists, without a reference.
  std::unique_ptr<TRovu3DObjekt> Klonen() override;
  bool HatInhalt() override;

  const TRovu3Db3d* Datensatz() const { return datensatz_; }

 private:
  TRovu3Db3d* datensatz_ = nullptr;
};

// Makes the scene's object factory create this kind for ".b3d" links.
void Rovu3Db3dFileRegistrieren();

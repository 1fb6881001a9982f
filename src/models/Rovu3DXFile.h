#pragma once
// The 3D object of a ".x" mesh file. Every object that links the same file
// shares one loaded record in the current list set: one mesh holding the whole
// file, and one material and one texture per subset. The markers derive from
// it and build a record of their own that never enters the lists.
#include <memory>
#include <string>

#include "engine3d/Rovu3DMeshes.h"
#include "engine3d/Rovu3DObjekt.h"

namespace platform::gfx {
class MeshDraw;
}

// The ".x" record as this kind fills it, with the device buffers that draw its
// mesh (made on first drawing, on the render thread).
struct TRovu3DXDaten : TRovu3DX {
  TRovu3DXDaten();
  ~TRovu3DXDaten() override;
  std::unique_ptr<platform::gfx::MeshDraw> Zeichner;
};

class TRovu3DXFile : public TRovu3DObjekt {
 public:
  TRovu3DXFile();
  ~TRovu3DXFile() override;

  THResult RessourcenFreigeben(TGlobaleListen* listen) override;
  THResult Render(uint32_t flags, const platform::gfx::Matrix& welt) override;
  THResult Laden(void* ziel, TVerknuepfungsParameter& parameter, TVerknuepfungsListe& verknuepfungen) override;
  void Treffer(const TStrahl& strahl, bool& treffer, platform::gfx::Vector3& position) override;
  // Picking takes the one mesh as subset 0, when the kind table switches
  // this object's kind on.
  int32_t Markieren(const TMarkierAuftrag& auftrag, TMarkierungsListe& liste,
                    const platform::gfx::Matrix& welt) override;
  int32_t RechteckMarkieren(const platform::gfx::Rect& rechteck, uint32_t optionen, const TArtTabelle* arten,
                            TMarkierungsListe& liste, const platform::gfx::Matrix& welt) override;
  void AllesMarkieren(TMarkierungsListe& liste, const TArtTabelle* arten) override;
  // One node with the file's name.
  void BaumknotenErzeugen(TObjektBaum& baum, void* knoten, int32_t& dreiecke, int32_t& subsets) override;
  TRovu3DMesh* Subset(int32_t subset) override;
  void AlleVerticesProjizieren(T2DPunktListe& punkte, bool nurMarkierte, const platform::gfx::Matrix& welt) override;
  THResult BoundingBox(platform::gfx::Vector3& minimum, platform::gfx::Vector3& maximum) override;
  std::unique_ptr<TRovu3DObjekt> Klonen() override;
  bool HatInhalt() override;

  // The record in use; null before loading, after a failed load and after release.
  TRovu3DX* Datei() const { return FDatei; }

 protected:
  // Reads the file into the new record `datei` and appends it to the current
  // list set; on failure the record and its mesh entry are released again.
  // True when the record holds the file.
  bool DateiLaden(std::unique_ptr<TRovu3DXDaten> datei);

  // Uses a record found in the list (which counted this holder) and counts
  // this holder on its mesh, textures and materials.
  void DatensatzTeilen(TRovu3DX* datei);

  // A record the object builds and owns itself (the markers): one mesh record,
  // one nil texture, one black material, all with one holder.
  void EigenenDatensatzAnlegen(const std::string& name);
  TRovu3DMesh* EigenesMesh() const { return eigen_ ? eigen_->mesh.get() : nullptr; }
  // Copies render-flag preset `nummer` (1 "Default", 4 "DefaultHalbtransp")
  // into the record's mesh.
  void VoreinstellungUebernehmen(int32_t nummer);

  TRovu3DX* FDatei = nullptr;

 private:
  struct TEigenerDatensatz {
    std::unique_ptr<TRovu3DXDaten> datei;
    std::unique_ptr<TRovu3DMesh> mesh;
    std::unique_ptr<TRovu3DMaterial> material;
  };
  THResult EigenenDatensatzFreigeben();

  std::unique_ptr<TEigenerDatensatz> eigen_;
};

// Lets the scene graph create this kind for links to ".x" files.
void Rovu3DXFileRegistrieren();

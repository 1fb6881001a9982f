#pragma once
// Terrain from an elevation grid: a grid file of the MICRODEM kind, an
// optional key=value transformation file placing a picture over it, and the
// picture. The grid becomes a textured triangle mesh cut into bands of at
// most 65,536 vertices, held in a landscape record of this object alone and
// drawn like a landscape.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "models/Rovu3DDEMLesen.h"
#include "models/Rovu3DRovuLS3DateiBasis.h"

class TRovu3DDEM : public TRovu3DRovuLS3DateiBasis {
 public:
  TRovu3DDEM();
  ~TRovu3DDEM() override;

  // Builds the terrain of the link's grid file, with the transformation file
  // named by the link's group name; the link's position is then (0, 0, 0).
  // 0, or platform::kFail (reported) when the grid cannot be read or a band fails.
  THResult Laden(void* ziel, TVerknuepfungsParameter& parameter, TVerknuepfungsListe& verknuepfungen) override;
  // Draws with the picture's border white outside its area.
  THResult Render(uint32_t flags, const platform::gfx::Matrix& welt) override;
  THResult RessourcenFreigeben(TGlobaleListen* listen) override;
  std::unique_ptr<TRovu3DObjekt> Klonen() override { return nullptr; }
  // Gives the frame's node the terrain's image.
  void BaumknotenErzeugen(TObjektBaum& baum, void* knoten, int32_t&, int32_t&) override { baum.BildSetzen(knoten, 7); }

  // Reads the grid (relative to the data folder); coordinates become
  // relative to `ursprung`. False, reported, when it cannot be read whole.
  bool DEMLesen(const std::string& dateiname, const platform::gfx::Vector3& ursprung);
  // Reads the transformation file when it exists and names the picture.
  void TransformationLesen(const std::string& dateiname);

  TDEMGitter Gitter;

  std::string Transformation;
  platform::gfx::Vector2 Punkt0_t;
  platform::gfx::Vector2 Skalierung;
  std::string UTMZone;
  platform::gfx::Vector2 Groesse;
  bool Png = false;
  std::string PngDatei;  // relative to the data folder; empty without transformation file

 private:
  // Band `nummer`: `anzahl` rows from row `start`. False when its mesh failed.
  bool BandBauen(int32_t nummer, int32_t start, int32_t anzahl, const TVerknuepfungsParameter& link,
                 const platform::gfx::Vector3& ursprung);
  // The picture as one texture shared by every band; none when missing.
  std::shared_ptr<platform::gfx::Texture> Bild(uint32_t& breite, uint32_t& hoehe);

  std::unique_ptr<TRovu3DLS3Landschaft> FRecord;
  std::vector<std::unique_ptr<TRovu3DMesh>> FMeshes;
  std::vector<std::unique_ptr<TRovu3DTextur>> FTexturen;
  std::vector<std::unique_ptr<TRovu3DMaterial>> FMaterialien;
  std::shared_ptr<platform::gfx::Texture> FBild;
  bool FBildGeladen = false;
  uint32_t FBildBreite = 0, FBildHoehe = 0;
};

// Lets the scene graph create this kind for links of kind 10.
void Rovu3DDEMRegistrieren();

#pragma once
// The in-memory model of a landscape file: the record every object showing
// the same file shares (subsets with their meshes, textures and materials,
// links, animations), the load subset that carries one subset while a file is
// read or written, and the per-object state of a landscape object.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine3d/Rovu3DMeshes.h"
#include "engine3d/Rovu3DObjekt.h"
#include "foundation/RovuXMLObjekt.h"
#include "foundation/VerknuepfungsParameter.h"
#include "models/Rovu3DAnkerpunkt.h"
#include "platform/gfx/Types.h"

// Subset kinds ("ls3Typ") the model treats specially.
inline constexpr uint8_t kLs3TypDummy = 15;  // invisible in the simulator; not kept when read
inline constexpr uint8_t kLs3TypSpitzenlichtVorne = 21;  // 21..24 switched by the light mask

// The material information of one subset.
struct TRovu3DMaterialLS {
  TRovu3DMaterial* Material = nullptr;  // entry of the shared material list
  float Blink = 0;
  float Zwangshelligkeit = 0;
  uint8_t ls3Typ = 0;
  uint8_t GFTyp = 0;
  uint8_t BeleuchtungTyp = 0;
  std::string GruppenName;
};

using TAnimationsNrs = std::vector<int32_t>;

// An animation definition: a function drives the mesh and link animations it names.
struct TRovuAnimationInfo {
  int32_t AniID = 0;
  std::string AniBeschreibung;
  bool AniLoopen = false;
  TAnimationsNrs AniNrs;
};

struct TAniPunkt {
  float AniZeit = 0;
  platform::gfx::Vector3 p;
  platform::gfx::Vector4 q;  // rotation quaternion x, y, z, w
  float AniDimmung = 0;
};

// One mesh or link animation: key points moving a subset or a link.
struct TRovuAnimation {
  int32_t AniNr = 0;
  int32_t AniIndex = 0;
  float AniGeschw = 0;
  uint8_t HatVerschiebung = 0;
  uint8_t HatDrehung = 0;
  std::vector<TAniPunkt> Punkte;
};

// Entries are empty (nullptr) where the file's element had no key point, so
// that indices stay aligned with the file.
using TRovuAnimationsListe = std::vector<std::unique_ptr<TRovuAnimation>>;

// The shared record of one landscape file. Meshes, textures and materials are
// references into the shared lists and are released by count by the object;
// the record owns everything else.
struct TRovu3DLS3Landschaft : TRovu3DLS3 {
  std::vector<std::unique_ptr<TVerknuepfungsParameter>> Verknuepfungen;
  std::unique_ptr<TRovuAnimationsListe> VerknAnimationen;  // none until the first element
  std::vector<TRovu3DMesh*> Meshes;
  std::unique_ptr<TRovuAnimationsListe> MeshAnimationen;   // none until the first element
  std::vector<TRovu3DTextur*> Texturen;   // stage 0 per subset, nullptr when none
  std::vector<TRovu3DTextur*> Texturen2;  // stage 1 per subset
  std::vector<std::unique_ptr<TRovu3DMaterialLS>> Materialien;
  std::unique_ptr<std::vector<std::unique_ptr<TAnkerpunktKlasse>>> Ankerpunkte;  // none until the first element
  std::unique_ptr<std::vector<std::unique_ptr<TRovuAnimationInfo>>> Animationen;  // none until the first element
  // Texture references of an object in editing mode: plain copies, not shared.
  std::vector<std::unique_ptr<TRovu3DTextur>> EigeneTexturen;
  // Held by the first loader while it reads the file into the record, which
  // is in the list already; a later holder waits on it before using the record.
  std::mutex LeseSperre;

  int32_t SubsetAnzahl() const { return static_cast<int32_t>(Meshes.size()); }
};

// One subset while a file is read or written.
struct TLadeSubset : TRovu3DMesh {
  uint8_t LsbModus = 0;  // 0 geometry from elements, 1/2 from the companion in that layout
  uint32_t C = 0, CA = 0, E = 0;
  bool CAGesetzt = false;
  uint8_t ls3Typ = 0, GFTyp = 0, BeleuchtungTyp = 0;
  std::string GruppenName;
  float Zwangshelligkeit = 0, Blink = 0;
  std::optional<TTexturDateiAngaben> Textur, Textur2;

  // Everything but LsbModus back to the state before a "SubSet" element.
  void Zuruecksetzen();
};

// Run-time state of an animation definition.
struct TAnimationsZustand {
  bool Laeuft = false;
  float Geschwindigkeit = 0;
  float Ziel = 0;
  float Wert = 0;
  bool Gesteuert = false;
};

// Run-time state of one mesh or link animation.
struct TAnimationsAblauf {
  int32_t AniIndex = 0;
  float Zeit = 0;
  platform::gfx::Matrix Matrix;  // identity
  float Dimmung = 0;
  bool Zweiteilig = false;
  int32_t Anforderungen = 0;
  int32_t AnforderungenVorher = 0;
};

// The legacy "Typ" of old subsets as subset kind and terrain-shaper kind.
struct TLs3TypPaar {
  uint8_t ls3Typ = 0;
  uint8_t GFTyp = 0;
};
TLs3TypPaar Ls3TypAusAltemTyp(int32_t typ);

// A landscape object: the shared record and what each object keeps of its own.
class TRovu3DRovuLS3DateiBasis : public TRovu3DObjekt {
 public:
  TRovu3DRovuLS3DateiBasis();
  ~TRovu3DRovuLS3DateiBasis() override;

  // Fresh run-time states for the record's animations (one per entry, nullptr
  // for empty animation entries) and no subset marked.
  void ZustaendeAnlegen();

  // The shared record; none before loading and after release.
  TRovu3DLS3Landschaft* LS3 = nullptr;
  std::vector<TAnimationsZustand> AnimationsZustaende;
  int32_t LaufendeAnimationen = 0;
  std::vector<std::unique_ptr<TAnimationsAblauf>> VerknAnimationsAblaeufe;
  std::vector<std::unique_ptr<TAnimationsAblauf>> MeshAnimationsAblaeufe;
  uint8_t Lichtmaske = 0;  // bit n: subsets of kind 21 + n shown
};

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
#include "engine3d/RovuZentralDienste.h"
#include "foundation/RovuXMLObjekt.h"
#include "foundation/VerknuepfungsParameter.h"
#include "models/Rovu3DAnkerpunkt.h"
#include "platform/gfx/Types.h"

namespace platform::gfx {
class Device;
}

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
struct TRovuAnimationInfo : TAnimation {
  int32_t AniID = 0;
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
  // The file's scenery sounds; each object plays copies of its own.
  std::vector<std::unique_ptr<TSzenenSoundBasis>> Sounds;
  // Texture references of an object in editing mode: plain copies, not shared.
  std::vector<std::unique_ptr<TRovu3DTextur>> EigeneTexturen;
  // Held by the first loader while it reads the file into the record, which
  // is in the list already; a later holder waits on it before using the record.
  std::mutex LeseSperre;

  int32_t SubsetAnzahl() const { return static_cast<int32_t>(Meshes.size()); }
  // Free the anchor points, the sounds, and the mesh and link animations,
  // the last first; the lists themselves stay (empty).
  void AnkerpunkteFreigeben();
  void SoundsFreigeben();
  void AnimationenFreigeben();
};

// One subset while a file is read or written.
struct TLadeSubset : TRovu3DMesh {
  uint8_t LsbModus = 0;  // 0 geometry from elements, 1/2 from the companion in that layout
  // With the companion: the counts the landscape file gives for the block
  // ("MeshV", "MeshI"); no array is sized from them before the block is read.
  size_t MeshV = 0, MeshI = 0;
  uint32_t C = 0, CA = 0, E = 0;
  bool CAGesetzt = false;
  // Specular colour and power of the material; files carry neither.
  uint32_t S = 0;
  float Glanz = 100.0f;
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

// The result of building a mesh from an empty vertex or index array.
inline constexpr THResult kMeshLeer = 0xFFFFFFFFu;
// (Re)builds the drawable mesh of a subset from its arrays (whole triangles
// only); a failure is reported and leaves no drawable mesh. 0, kMeshLeer, or
// the drawing layer's error.
THResult SubsetMeshErzeugen(TRovu3DMesh& mesh);

// The widening of a "zZoom" subset at distance `abstand` from the eye:
// growing to 750 m, shrinking again to 1500 m, never below 1.
float ZZoomSkalierung(float zZoom, float faktor, float abstand);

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

  // The record's subset `subset`, or none.
  TRovu3DMesh* Subset(int32_t subset) override;

  // --- drawing and animation, shared with the terrain -----------------------
  // Draws every subset with its material, textures, render flags and
  // animation; always 0.
  THResult Render(uint32_t flags, const platform::gfx::Matrix& welt) override;
  // One animation step over the frame time; `sofort`: every running
  // definition's animations jump to its value.
  void Aktualisieren(float sofort) override;
  // start value, apply-now flag (not 0), speed, target; the numbers are not read.
  int32_t AnimationAbspielen(TAnimation* animation, const std::vector<int32_t>& nummern, float start, float sofort,
                             float geschwindigkeit, float ziel) override;
  // `lichtmaske` becomes the light mask; the definitions of the given
  // functions follow `wert` (playing: as speed; else as position).
  void AnimationSetzen(const std::vector<int32_t>& funktionen, bool endlos, float lichtmaske, float wert,
                       bool abspielen) override;
  // The definition and, in `zustand`, the index of its state (-1: none).
  TAnimation* Animation(int32_t index, int32_t& zustand) override;
  // The last definition of that function id (as one byte).
  TAnimation* AnimationNachFunktion(int32_t funktion, int32_t& zustand) override;
  int32_t AnimationsAnzahl() override;
  bool AnimationLaeuft() override;
  // The state of definition `index`, or none.
  TAnimationsZustand* AnimationsZustand(int32_t index);
  // Fresh states for the record's definitions and animations.
  void AnimationenInitialisieren();

  const std::vector<TVerknuepfungsAnimation>* VerknuepfungsAnimationen() override;
  // The sum of the subsets' depth bias.
  int32_t SortierVersatz() override;
  void AnimationsNamen(std::vector<std::string>& namen) override;

  // --- scenery sounds ---------------------------------------------------------
  // Frees the object's sounds, then copies, registers and starts each of the record's.
  void SoundsInitialisieren();
  // Stops and frees the object's sounds, last first.
  void SoundsFreigeben();
  // Every drawing: the sounds follow the object and the time of day.
  void SoundPositionenSetzen(const platform::gfx::Matrix& welt);
  void SoundsStoppen() override;
  void SoundsStarten() override;
  std::vector<std::unique_ptr<TSzenenSoundBasis>> Sounds;

  // The shared record; none before loading and after release.
  TRovu3DLS3Landschaft* LS3 = nullptr;
  std::vector<TAnimationsZustand> AnimationsZustaende;
  int32_t LaufendeAnimationen = 0;
  std::vector<std::unique_ptr<TAnimationsAblauf>> VerknAnimationsAblaeufe;
  std::vector<std::unique_ptr<TAnimationsAblauf>> MeshAnimationsAblaeufe;
  uint8_t Lichtmaske = 0;  // bit n: subsets of kind 21 + n shown

 private:
  bool AblaeufeFortschreiben(const TRovuAnimationInfo& definition, TAnimationsZustand& zustand,
                             const TRovuAnimationsListe* animationen,
                             std::vector<std::unique_ptr<TAnimationsAblauf>>& ablaeufe, bool sofort);
  void AblaeufeInterpolieren(const TRovuAnimationInfo& definition, const TAnimationsZustand& zustand,
                             const TRovuAnimationsListe* animationen,
                             std::vector<std::unique_ptr<TAnimationsAblauf>>& ablaeufe);
  void SubsetZeichnen(platform::gfx::Device& device, int32_t i, const platform::gfx::Matrix& welt);

  // The link animations as the scene reads them, refreshed every step.
  std::vector<TVerknuepfungsAnimation> FVerknuepfungsAnimationen;
};

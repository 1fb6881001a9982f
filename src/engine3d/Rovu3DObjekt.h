#pragma once
// The base of every object a scene-graph frame can hold: drawing, loading and
// releasing, per-frame update, picking and marking for the editors, mesh
// editing, animation and sounds. Most operations do nothing here and are
// overridden by the kinds that need them; the defaults (platform::kFail, nullptr,
// false, 0) tell a caller that a kind does not support an operation.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/Rovu3DGlobaleListen.h"
#include "foundation/RovuXMLObjekt.h"
#include "platform/Result.h"
#include "platform/gfx/Types.h"

class TGlobaleListen;
class TVerknuepfungsParameter;
class TSignal;
class TRovu3DObjekt;
struct TRovu3DMesh;
struct TMarkierungsEintrag;
class TMarkierungsListe;
class T2DPunktListe;
class TAnkerpunktKlasse;
struct TLadeSubset;
class TRovuD3DEinstellungen;

using THResult = uint32_t;
inline constexpr THResult kOK = 0;
inline constexpr THResult kAbbruch = 0x80004004u;

// Object kinds (`Art`); tables indexed by kind have 13 entries.
enum TObjektArt : uint8_t {
  ArtGleismarker = 0,
  ArtSignalgrafik = 1,
  ArtLandschaft = 4,
  ArtXMesh = 5,
  ArtLs = 6,
  ArtKompass = 8,
  ArtGelaende = 10,
  ArtStandard = 12,
};
inline constexpr size_t kObjektArtAnzahl = 13;
using TArtTabelle = bool[kObjektArtAnzahl];

struct TStrahl {
  platform::gfx::Vector3 Ursprung;
  platform::gfx::Vector3 Richtung;
};

// A pick under the pointer: the ray in the object's own coordinates, the
// pointer's screen position (vertex mode picks the vertex under it), the
// option bits and the editor's kind table (nullptr: every kind takes part).
struct TMarkierAuftrag {
  TStrahl Strahl;
  int32_t MausX = 0;
  int32_t MausY = 0;
  uint32_t Optionen = 0;
  const TArtTabelle* Arten = nullptr;
};

// Option bits of the marking operations.
inline constexpr uint32_t kMarkierenVertices = 1u << 2;
inline constexpr uint32_t kMarkierenDreiecke = 1u << 3;
// How close in screen pixels the mouse must come to a vertex or, scaled by
// the ray distance, a hit to a triangle corner.
inline constexpr int32_t kFangToleranz = 5;
using TVerknuepfungsListe = std::vector<std::unique_ptr<TVerknuepfungsParameter>>;

// What the scene hands down its frames to start an animation: the owners of
// an object name a definition by its description; each object plays the
// first of its own definitions that carries the same one.
struct TAnimation {
  std::string AniBeschreibung;
};

// One animated link of an object: the link it moves, its matrix and dimming.
struct TVerknuepfungsAnimation {
  int32_t Verknuepfung = 0;
  platform::gfx::Matrix Matrix;
  float Dimmung = 0;
};

// The object-tree window as the objects see it: nodes are the window's own
// handles; `bild` is the image index of the node's icon.
class TObjektBaum {
 public:
  virtual ~TObjektBaum() = default;
  // A new child of `eltern` (nullptr: a top node); returns its handle.
  virtual void* KnotenHinzufuegen(void* eltern, const std::string& text, int32_t bild) = 0;
  virtual void BildSetzen(void* knoten, int32_t bild) = 0;
};

class TRovu3DObjekt : public TRovuXMLObjekt {
 public:
  TRovu3DObjekt();
  // Each kind releases its resources in its own destructor.
  ~TRovu3DObjekt() override;
  TRovu3DObjekt(const TRovu3DObjekt&) = delete;
  TRovu3DObjekt& operator=(const TRovu3DObjekt&) = delete;

  // --- picking (every mesh subset) ----------------------------------------
  // Rays are in the mesh's own coordinates; `welt` puts the mesh in the world.
  // The hit point of face `dreieck` at (u, v), its nearest corner, and
  // whether the hit at ray distance `abstand` lies close enough to that corner.
  virtual bool DreieckTreffer(TRovu3DMesh* mesh, int32_t dreieck, float u, float v, float abstand,
                              platform::gfx::Vector3& punkt, platform::gfx::Vector3& ecke);
  // nullptr: the current lists.
  virtual THResult RessourcenFreigeben(TGlobaleListen* listen) = 0;
  // The ray's hit in world coordinates; with `fangen` moved onto the edge
  // opposite the smallest barycentric weight. Fills face, edge, object and
  // matrix of `markierung` (when given).
  virtual void SubsetTreffer(TRovu3DMesh* mesh, const TStrahl& strahl, const platform::gfx::Matrix& welt, bool fangen,
                             bool& treffer, platform::gfx::Vector3& punkt, TMarkierungsEintrag* markierung);
  // Marks the vertex under the mouse (vertex mode), the triangle under the
  // ray (triangle mode) and the subset under the ray, in that order. 1 when
  // the ray hit. `standort`: the subset mark carries the world placement.
  virtual int32_t SubsetMarkieren(TRovu3DMesh* mesh, int32_t subset, const TStrahl& strahl, int32_t mausX,
                                  int32_t mausY, uint32_t optionen, TMarkierungsListe& liste,
                                  const platform::gfx::Matrix& welt, bool standort);
  // Marks the subset when one of its vertices lies in the screen rectangle;
  // landscapes in triangle mode also each triangle lying wholly inside.
  // Returns the number of marks made.
  virtual int32_t SubsetRechteckMarkieren(TRovu3DMesh* mesh, const TRovu3DVertexArray& vertices,
                                          const TRovu3DIndexArray& indizes, const platform::gfx::Matrix& welt,
                                          const platform::gfx::Rect& rechteck, uint32_t optionen,
                                          TMarkierungsListe& liste, int32_t subset);
  // Appends the screen point of every vertex in front of the eye.
  virtual void VerticesProjizieren(T2DPunktListe& punkte, const TRovu3DVertexArray& vertices,
                                   const platform::gfx::Matrix& welt);
  // Marks the whole subset and sets its mark flag, whether or not it was
  // marked before.
  void SubsetMarkierungEintragen(TRovu3DMesh* mesh, int32_t subset, TMarkierungsListe& liste);
  virtual void VerticesUebergeben(int32_t a, const TRovu3DVertexArray& vertices, int32_t b, const std::string& text);
  // Calls RessourcenFreigeben with the same lists.
  virtual THResult Entladen(TGlobaleListen* listen);
  virtual void Aktualisieren(float framezeit);
  virtual THResult Render(uint32_t flags, const platform::gfx::Matrix& welt) = 0;

  // --- editing of vertices and anchors -------------------------------------
  // The adjusting operations leave out subsets of kind `ls3Typ`; `referenz`
  // holds world positions; `toleranz` (a, b, h): a point lies within it when
  // a x b > dx² + dy² and |dz| < h. `welt` places the object.
  virtual void VerticesFangen(uint8_t ls3Typ, const TRovu3DVertexArray& referenz, const platform::gfx::Vector3& toleranz,
                              const platform::gfx::Matrix& welt);
  virtual void VerticesVerschieben(uint8_t ls3Typ, const TRovu3DVertexArray& referenz,
                                   const platform::gfx::Vector3& toleranz, const platform::gfx::Matrix& welt);
  virtual void VerticesAnpassen(uint8_t ls3Typ, const TRovu3DVertexArray& referenz,
                                const platform::gfx::Vector3& toleranz, const platform::gfx::Matrix& welt);
  // The collecting operations take the subsets of kind `ls3Typ` and append world positions.
  virtual void VerticesSammeln(uint8_t ls3Typ, TRovu3DVertexArray& referenz, const platform::gfx::Matrix& welt);
  virtual void RandVerticesSammeln(uint8_t ls3Typ, TRovu3DVertexArray& referenz, const platform::gfx::Matrix& welt);
  // Appends copies of the anchor points, owned by the caller.
  virtual void AnkerpunkteSammeln(std::vector<std::unique_ptr<TAnkerpunktKlasse>>& liste,
                                  const platform::gfx::Matrix& welt);
  // Takes the anchor point over (true) or leaves it with the caller (false).
  virtual bool AnkerpunktHinzufuegen(std::unique_ptr<TAnkerpunktKlasse>& anker);
  virtual void DateiName(std::string& name);
  // Fills `verknuepfungen` with the links of linked files; any failure makes
  // the frame's load fail.
  virtual THResult Laden(void* ziel, TVerknuepfungsParameter& parameter, TVerknuepfungsListe& verknuepfungen) = 0;
  virtual THResult SpeichernUnter(const std::string& datei, int32_t art);
  virtual bool IstSonderobjekt();
  virtual void Treffer(const TStrahl& strahl, bool& treffer, platform::gfx::Vector3& position);
  // Only objects whose kind the table switches on mark anything.
  virtual int32_t Markieren(const TMarkierAuftrag& auftrag, TMarkierungsListe& liste,
                            const platform::gfx::Matrix& welt);
  virtual int32_t RechteckMarkieren(const platform::gfx::Rect& rechteck, uint32_t optionen, const TArtTabelle* arten,
                                    TMarkierungsListe& liste, const platform::gfx::Matrix& welt);
  virtual void SubsetMarkierungSetzen(bool flag, int32_t subset);
  virtual void AllesMarkieren(TMarkierungsListe& liste, const TArtTabelle* arten);
  virtual void TexturKoordinatenBerechnen(int32_t subset, const std::vector<float>& parameter);
  virtual void SubsetUebernehmen(int32_t subset, const TLadeSubset& daten);
  virtual bool SubsetMarkierung(int32_t subset);
  // nullptr: true; else the table's entry for `Art`.
  virtual bool ArtSichtbar(const TArtTabelle* arten);
  virtual TRovu3DMesh* Subset(int32_t subset);
  // Stores any kind 0..12; the value is for the kinds that need it.
  virtual void ArtSetzen(uint8_t art, float wert);
  virtual uint8_t Art();
  // Adds the object's own nodes below (or, for some kinds, sets the image of)
  // its frame's node `knoten`; kinds with subsets add their triangles and
  // subsets to the two counters.
  virtual void BaumknotenErzeugen(TObjektBaum& baum, void* knoten, int32_t& dreiecke, int32_t& subsets);
  // Projects the object's vertices into screen points (only when marked, if asked).
  virtual void AlleVerticesProjizieren(T2DPunktListe& punkte, bool nurMarkierte, const platform::gfx::Matrix& welt);
  virtual THResult BoundingBox(platform::gfx::Vector3& minimum, platform::gfx::Vector3& maximum);
  virtual const TVerknuepfungsListe* Verknuepfungen();
  // The property dialog (subset -1) or the subset editor; `objekte` are the
  // 3D objects of the links in link order. The modal result; 2 when nothing was shown.
  virtual int32_t EigenschaftenAnzeigen(int32_t subset, const std::vector<TRovu3DObjekt*>& objekte, bool nurLesen);
  virtual void VertexVerschieben(const platform::gfx::Vector3& alt, const platform::gfx::Vector3& neu, bool flag,
                                 const platform::gfx::Matrix& welt);
  virtual void MeshesNeuAufbauen(const TRovu3DVertexArray& vertices, const TRovu3DIndexArray& indizes,
                                 const platform::gfx::Matrix& welt);
  virtual std::unique_ptr<TRovu3DObjekt> Klonen() = 0;
  virtual void SubsetVerschieben(const platform::gfx::Vector3& vektor, int32_t subset);
  virtual void SubsetScheren(const platform::gfx::Vector3& vektor, const platform::gfx::Matrix& welt, int32_t subset);
  virtual bool SubsetSchluesselHinzufuegen(int32_t subset, int32_t schluessel);
  virtual void DreieckeVerbundenMarkieren(int32_t subset, int32_t dreieck);
  virtual void MarkierteDreieckeVerschieben(const platform::gfx::Vector3& vektor);
  // Subset -1: every vertex of the marked subsets; else the corners of one triangle.
  virtual void VertexNummernZeichnen(const platform::gfx::Matrix& welt, int32_t subset, int32_t dreieck);
  virtual void AnkerpunktTexteZeichnen(const TRovuD3DEinstellungen* optionen, const platform::gfx::Matrix& welt);
  virtual void OberbauErzeugen();
  virtual int32_t DreieckZeichnen(int32_t subset, int32_t dreieck);
  virtual void DreieckeAbtrennen();
  virtual void DreieckeLoeschen();
  virtual void DreieckeUmdrehen();
  // Mode 0 scales by a, 1 shifts by (a, b), 2 turns by a about the centre of
  // triangle `dreieck`; `saetze` bit 0 texture pair 1, bit 1 pair 2.
  virtual void TexturKoordinatenSkalieren(uint8_t modus, int32_t subset, int32_t dreieck, uint8_t saetze, float a,
                                          float b);
  virtual void DreieckTeilen(const TMarkierungsEintrag& markierung, bool flag);
  virtual void Zusammenfuehren();
  virtual const std::vector<TVerknuepfungsAnimation>* VerknuepfungsAnimationen();

  // --- animation and sound -------------------------------------------------
  virtual int32_t AnimationAbspielen(TAnimation* animation, const std::vector<int32_t>& nummern, float a, float wert,
                                     float b, float c);
  virtual void AnimationSetzen(const std::vector<int32_t>& funktionen, bool flag, float wert, float position,
                               bool flag2);
  virtual void AnimationsNamen(std::vector<std::string>& namen);
  virtual TAnimation* Animation(int32_t index, int32_t& zustand);
  virtual TAnimation* AnimationNachFunktion(int32_t funktion, int32_t& zustand);
  virtual int32_t AnimationsAnzahl();
  virtual bool AnimationLaeuft();
  // Moves the object in the draw order by 2 m per unit.
  virtual int32_t SortierVersatz();
  virtual bool HatInhalt();
  // The link's flags, handed over by the frame before every drawing; kinds
  // that do not read them ignore them.
  virtual THResult FlagsSetzen(uint32_t flags);
  virtual void SoundsStoppen();
  virtual void SoundsStarten();
  virtual void SubsetsUebergeben(std::vector<std::string>& liste);
  virtual void KoordinatenUmrechnen();

  // --- option bits -----------------------------------------------------------
  bool Editiermodus() const { return Bit(1); }
  void EditiermodusSetzen(bool an) { BitSetzen(1, an); }
  bool LsbLesenModus1() const { return Bit(2); }
  void LsbLesenModus1Setzen(bool an) { BitSetzen(2, an); }
  bool LsbLesenModus2() const { return Bit(3); }
  void LsbLesenModus2Setzen(bool an) { BitSetzen(3, an); }
  bool LsbSchreibenModus1() const { return Bit(4); }
  void LsbSchreibenModus1Setzen(bool an) { BitSetzen(4, an); }
  bool LsbSchreibenModus2() const { return Bit(5); }
  void LsbSchreibenModus2Setzen(bool an) { BitSetzen(5, an); }

  // Keeps the texture coordinates (bit 0: pair 1, bit 1: pair 2) of moved
  // vertices consistent with their neighbours; moved vertices get fresh
  // normals. `altePosition` stands in for a moved corner when `mitSich`.
  static void UVAnpassen(TRovu3DVertexArray& vertices, const TRovu3DIndexArray& indizes, uint8_t saetze,
                         const platform::gfx::Vector3& altePosition, bool mitSich,
                         const std::vector<int32_t>& verschoben);

  // A line list of two vertices per vertex: the vertex and its position
  // moved by 0.4 x its normal.
  static TRovu3DVertexArray NormalenLinien(const TRovu3DVertexArray& vertices);
  // Draws those lines in white (emissive only, no textures) through the
  // scene's device; nothing without vertices.
  static THResult NormalenZeichnen(const TRovu3DVertexArray* vertices);

  std::vector<bool> SubsetMarkierungen;
  int32_t VertexGroesse = 40;
  uint8_t FArt = ArtStandard;
  uint32_t Optionen = 0;
  // Darkening 0..1 from the parent's animated link; 0 = none.
  float Dimmung = 0;
  TSignal* Signal = nullptr;

 private:
  bool Bit(int bit) const { return (Optionen >> bit) & 1u; }
  void BitSetzen(int bit, bool an) { Optionen = an ? (Optionen | (1u << bit)) : (Optionen & ~(1u << bit)); }
};

#pragma once
// A node of the scene graph: the link parameters that place one file, at most
// one loaded object, the child frames of the files it links, its matrices and
// its load state. The object list walks the tree every drawn frame and moves
// frames between the states; the loader thread loads them.
//
// The state byte lives in the link parameters. It is written only inside the
// central lock and read without it (atomically), so the walk on the main
// thread and the loader thread agree on it.
//
// While a frame is in `Laedt` its object belongs to whoever loads it: the
// main thread neither reads nor replaces it. The loader thread's frames enter
// and leave `Laedt` on the main thread, so a state check there stays valid
// for as long as the main thread works with the frame.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/Rovu3DObjekt.h"
#include "platform/gfx/Types.h"

class TVerknuepfungsParameter;

enum TFrameZustand : uint8_t {
  Schlummern = 0,
  WartenLaden = 1,
  SofortLaden = 2,
  Laedt = 3,
  Bereit = 4,
  Rendern = 5,
  Loeschen = 6,
  LoeschenMitFrame = 7,
  LoeschenLaeuft = 8,
  LoeschenMitFrameLaeuft = 9,
  LadeFehler = 10,
};

// Link flag bits the frame and the object list read.
inline constexpr uint32_t kFlagAusgeblendet = 1u << 0;
inline constexpr uint32_t kFlagVorrang = 1u << 2;
inline constexpr uint32_t kFlagZurKameraGedreht = 1u << 3;
inline constexpr uint32_t kFlagLoeschsperre = 1u << 4;
inline constexpr uint32_t kFlagNachladen = 1u << 6;
inline constexpr uint32_t kFlagDauerhaft = 1u << 7;

// The classes the object factory can create. Each kind registers its
// creator once its class exists; an unregistered class is not loadable.
enum class TObjektKlasse { Landschaft, Ls, X, B3d, Signalgrafik, Gleismarker, Gelaende, Kompass };
using TObjektErzeuger = std::function<std::unique_ptr<TRovu3DObjekt>(const TVerknuepfungsParameter& parameter)>;
// An empty creator takes the registration back.
void ObjektKlasseRegistrieren(TObjektKlasse klasse, TObjektErzeuger erzeuger);

class TRovu3DFrame {
 public:
  // The root form: "Szene", no parent, identity matrices, default link.
  TRovu3DFrame();
  ~TRovu3DFrame();
  TRovu3DFrame(const TRovu3DFrame&) = delete;
  TRovu3DFrame& operator=(const TRovu3DFrame&) = delete;

  // The frames that exist in the process: every scene together.
  static size_t Anzahl();

  // Read by the walk for every frame, every drawn frame: inline.
  uint8_t Zustand() const { return zustand_->load(std::memory_order_acquire); }
  // Stops the object's sounds when leaving `Rendern`, starts them when
  // entering it, then writes the state inside the central lock.
  void ZustandSetzen(uint8_t zustand);

  // The object factory: kAbbruch for a new file, kOK or platform::kFail. Works from
  // `parameter` when given (the loader thread's copy), else from the frame's.
  THResult ObjektErzeugen(const TVerknuepfungsParameter* parameter = nullptr);

  TRovu3DFrame* KindEinfuegen(size_t index, bool aendern, const TVerknuepfungsParameter& parameter);
  TRovu3DFrame* KindHinzufuegen(const TVerknuepfungsParameter& parameter, bool aendern);
  THResult KindLoeschen(size_t index, bool erzwungen, TGlobaleListen* listen);
  THResult KindEntfernen(TRovu3DFrame* kind, bool erzwungen, TGlobaleListen* listen);
  void KinderLoeschen();
  void KinderUndObjektFreigeben(TGlobaleListen* listen);
  void AllesFreigeben();
  THResult ObjektFreigeben(TRovu3DObjekt* objekt, TGlobaleListen* listen);
  // The held object; index 0 only.
  TRovu3DObjekt* Objekt(int32_t index = 0) const;
  // Hands an object to a frame that holds none (owners of lights and
  // cameras, tests); platform::kFail when it already holds one.
  THResult ObjektSetzen(std::unique_ptr<TRovu3DObjekt> objekt);

  void PositionSetzen(const platform::gfx::Vector3& position, const platform::gfx::Vector3& winkel, bool erzwungen);
  void MatrizenBerechnen(const platform::gfx::Vector3& dP, const platform::gfx::Vector3& dPhi);
  const platform::gfx::Matrix& WeltMatrix() const { return FWeltMatrix; }
  const platform::gfx::Vector3& WeltPosition() const { return FWeltPosition; }

  // `mitKindern`: the whole subtree. Always 0.
  THResult Rendern(const TArtTabelle* arten, bool mitKindern);

  void SichtbarkeitBerechnen(bool mitKindern);
  bool LODPasst() const;
  bool HoechsteLODStufe() const { return HoechsteStufe; }
  const std::string& GruppenName() const;

  void LadenAbschliessen();
  void UnsichtbarkeitAnwenden(bool alle, float wert);
  void SichtbarkeitsmaskeSetzen(uint64_t maske);
  void AnimationNrAbspielen(int32_t index, float wert, float a, float b, float c);
  void AnimationAbspielen(TAnimation* animation, const std::vector<int32_t>& nummern, float a, float wert, float b,
                          float c);
  void AnimationSetzen(const std::vector<int32_t>& funktionen, bool flag, float wert, float position, bool flag2);
  void HelligkeitSetzen(float helligkeit);
  int32_t SortierVersatz() const;

  // One object-tree node per frame that passes the window's filter (4: in
  // `Rendern`, 2: `Bereit`, 1: all others); `knoten` makes a node below a
  // parent node and returns it.
  // Each frame's object adds its own nodes below its frame's node.
  void StatusText(uint8_t filter, const platform::gfx::Vector3& kamera, TObjektBaum& baum, void* elternknoten);
  // The same through a node maker that takes no images.
  using TKnotenErzeugen = std::function<void*(void* eltern, const std::string& text)>;
  void StatusText(uint8_t filter, const platform::gfx::Vector3& kamera, const TKnotenErzeugen& knoten,
                  void* elternknoten);
  // The line alone (no filter).
  std::string StatusZeile(const platform::gfx::Vector3& kamera) const;

  // Any ancestor carries bit 4.
  bool AhnGesperrt() const;

  bool Ausgeblendet() const { return Flag(kFlagAusgeblendet); }
  void AusgeblendetSetzen(bool an) { FlagSetzen(kFlagAusgeblendet, an); }
  bool Vorrang() const { return Flag(kFlagVorrang); }
  bool ZurKameraGedreht() const { return Flag(kFlagZurKameraGedreht); }
  void ZurKameraGedrehtSetzen(bool an) { FlagSetzen(kFlagZurKameraGedreht, an); }
  bool Loeschsperre() const { return Flag(kFlagLoeschsperre); }
  bool Nachladen() const { return Flag(kFlagNachladen); }
  void NachladenSetzen(bool an) { FlagSetzen(kFlagNachladen, an); }
  bool Dauerhaft() const { return Flag(kFlagDauerhaft); }
  void DauerhaftSetzen(bool an) { FlagSetzen(kFlagDauerhaft, an); }

  platform::gfx::Matrix LokaleMatrix;
  platform::gfx::Matrix FWeltMatrix;
  platform::gfx::Matrix VerschiebungsMatrix;
  platform::gfx::Matrix AnimationsMatrix;
  bool AnimationAktiv = false;
  platform::gfx::Vector3 FWeltPosition;
  platform::gfx::Vector3 Position;
  platform::gfx::Vector3 Winkel;
  std::string Name = "Szene";
  uint64_t Unsichtbarkeit = 0;
  uint64_t UnsichtbarkeitAlt = 0;
  int32_t AnzahlAnimationen = 0;
  bool AnimationOberhalb = false;
  TRovu3DFrame* Elternframe = nullptr;
  std::unique_ptr<TRovu3DObjekt> FObjekt;
  // Made with the frame and never replaced: the state byte's address is kept.
  const std::unique_ptr<TVerknuepfungsParameter> Parameter;
  std::vector<std::unique_ptr<TRovu3DFrame>> Kinder;
  // Key of the frame in the render sort tree, set as it is inserted.
  float Sortierwert = 0;
  // 0 wrong level of detail, 1 shown, 2 group switched off in the editor.
  uint8_t Sichtbarkeit = 1;
  bool HoechsteStufe = false;

 private:
  std::atomic<uint8_t>* const zustand_;
  bool Flag(uint32_t bit) const;
  void FlagSetzen(uint32_t bit, bool an);
  // Own matrices from `Position` and `Winkel` and the parent's.
  void EigeneMatrizen();
  void EigeneSichtbarkeit();
};

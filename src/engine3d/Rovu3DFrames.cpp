/*
 * Keeps a tree of placed objects consistent while links are added, loaded, animated, shown and
 * freed. Subtree walks share one pre-order helper, so a parent's matrices and link animations are
 * settled before its children use them. The drawing, matrix and animation walks stop at a frame in
 * `Laedt`, which keeps them away from an object the loader owns. Objects come from a process-wide
 * table of creators, which has to be filled before loading starts. After a load,
 * `LadenAbschliessen` brings the new object's animations in line with the visibility mask of the
 * frame that governs it.
 */
#include "engine3d/Rovu3DFrames.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>

#include "engine3d/Rovu3DGeometrie.h"
#include "engine3d/Rovu3DLichtquelle.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/VerknuepfungsParameter.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"

using namespace platform::gfx;

namespace {

// A function-local static is built on first use, so a creator can be registered even during the
// start-up of another translation unit. The index is not range-checked: a new `TObjektKlasse`
// value needs a larger array.
std::array<TObjektErzeuger, 8>& Erzeuger() {
  static std::array<TObjektErzeuger, 8> erzeuger;
  return erzeuger;
}

// An unregistered class yields null rather than an exception from calling an empty function;
// `ObjektErzeugen` relies on that to try its next choice.
std::unique_ptr<TRovu3DObjekt> Erzeugen(TObjektKlasse klasse, const TVerknuepfungsParameter& parameter) {
  const auto& e = Erzeuger()[size_t(klasse)];
  return e ? e(parameter) : nullptr;
}

// The upper-cased last extension with its dot; empty without one.
std::string Erweiterung(const std::string& datei) {
  const size_t punkt = datei.find_last_of('.');
  const size_t trenner = datei.find_last_of("\\/");
  // A dot inside a folder name is no extension: in "C:\v1.2\haus" the dot is at 5 and the last
  // separator at 7, so the result is empty.
  if (punkt == std::string::npos || (trenner != std::string::npos && punkt < trenner)) return {};
  std::string e = datei.substr(punkt);
  // `toupper` is undefined for negative values, which a plain char can hold for umlauts; hence the
  // cast.
  for (char& c : e) c = char(std::toupper(static_cast<unsigned char>(c)));
  return e;
}

std::string DateinamenTeil(const std::string& pfad) {
  const size_t trenner = pfad.find_last_of("\\/");
  return trenner == std::string::npos ? pfad : pfad.substr(trenner + 1);
}

// Visits `wurzel` and its descendants in pre-order on an explicit stack;
// `besuchen` answers whether to descend into a frame's children.
template <class F>
void Durchlaufen(TRovu3DFrame* wurzel, F&& besuchen) {
  // The children are read after the visit, so a visitor may still change them for the frame it is
  // given. It must not free a frame that already waits on the stack.
  std::vector<TRovu3DFrame*> stapel{wurzel};
  while (!stapel.empty()) {
    TRovu3DFrame* f = stapel.back();
    stapel.pop_back();
    if (!besuchen(f)) continue;
    // Pushed in reverse, so that the first child is popped first and siblings are visited in list
    // order. Empty slots are skipped.
    for (auto it = f->Kinder.rbegin(); it != f->Kinder.rend(); ++it) {
      if (*it) stapel.push_back(it->get());
    }
  }
}

// Frees a whole subtree without recursion: objects go into `listen` deepest
// first, then the frames are destroyed leaf by leaf.
void TeilbaumFreigeben(std::unique_ptr<TRovu3DFrame> wurzel, TGlobaleListen* listen) {
  // `wurzel` must not be null, since the first visit dereferences it. The order is collected first
  // because the release has to run backwards through it.
  std::vector<TRovu3DFrame*> reihe;
  Durchlaufen(wurzel.get(), [&](TRovu3DFrame* f) {
    reihe.push_back(f);
    return true;
  });
  // Reversed pre-order puts each child before its parent, so an object is unloaded while the
  // frames above it still hold theirs.
  for (auto it = reihe.rbegin(); it != reihe.rend(); ++it) {
    if ((*it)->FObjekt) (*it)->ObjektFreigeben((*it)->FObjekt.get(), listen);
  }
  std::vector<std::unique_ptr<TRovu3DFrame>> rest;
  rest.push_back(std::move(wurzel));
  while (!rest.empty()) {
    std::unique_ptr<TRovu3DFrame> f = std::move(rest.back());
    rest.pop_back();
    if (!f) continue;
    // The children move to the work list before `f` is destroyed at the end of the pass. Its
    // destructor then finds neither children nor object and cannot recurse.
    for (auto& k : f->Kinder) rest.push_back(std::move(k));
    f->Kinder.clear();
  }
}

// The object of a frame being loaded is the loader's (see the header).
bool WirdGeladen(const TRovu3DFrame* f) { return f->Zustand() == Laedt; }

// Looks at bits 3 to 0 and ignores higher ones: 6 (bits 1 and 2) gives 2. The value 0 gives the
// same answer as bit 0 alone.
int HoechstesLODBit(uint32_t wert) {
  for (int b = 3; b > 0; --b) {
    if (wert & (1u << b)) return b;
  }
  return 0;
}

}  // namespace

void ObjektKlasseRegistrieren(TObjektKlasse klasse, TObjektErzeuger erzeuger) {
  Erzeuger()[size_t(klasse)] = std::move(erzeuger);
}

namespace {
// Relaxed access is enough because no other data is published through this counter; it only has to
// add up when frames are made on different threads.
std::atomic<size_t> g_frameAnzahl{0};
}  // namespace

size_t TRovu3DFrame::Anzahl() { return g_frameAnzahl.load(std::memory_order_relaxed); }

// `zustand_` may take an address inside `Parameter` because members are initialised in declaration
// order and `Parameter` is declared first. Swapping the two declarations would read an unset
// pointer.
TRovu3DFrame::TRovu3DFrame()
    : Parameter(std::make_unique<TVerknuepfungsParameter>()), zustand_(&Parameter->Zustand) {
  ZurKameraGedrehtSetzen(false);
  g_frameAnzahl.fetch_add(1, std::memory_order_relaxed);
}

TRovu3DFrame::~TRovu3DFrame() {
  g_frameAnzahl.fetch_sub(1, std::memory_order_relaxed);
  // This only reports; the destruction goes on. Whoever destroys frames has to wait for the loader
  // beforehand.
  if (SzenenLadeThreadAktiv()) {
    MeldungAusgeben(Name, "Frame löschen während Thread läuft!", 0);
  }
  // Deep trees must not recurse through the destructors.
  std::vector<std::unique_ptr<TRovu3DFrame>> kinder = std::move(Kinder);
  Kinder.clear();
  for (auto& k : kinder) {
    if (k) TeilbaumFreigeben(std::move(k), SzenenListen());
  }
  if (FObjekt) ObjektFreigeben(FObjekt.get(), SzenenListen());
}

bool TRovu3DFrame::Flag(uint32_t bit) const { return (Parameter->Flags & bit) != 0; }
void TRovu3DFrame::FlagSetzen(uint32_t bit, bool an) {
  Parameter->Flags = an ? (Parameter->Flags | bit) : (Parameter->Flags & ~bit);
}

// The old state is read once at the top and the sound calls run before the lock is taken, so they
// do not hold up other users of the central lock. A change from `Rendern` to `Rendern` neither
// stops nor restarts sounds.
void TRovu3DFrame::ZustandSetzen(uint8_t zustand) {
  const uint8_t alt = Zustand();
  // Only a change into or out of `Rendern` looks at the object: a frame being
  // loaded is in neither.
  const bool ausRendern = alt == TFrameZustand::Rendern && zustand != TFrameZustand::Rendern;
  const bool inRendern = alt != TFrameZustand::Rendern && zustand == TFrameZustand::Rendern;
  if ((ausRendern || inRendern) && FObjekt) {
    if (ausRendern) FObjekt->SoundsStoppen();
    if (inRendern) FObjekt->SoundsStarten();
  }
  std::lock_guard lock(SzenenSperre());
  // The release store pairs with the acquire load in `Zustand()`: a thread that sees the new state
  // also sees what was written before it.
  Parameter->Zustand.store(zustand, std::memory_order_release);
}

// The file extension decides first, the link's `Objektart` second. The finished object is stored
// in the frame at the very end, so a failed attempt leaves the frame without one.
THResult TRovu3DFrame::ObjektErzeugen(const TVerknuepfungsParameter* parameter) {
  const TVerknuepfungsParameter& p = parameter != nullptr ? *parameter : *Parameter;
  if (p.NeueDatei) {
    // A new file has nothing to read, so it gets an empty landscape to edit. An object already
    // present is kept, and the answer is kAbbruch in both cases.
    if (!FObjekt) FObjekt = Erzeugen(TObjektKlasse::Landschaft, p);
    return kAbbruch;
  }
  if (FObjekt) {
    MeldungAusgeben(Name, "Frame-Objekt doppelt initialisiert", 0);
    // The old object would otherwise be lost with its resources.
    ObjektFreigeben(FObjekt.get(), SzenenListen());
  }
  std::optional<TObjektKlasse> klasse;
  const std::string e = Erweiterung(p.Datei.Dateiname);
  if (e == ".LS")
    klasse = TObjektKlasse::Ls;
  else if (e == ".X")
    klasse = TObjektKlasse::X;
  else if (e == ".B3D")
    klasse = TObjektKlasse::B3d;
  else if (e == ".LS3")
    klasse = TObjektKlasse::Landschaft;
  std::unique_ptr<TRovu3DObjekt> objekt = klasse ? Erzeugen(*klasse, p) : nullptr;
  // Reached for an unknown extension and also when the extension's creator is unregistered or
  // returned null. A link without a usable file name can thus still become a compass or a terrain
  // object.
  if (!objekt) {
    switch (p.Objektart) {
      case ArtSignalgrafik:
        objekt = Erzeugen(TObjektKlasse::Signalgrafik, p);
        break;
      case ArtGleismarker:
        objekt = Erzeugen(TObjektKlasse::Gleismarker, p);
        break;
      case ArtGelaende:
        objekt = Erzeugen(TObjektKlasse::Gelaende, p);
        break;
      case ArtKompass:
        objekt = Erzeugen(TObjektKlasse::Kompass, p);
        break;
      default:
        break;
    }
  }
  if (!objekt) {
    MeldungAusgeben("", TextFormatieren(Mehrsprachig.Text("RovuObjektBaum.Unknow"), {p.Datei.Dateiname}), 2);
    FObjekt.reset();
    return platform::kFail;
  }
  // The kind is imposed here for file objects too: an .LS3 file linked as `ArtSignalgrafik` comes
  // from the landscape creator but must count as signal graphics, which `LadenAbschliessen` later
  // looks for.
  if (p.Objektart == ArtSignalgrafik) objekt->ArtSetzen(ArtSignalgrafik, 1234.0f);
  FObjekt = std::move(objekt);
  return kOK;
}

TRovu3DFrame* TRovu3DFrame::KindEinfuegen(size_t index, bool aendern, const TVerknuepfungsParameter& parameter) {
  // An index past the end appends: 10 with three children becomes 3. Inserting in the middle
  // shifts later children, and link animations as well as visibility bits address children by
  // their place in the list.
  index = std::min(index, Kinder.size());
  auto kind = std::make_unique<TRovu3DFrame>();
  kind->Parameter->Kopieren(parameter);
  // The new frame starts asleep whatever state the given parameters were in, because it holds no
  // object yet.
  kind->Parameter->Zustand = Schlummern;
  // Kept files keep what they link; the link's own bit stays as well.
  if (Dauerhaft()) kind->DauerhaftSetzen(true);
  kind->Name = parameter.Datei.Dateiname;
  // The parent has to be set before the position: a frame without one ignores position changes and
  // computes no matrices.
  kind->Elternframe = this;
  TRovu3DFrame* k = kind.get();
  Kinder.insert(Kinder.begin() + std::ptrdiff_t(index), std::move(kind));
  // Forced, because a link at the position and angle the new frame already has would otherwise be
  // skipped and keep its initial matrices.
  k->PositionSetzen(parameter.p, parameter.phi, true);
  k->SichtbarkeitBerechnen(false);
  // The mark is inherited at insertion, so it reaches grandchildren as they are linked in turn.
  if (AnimationOberhalb) k->AnimationOberhalb = true;
  if (aendern && FObjekt) FObjekt->Geaendert = true;
  return k;
}

TRovu3DFrame* TRovu3DFrame::KindHinzufuegen(const TVerknuepfungsParameter& parameter, bool aendern) {
  return KindEinfuegen(Kinder.size(), aendern, parameter);
}

// Starts at the parent; the frame's own lock is not considered, so callers test `Loeschsperre()`
// separately.
bool TRovu3DFrame::AhnGesperrt() const {
  for (const TRovu3DFrame* f = Elternframe; f != nullptr; f = f->Elternframe) {
    if (f->Loeschsperre()) return true;
  }
  return false;
}

THResult TRovu3DFrame::KindLoeschen(size_t index, bool erzwungen, TGlobaleListen* listen) {
  // Without `erzwungen` the frame's own lock counts everywhere, the locks of its ancestors only in
  // the editor. The test comes before the index check, so a locked frame refuses without a
  // message.
  if (!erzwungen && (Loeschsperre() || (SzeneImEditormodus() && AhnGesperrt()))) return platform::kFail;
  if (index >= Kinder.size()) {
    MeldungAusgeben(Name, "ChildFrame nicht in ChildFrame-Liste", 0);
    return platform::kFail;
  }
  // The slot leaves the list before the subtree is freed, so no one walking `Kinder` meets a
  // half-freed child. An empty slot is simply removed and counts as success.
  std::unique_ptr<TRovu3DFrame> kind = std::move(Kinder[index]);
  Kinder.erase(Kinder.begin() + std::ptrdiff_t(index));
  if (kind) TeilbaumFreigeben(std::move(kind), listen);
  if (FObjekt) FObjekt->Geaendert = true;
  return kOK;
}

// Searches direct children, not deeper descendants. A null `kind` matches the first empty slot.
THResult TRovu3DFrame::KindEntfernen(TRovu3DFrame* kind, bool erzwungen, TGlobaleListen* listen) {
  if (Kinder.empty()) return platform::kFail;
  for (size_t i = 0; i < Kinder.size(); ++i) {
    if (Kinder[i].get() == kind) return KindLoeschen(i, erzwungen, listen);
  }
  // Not found: the index one past the end lets `KindLoeschen` apply its lock test and report the
  // missing child in one place.
  return KindLoeschen(Kinder.size(), erzwungen, listen);
}

// Ignores delete locks and does not mark the object as changed. Taking children from the back
// avoids shifting the rest of the list.
void TRovu3DFrame::KinderUndObjektFreigeben(TGlobaleListen* listen) {
  while (!Kinder.empty()) {
    std::unique_ptr<TRovu3DFrame> kind = std::move(Kinder.back());
    Kinder.pop_back();
    if (kind) TeilbaumFreigeben(std::move(kind), listen);
  }
  if (FObjekt) ObjektFreigeben(FObjekt.get(), listen);
}

void TRovu3DFrame::KinderLoeschen() {
  while (!Kinder.empty()) {
    if (!Kinder.front()) {
      Kinder.erase(Kinder.begin());
      continue;
    }
    if (KindLoeschen(0, true, SzenenListen()) != kOK) break;
  }
  // Drops whatever is left if the loop stopped early; those children are then freed by their own
  // destructors.
  Kinder.clear();
}

// The object goes first, so the child deletions that follow find none to mark as changed.
void TRovu3DFrame::AllesFreigeben() {
  if (FObjekt) ObjektFreigeben(FObjekt.get(), SzenenListen());
  KinderLoeschen();
}

// Returns failure in two different situations: for a missing or wrong object nothing is released,
// while after a failed `Entladen` the object is destroyed all the same. After the second case
// `objekt` dangles, so callers must not retry with it.
THResult TRovu3DFrame::ObjektFreigeben(TRovu3DObjekt* objekt, TGlobaleListen* listen) {
  if (!FObjekt) {
    MeldungAusgeben(Name, "Frameobjekt-Liste nicht initialisiert", 0);
    return platform::kFail;
  }
  if (objekt == nullptr) return platform::kFail;
  if (objekt != FObjekt.get()) {
    MeldungAusgeben(Name, "Falsches Frameobjekt", 0);
    return platform::kFail;
  }
  THResult r = kOK;
  try {
    if (failed(FObjekt->Entladen(listen))) r = platform::kFail;
  } catch (...) {
    r = platform::kFail;
  }
  FObjekt.reset();
  return r;
}

TRovu3DObjekt* TRovu3DFrame::Objekt(int32_t index) const {
  // Negative indices are answered like 0.
  if (index > 0) {
    MeldungAusgeben(Name, "Frameobjekt >1 verlangt!", 0);
    return nullptr;
  }
  return FObjekt.get();
}

// A refused object is destroyed on return, since ownership has already passed into the parameter.
THResult TRovu3DFrame::ObjektSetzen(std::unique_ptr<TRovu3DObjekt> objekt) {
  if (FObjekt) return platform::kFail;
  FObjekt = std::move(objekt);
  return kOK;
}

void TRovu3DFrame::PositionSetzen(const Vector3& position, const Vector3& winkel, bool erzwungen) {
  // The comparison is exact. `MatrizenBerechnen` takes differences, so the target is turned into a
  // step from the present values.
  if (erzwungen || !(position == Position) || !(winkel == Winkel)) {
    MatrizenBerechnen(position - Position, winkel - Winkel);
  }
}

// Needs the parent's matrices to be up to date. Products read from left to right: the local
// placement acts first, then the parent's world matrix.
void TRovu3DFrame::EigeneMatrizen() {
  if (Elternframe == nullptr) return;  // the root never moves
  const Matrix t = MatrixAusStandort(Position, {});
  Matrix l = MatrixAusStandort(Position, Winkel);
  // The link animation acts before the placement, so it moves the object about its own origin.
  // `FWeltPosition` comes from `Position` alone and leaves this motion out.
  if (AnimationAktiv) l = AnimationsMatrix * l;
  LokaleMatrix = l;
  FWeltPosition = transformCoord(Position, Elternframe->FWeltMatrix);
  FWeltMatrix = l * Elternframe->FWeltMatrix;
  // Carries shifts and scales down the tree but no rotation; `Rendern` uses it for frames turned
  // to the camera.
  VerschiebungsMatrix = t * Elternframe->VerschiebungsMatrix;
  const Vector3& sk = Parameter->sk;
  if (sk.x != 0 || sk.y != 0 || sk.z != 0) {
    // A zero axis means unscaled: (2, 0, 0) becomes (2, 1, 1), as a real factor of 0 would flatten
    // the object. Multiplied from the left, the scale leaves the frame's origin in place, and
    // children inherit it through the parent's matrix.
    const Matrix s = scalingMatrix(sk.x != 0 ? sk.x : 1, sk.y != 0 ? sk.y : 1, sk.z != 0 ? sk.z : 1);
    FWeltMatrix = s * FWeltMatrix;
    VerschiebungsMatrix = s * VerschiebungsMatrix;
  }
}

// Adds the steps to this frame alone and then refreshes the subtree; zero steps are a plain
// refresh. A frame learns its link animation from its parent's visit, so a call that starts at a
// child keeps the matrix of the last pass through the parent.
void TRovu3DFrame::MatrizenBerechnen(const Vector3& dP, const Vector3& dPhi) {
  if (Elternframe != nullptr) {
    Position = Position + dP;
    Winkel = Winkel + dPhi;
  }
  Durchlaufen(this, [](TRovu3DFrame* f) {
    // A frame being loaded still follows its parent, so its children are
    // placed right when loading ends; its object is not looked at yet.
    f->EigeneMatrizen();
    if (WirdGeladen(f)) return false;
    const std::vector<TVerknuepfungsAnimation>* a = f->FObjekt ? f->FObjekt->VerknuepfungsAnimationen() : nullptr;
    for (size_t i = 0; i < f->Kinder.size(); ++i) {
      TRovu3DFrame* k = f->Kinder[i].get();
      if (k == nullptr) continue;
      // Cleared first, so that a child whose animation entry has gone returns to its plain
      // placement. This happens before the child itself is visited, which is when `EigeneMatrizen`
      // reads the flag.
      k->AnimationAktiv = false;
      if (a == nullptr) continue;
      for (const auto& e : *a) {
        // The entry's number is the position in `Kinder`, empty slots included. The first matching
        // entry wins.
        if (e.Verknuepfung != int32_t(i)) continue;
        k->AnimationsMatrix = e.Matrix;
        k->AnimationAktiv = true;
        if (!WirdGeladen(k) && k->FObjekt) k->FObjekt->Dimmung = e.Dimmung;
        break;
      }
    }
    return true;
  });
}

THResult TRovu3DFrame::Rendern(const TArtTabelle* arten, bool mitKindern) {
  Device* device = SzenenDevice();
  const bool editor = SzeneImEditormodus();
  TRovuD3DEinstellungen* einstellungen = SzenenEinstellungen();
  TRovu3DLichtquelle* szenenlicht = einstellungen != nullptr ? einstellungen->Szenenlicht : nullptr;
  auto einen = [&](TRovu3DFrame* f) {
    TRovu3DObjekt* o = f->FObjekt.get();
    if (o == nullptr) return;
    // A frame turned to the camera takes the scene's rotation in place of its own and its
    // parents', keeping only shifts and scales.
    const Matrix w = f->ZurKameraGedreht() ? SzenenDrehungZ() * f->VerschiebungsMatrix : f->FWeltMatrix;
    if (device != nullptr) device->setTransform(TransformType::World, w);
    const float helligkeit = f->Parameter->Helligkeit;
    // A brightness of 0 means the link sets none. Otherwise the scene light is changed for this
    // one object and put back below, or the next objects would inherit it.
    if (helligkeit != 0 && szenenlicht != nullptr) szenenlicht->HelligkeitSetzen(helligkeit);
    if (auto* licht = dynamic_cast<TRovu3DLichtquelle*>(o)) {
      const Matrix r = rotationZ(f->Winkel.z) * rotationX(f->Winkel.x) * rotationY(f->Winkel.y);
      // A light shines along its local negative z axis. The rotation order here is z, x, y, unlike
      // the x, y, z of `MatrixAusStandort`.
      licht->RichtungSetzen(transformNormal({0, 0, -1}, r));
      licht->Render(0, w);
    } else {
      // In the editor a frame draws when its kind is shown and it is either
      // a priority frame or of a shown group and level of detail.
      const bool zeichnen = !editor || (o->ArtSichtbar(arten) && (f->Vorrang() || f->Sichtbarkeit == 1));
      if (zeichnen) {
        o->FlagsSetzen(f->Parameter->Flags);
        if (o->AnimationLaeuft()) {
          // A running animation may move linked children. Refreshing here, before the walk reaches
          // them, lets them be drawn with current matrices.
          f->MatrizenBerechnen({}, {});
        }
        o->Render(0, w);
      }
    }
    if (helligkeit != 0 && szenenlicht != nullptr) szenenlicht->HelligkeitZuruecksetzen();
  };
  if (!mitKindern) {
    // No state check on this path: the caller must not pass a frame in `Laedt`.
    einen(this);
    return kOK;
  }
  Durchlaufen(this, [&](TRovu3DFrame* f) {
    if (WirdGeladen(f)) return false;
    einen(f);
    return true;
  });
  return kOK;
}

// No bits means the link suits each level. With `LODbit` 6, the settings 2 and 4 fit and 8 does
// not.
bool TRovu3DFrame::LODPasst() const {
  const uint8_t bit = Parameter->LODbit;
  return bit == 0 || (bit & uint32_t(SzenenGrafik().LOD)) != 0;
}

const std::string& TRovu3DFrame::GruppenName() const { return Parameter->GruppenName; }

// Stores a result rather than asking during drawing, so it has to be run again after the detail
// level or a group's visibility changes. It reads no object, which is why loading frames need no
// exception.
void TRovu3DFrame::EigeneSichtbarkeit() {
  if (LODPasst()) {
    Sichtbarkeit = (!SzeneImEditormodus() || SzenenGruppeSichtbar(GruppenName())) ? 1 : 2;
  } else {
    Sichtbarkeit = 0;
  }
  // With `LODbit` 6 and the setting 4 both sides give bit 2, so this is the link's top level; with
  // the setting 2 it is not.
  HoechsteStufe = HoechstesLODBit(Parameter->LODbit) == HoechstesLODBit(uint32_t(SzenenGrafik().LOD));
}

void TRovu3DFrame::SichtbarkeitBerechnen(bool mitKindern) {
  if (!mitKindern) {
    EigeneSichtbarkeit();
    return;
  }
  Durchlaufen(this, [](TRovu3DFrame* f) {
    f->EigeneSichtbarkeit();
    return true;
  });
}

void TRovu3DFrame::SichtbarkeitsmaskeSetzen(uint64_t maske) {
  UnsichtbarkeitAlt = Unsichtbarkeit;
  // Turns "visible" bits into "hidden" bits by flipping bits 0 to 62; bit 63 passes through
  // unchanged. A mask of 5 leaves bits 0 and 2 clear and sets bit 1, which hides the second child
  // if none has animations.
  Unsichtbarkeit = maske ^ uint64_t(INT64_MAX);
  UnsichtbarkeitAnwenden(false, 0);
}

// A child without animations uses one bit, a child with n animations uses n, an empty slot uses
// none. Children with 0, 3 and 0 animations take bit 0, bits 1 to 3 and bit 4. Both loops must
// count alike.
void TRovu3DFrame::UnsichtbarkeitAnwenden(bool alle, float wert) {
  // Bits at or beyond 64 do not exist in the mask: such children and
  // animations are left as they are.
  auto bitGesetzt = [](uint64_t maske, size_t bit) { return bit < 64 && ((maske >> bit) & 1u) != 0; };
  size_t bit = 0;
  for (auto& kp : Kinder) {
    TRovu3DFrame* k = kp.get();
    if (k == nullptr) continue;
    if (k->AnzahlAnimationen <= 0) {
      if (bit < 64) k->AusgeblendetSetzen(bitGesetzt(Unsichtbarkeit, bit));
      ++bit;
      continue;
    }
    // A child with animations stays switched on; its bits act through the animations instead.
    k->AusgeblendetSetzen(false);
    for (int32_t a = 0; a < k->AnzahlAnimationen; ++a, ++bit) {
      if (bit < 64 && (alle || !bitGesetzt(UnsichtbarkeitAlt, bit)))
        k->AnimationNrAbspielen(a, wert, 0.0f, -1.0f, 0.0f);
    }
  }
  // A separate second pass, so that the animations visible now are played after those of the old
  // mask have been run with 0, -1, 0 and have the last word.
  bit = 0;
  for (auto& kp : Kinder) {
    TRovu3DFrame* k = kp.get();
    if (k == nullptr) continue;
    if (k->AnzahlAnimationen <= 0) {
      ++bit;
      continue;
    }
    for (int32_t a = 0; a < k->AnzahlAnimationen; ++a, ++bit) {
      if (bit < 64 && !bitGesetzt(Unsichtbarkeit, bit)) k->AnimationNrAbspielen(a, wert, 1.0f, 1.0f, 1.0f);
    }
  }
}

void TRovu3DFrame::AnimationNrAbspielen(int32_t index, float wert, float a, float b, float c) {
  // A frame being reloaded may still carry the animation count of its last
  // object.
  if (WirdGeladen(this) || !FObjekt) return;
  int32_t zustand = 0;
  TAnimation* animation = FObjekt->Animation(index, zustand);
  // The animation is looked up in this frame's object but played through the whole subtree. Mind
  // the order: `wert` comes before `a` in this method and after it in the one called.
  if (animation != nullptr) AnimationAbspielen(animation, {index}, a, wert, b, c);
}

void TRovu3DFrame::AnimationAbspielen(TAnimation* animation, const std::vector<int32_t>& nummern, float a, float wert,
                                      float b, float c) {
  Durchlaufen(this, [&](TRovu3DFrame* f) {
    if (WirdGeladen(f)) return false;
    if (f->FObjekt) f->FObjekt->AnimationAbspielen(animation, nummern, a, wert, b, c);
    return true;
  });
  // The animation may have changed link matrices, which reach the children only through a refresh.
  MatrizenBerechnen({}, {});
}

void TRovu3DFrame::AnimationSetzen(const std::vector<int32_t>& funktionen, bool flag, float wert, float position,
                                   bool flag2) {
  Durchlaufen(this, [&](TRovu3DFrame* f) {
    const uint8_t z = f->Zustand();
    // Stricter than `AnimationAbspielen`: a frame that is neither ready nor drawn cuts off its
    // whole branch. `Rendern` has to be qualified, since the plain name means the method inside
    // this class.
    if (z != Bereit && z != TFrameZustand::Rendern) return false;
    if (f->FObjekt) f->FObjekt->AnimationSetzen(funktionen, flag, wert, position, flag2);
    return true;
  });
}

// Writes link parameters, not objects, so loading frames take part. A value of 0 gives the subtree
// back to the scene light's own brightness.
void TRovu3DFrame::HelligkeitSetzen(float helligkeit) {
  Durchlaufen(this, [helligkeit](TRovu3DFrame* f) {
    f->Parameter->Helligkeit = helligkeit;
    return true;
  });
}

int32_t TRovu3DFrame::SortierVersatz() const { return FObjekt ? FObjekt->SortierVersatz() : 0; }

void TRovu3DFrame::LadenAbschliessen() {
  // Must come first: if the governing frame is the parent, its bit layout depends on this count.
  AnzahlAnimationen = FObjekt ? FObjekt->AnimationsAnzahl() : 0;
  auto art = [](const TRovu3DFrame* f) {
    return f != nullptr && !WirdGeladen(f) && f->FObjekt ? int(f->FObjekt->Art()) : -1;
  };
  TRovu3DFrame* besitzer = nullptr;
  for (TRovu3DFrame* f = this; f != nullptr; f = f->Elternframe) {
    // Finds the top of the nearest unbroken run of signal graphics. With signal A holding signal B
    // holding this frame, B is passed over because its parent is one too, and A governs.
    if (art(f) == ArtSignalgrafik && art(f->Elternframe) != ArtSignalgrafik) {
      besitzer = f;
      break;
    }
  }
  if (besitzer == nullptr) {
    besitzer = this;
    if (AnimationOberhalb) {
      // An animation above governs instead: the nearest ancestor without the mark takes over. If
      // there is none, the mask is not applied.
      besitzer = nullptr;
      for (TRovu3DFrame* f = Elternframe; f != nullptr; f = f->Elternframe) {
        if (!f->AnimationOberhalb) {
          besitzer = f;
          break;
        }
      }
    }
  }
  if (besitzer != nullptr) besitzer->UnsichtbarkeitAnwenden(true, 1);
}

std::string TRovu3DFrame::StatusZeile(const Vector3& kamera) const {
  // Indexed by the state byte, so the order must follow `TFrameZustand`.
  static constexpr const char* kTexte[] = {
      " [Schlummern]", " [WartenLaden]", " [SofortLaden]",        " [Laedt]",          " [Bereit]",
      " [Rendern]",    " [Loeschen]",    " [Löschen inkl.Frame]", " [Loeschen läuft]", " [Löschen inkl.Frame läuft]",
      " [LadeFehler]"};
  std::string zeile;
  char puffer[256];
  const int32_t animationen = !WirdGeladen(this) && FObjekt ? FObjekt->AnimationsAnzahl() : 0;
  if (animationen > 0) {
    std::snprintf(puffer, sizeof puffer, "(Anis: %d) ", animationen);
    zeile += puffer;
  }
  if (AnimationOberhalb) zeile += " (Ani oberh-->) ";
  zeile += DateinamenTeil(Name);
  const uint8_t z = Zustand();
  if (z < std::size(kTexte)) zeile += kTexte[z];
  // Taken from the matrix, not from `FWeltPosition`, so a link animation shows in the figure.
  const Vector3 g{FWeltMatrix.m[3][0], FWeltMatrix.m[3][1], FWeltMatrix.m[3][2]};
  std::snprintf(puffer, sizeof puffer, "   (Lokal: %.3f/%.3f/%.3f - Global: %.3f/%.3f/%.3f) ", double(Position.x),
                double(Position.y), double(Position.z), double(g.x), double(g.y), double(g.z));
  zeile += puffer;
  std::snprintf(puffer, sizeof puffer, " (phi: %.3f/%.3f/%.3f) ", double(Winkel.x), double(Winkel.y), double(Winkel.z));
  zeile += puffer;
  if (AnimationAktiv) zeile += " +AniAktiv+ ";
  const TVerknuepfungsParameter& p = *Parameter;
  const float faktor = SzenenGrafik().LODSichtweitenFaktor;
  std::snprintf(puffer, sizeof puffer, "  sichtbar von %.1f m  bis  %.1f m", double(p.SichtbarAb * faktor),
                double(p.SichtbarBis * faktor));
  zeile += puffer;
  std::snprintf(puffer, sizeof puffer, "  R=%d m", p.BoundingR);
  zeile += puffer;
  const float abstand = length(g - kamera);
  // Distance to the bounding sphere: 120 m with a radius of 50 gives 70, and 30 m gives 0 because
  // the camera is inside. A negative radius gives -1.
  const float netto = p.BoundingR < 0 ? -1.0f : std::max(abstand - float(p.BoundingR), 0.0f);
  std::snprintf(puffer, sizeof puffer, "  Abst=%.1f m (netto %.1f m)", double(abstand), double(netto));
  zeile += puffer;
  if (Unsichtbarkeit != 0) {
    std::snprintf(puffer, sizeof puffer, " Unsichtbarkeit:%llx", static_cast<unsigned long long>(Unsichtbarkeit));
    zeile += puffer;
  }
  return zeile;
}

void TRovu3DFrame::StatusText(uint8_t filter, const Vector3& kamera, const TKnotenErzeugen& knoten,
                              void* elternknoten) {
  struct TOhneBilder : TObjektBaum {
    const TKnotenErzeugen& knoten;
    explicit TOhneBilder(const TKnotenErzeugen& k) : knoten(k) {}
    void* KnotenHinzufuegen(void* eltern, const std::string& text, int32_t) override {
      // Without a maker the parent node is handed on, so the walk runs through without creating
      // nodes.
      return knoten ? knoten(eltern, text) : eltern;
    }
    void BildSetzen(void*, int32_t) override {}
  } baum(knoten);
  StatusText(filter, kamera, baum, elternknoten);
}

void TRovu3DFrame::StatusText(uint8_t filter, const Vector3& kamera, TObjektBaum& baum, void* elternknoten) {
  struct Eintrag {
    TRovu3DFrame* frame;
    void* eltern;
  };
  std::vector<Eintrag> stapel{{this, elternknoten}};
  while (!stapel.empty()) {
    const Eintrag e = stapel.back();
    stapel.pop_back();
    const uint8_t z = e.frame->Zustand();
    const bool passt = z == TFrameZustand::Rendern ? (filter & 4) != 0
                       : z == Bereit               ? (filter & 2) != 0
                                                   : (filter & 1) != 0;
    // A frame that is filtered out passes on its parent's node, so its children hang below the
    // nearest ancestor shown.
    void* eigener = e.eltern;
    if (passt) {
      eigener = baum.KnotenHinzufuegen(e.eltern, e.frame->StatusZeile(kamera), 0);
      // The object may add nodes of its own through the same tree.
      if (z != Laedt && e.frame->FObjekt) {
        int32_t dreiecke = 0, subsets = 0;
        e.frame->FObjekt->BaumknotenErzeugen(baum, eigener, dreiecke, subsets);
      }
    }
    // Frames being drawn are descended into even when filtered out. With filter 2, a ready child
    // below a drawn root still gets its node, directly under `elternknoten`; other filtered frames
    // end their branch.
    if (!passt && z != TFrameZustand::Rendern) continue;
    for (auto it = e.frame->Kinder.rbegin(); it != e.frame->Kinder.rend(); ++it) {
      if (*it) stapel.push_back({it->get(), eigener});
    }
  }
}

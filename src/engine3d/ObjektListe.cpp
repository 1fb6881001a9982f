/*
 * Moves the frames of a scene through their loading, drawing and unloading states. `Aktualisieren`
 * first walks the tree, which fills the load queue, the render sort tree and the deletion lists.
 * It then has the queue loaded by the loader thread or by `SynchronLaden`. Both ways close a load
 * in `LadenBeenden`, which turns the file's links into child frames, and these feed the queue
 * again. Deletions run only while no loader thread is active, and freeing a scene first stops that
 * thread while still serving its main-thread calls.
 */
#include "engine3d/ObjektListe.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "engine3d/ObjektLadeThread.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DGlobaleListen.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuTimer.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuZahlen.h"
#include "foundation/VerknuepfungsParameter.h"
#include "platform/fs/DataPath.h"
#include "platform/gfx/Math.h"
#include "platform/thread/MainThreadQueue.h"

using namespace platform::gfx;

// The camera and settings are read once before the walk, so all frames are judged by the same
// view. `naechster` and `wartendInReichweite` are results the walk collects.
struct TObjektListe::TWalk {
  TSzenenGrafik grafik;
  bool editor = false;
  TBaumSortiertVk* baum = nullptr;
  Vector3 kamera;
  float blickrichtung = 0;
  float blickneigung = 0;
  float sichtwinkel = 0;
  // Only editor mode lowers this; otherwise the caller gets the start value back.
  float naechster = 1000000.0f;
  int32_t wartendInReichweite = 0;
};

namespace {

// Files can link back to themselves (a file naming itself, two naming each
// other); followed, such links would make frames without end. A link to a
// file among the linking frame's own ancestors is left out, and so is every
// link below this depth, which no real scene reaches.
constexpr int32_t kMaxVerknuepfungsTiefe = 32;

// A file's name as links are compared: letter case and the kind of slash do
// not matter, "." and ".." are resolved.
std::string DateiSchluessel(std::string name) {
  // Where only "/" separates directories, `lexically_normal` would take a backslash for part of a
  // name. Replaced first, "a\b\..\c" and "a/c" give the same key.
  std::replace(name.begin(), name.end(), '\\', '/');
  return platform::foldedName(std::filesystem::path(name).lexically_normal().generic_string());
}

// The links that may become child frames of `frame`; the others are reported.
void VerknuepfungenPruefen(const TRovu3DFrame& frame, TVerknuepfungsListe& verknuepfungen) {
  if (verknuepfungen.empty()) return;
  const std::string& datei = frame.Parameter->Datei.Dateiname;
  std::vector<std::string> ahnen;
  int32_t tiefe = 0;
  // The frame itself counts as level 1, and the loop stops at 33 even if the chain is longer. A
  // frame with 31 ancestors gives 32 and keeps its links; one with 32 ancestors gives 33 and loses
  // them all.
  for (const TRovu3DFrame* f = &frame; f != nullptr && tiefe <= kMaxVerknuepfungsTiefe; f = f->Elternframe) {
    ++tiefe;
    if (!f->Parameter->Datei.Dateiname.empty()) ahnen.push_back(DateiSchluessel(f->Parameter->Datei.Dateiname));
  }
  if (tiefe > kMaxVerknuepfungsTiefe) {
    MeldungAusgeben(datei, "Verknüpfungen tiefer als " + std::to_string(kMaxVerknuepfungsTiefe) +
                               " Ebenen werden übergangen", 2);
    verknuepfungen.clear();
    return;
  }
  std::erase_if(verknuepfungen, [&](const std::unique_ptr<TVerknuepfungsParameter>& v) {
    // A link without a file name cannot close a circle, so it stays. Null entries stay too and are
    // skipped when `LadenBeenden` makes the children.
    if (!v || v->Datei.Dateiname.empty()) return false;
    if (std::find(ahnen.begin(), ahnen.end(), DateiSchluessel(v->Datei.Dateiname)) == ahnen.end()) return false;
    MeldungAusgeben(datei, "Verknüpfung auf " + v->Datei.Dateiname +
                               " übergangen: die Datei verknüpft sich damit selbst (im Kreis)", 2);
    return true;
  });
  // Said once while the scenes stay full.
  static std::atomic<bool> gemeldet{false};
  const size_t grenze = TObjektListe::MaxFrames.load(std::memory_order_relaxed);
  // The batch is taken whole or not at all: with a limit of 200000, 199990 frames and 11 links
  // give 200001, and all 11 are dropped.
  if (TRovu3DFrame::Anzahl() + verknuepfungen.size() <= grenze) {
    // The message is armed again only below half the limit, so a count hovering around the limit
    // does not repeat it.
    if (TRovu3DFrame::Anzahl() < grenze / 2) gemeldet = false;
    return;
  }
  if (!gemeldet.exchange(true)) {
    MeldungAusgeben(datei, "Die Szene hat " + std::to_string(TRovu3DFrame::Anzahl()) +
                               " Objekte, mehr als erlaubt (" + std::to_string(grenze) +
                               "): weitere Verknüpfungen werden übergangen",
                    2);
  }
  verknuepfungen.clear();
}

struct TAbstaende {
  // `dh` is the horizontal distance to the frame's centre and `nh` the one to its bounding circle.
  // `a` and `b` are the near and far limits of drawing, `p` the distance within which loading
  // starts.
  float dh = 0, nh = 0, a = 0, b = 0, p = 0;
};

TAbstaende AbstaendeBerechnen(const TRovu3DFrame& f, const Vector3& c, const TSzenenGrafik& k) {
  const TVerknuepfungsParameter& par = *f.Parameter;
  const Vector3& w = f.WeltPosition();
  TAbstaende r;
  // Height is left out on purpose of range tests: a frame at (30, 40) seen from (0, 0) has `dh` 50
  // at any height. With `BoundingR` 20, `nh` is 30; inside the circle it is 0.
  r.dh = std::sqrt((w.x - c.x) * (w.x - c.x) + (w.y - c.y) * (w.y - c.y));
  r.nh = std::max(r.dh - float(par.BoundingR), 0.0f);
  r.a = par.SichtbarAb * k.LODSichtweitenFaktor;
  // The horizon caps the far limit after scaling, so a larger LOD factor cannot push drawing
  // beyond it.
  r.b = std::min(par.SichtbarBis * k.LODSichtweitenFaktor, float(k.Horizont));
  r.p = float(k.VorladeSichtweite) * par.Vorlade;
  return r;
}

// Includes height, unlike `dh`; it serves the sort order and the editor's nearest distance, not
// the range tests.
float Raumabstand(const TRovu3DFrame& f, const Vector3& c) { return length(f.WeltPosition() - c); }

bool InReichweite(const TRovu3DFrame& f, const TAbstaende& a) {
  // `HoechsteStufe` lifts the near limit, so such a frame stays in range however close the camera
  // comes. Both limits are inclusive.
  return (a.nh >= a.a || f.HoechsteStufe) && a.nh <= a.b && !f.Ausgeblendet();
}

}  // namespace

namespace {

TStackEintrag NeuerEintrag() {
  TStackEintrag e;
  e.Listen = std::make_shared<TGlobaleListen>();
  return e;
}

// The central object gets a bare pointer; the `shared_ptr` in the stack entry keeps the lists
// alive. Whoever drops that entry must clear or replace the pointer here.
void ZentraleListenSetzen(TGlobaleListen* listen) {
  if (ZentralObjekt != nullptr) ZentralObjekt->GlobaleListen = listen;
}

}  // namespace

TObjektListe::TObjektListe() : Loeschlisten([this](TRovu3DFrame* f) { FrameLoeschen(f); }) {
  Stapel.push_back(NeuerEintrag());
  AktuellerEintrag = Stapel.front();
}

TObjektListe::~TObjektListe() { AllesFreigeben(); }

void TObjektListe::LadeThreadBeenden() {
  if (!ladeThread_) return;
  // The order matters: the stop flag is set first, so the wait lasts for the frame in hand and the
  // emptying of the queue, not for loading all that is queued.
  ladeThread_->Abbrechen();
  LadeThreadAbwarten();
}

bool TObjektListe::LadeThreadAktiv() const { return SzenenLadeThreadAktiv(); }

void TObjektListe::LadeThreadAbwarten() {
  // The thread hands calls to the main thread and waits for them: keep
  // running them until it has ended.
  while (SzenenLadeThreadAktiv()) {
    // A plain join here would deadlock: the thread would wait in `synchronize` for the main
    // thread, and the main thread for the thread. This must therefore run on the main thread.
    platform::MainThreadQueue::instance().waitAndDrain(std::chrono::milliseconds(1));
  }
  // Clearing the active flag is the last thing the thread does, so the join in this destructor is
  // short.
  ladeThread_.reset();
}

void TObjektListe::SzeneSetzen(TRovu3DFrame* wurzel, TRovu3DFrame* inhalt) {
  Wurzel = wurzel;
  Stapel.front().Frame = inhalt;
  // `AktuellerEintrag` is a copy, so it must be taken again whenever the front entry changes.
  AktuellerEintrag = Stapel.front();
  ZentraleListenSetzen(Stapel.front().Listen.get());
}

void TObjektListe::Zuruecksetzen() {
  AllesFreigeben();
  // `AllesFreigeben` leaves entries without frame or lists; they are replaced by a single one with
  // new lists.
  Stapel.assign(1, NeuerEintrag());
  AktuellerEintrag = Stapel.front();
  ZentraleListenSetzen(Stapel.front().Listen.get());
  Loeschlisten.Leeren();
}

void TObjektListe::AllesFreigeben() {
  // Must come first: the thread may be loading into a frame that is about to be freed, and its
  // closing step would still write to it.
  LadeThreadBeenden();
  for (auto& e : Stapel) {
    if (e.Frame == nullptr) continue;
    // A frame with a parent belongs to that parent's `Kinder` and has to be removed through it.
    // Only one without a parent is deleted directly.
    if (e.Frame->Elternframe != nullptr) {
      e.Frame->Elternframe->KindEntfernen(e.Frame, true, e.Listen.get());
    } else {
      e.Frame->KinderUndObjektFreigeben(e.Listen.get());
      delete e.Frame;
    }
    // Cleared so that a second call, such as the destructor's after an earlier release, skips the
    // entry.
    e.Frame = nullptr;
  }
  // The lists go with their scene part; the central object must not keep them.
  for (auto& e : Stapel) {
    if (e.Listen && ZentralObjekt != nullptr && ZentralObjekt->GlobaleListen.load() == e.Listen.get()) {
      ZentraleListenSetzen(nullptr);
    }
    e.Listen.reset();
  }
  // The copy shares ownership of the lists, so they would outlive the loop above if it were kept.
  AktuellerEintrag = TStackEintrag{};
  WarteschlangeLeeren();
  // Queued deletions point into the freed scene.
  Loeschlisten.Leeren();
}

void TObjektListe::Ladepause() {
  // Updates that find the loader thread running do not count. Otherwise updates 1 to 8 see the
  // values 8 to 1 and load synchronously, and the 9th sees 0 and lets the clock run again.
  FLadepause = 8;
  if (TRovuTimer* uhr = SzenenTimer()) uhr->Pausieren(true);
}

size_t TObjektListe::WarteschlangeAnzahl() const {
  std::lock_guard lock(warteschlangeSperre_);
  return warteschlange_.size();
}

TRovu3DFrame* TObjektListe::WarteschlangeErster() const {
  std::lock_guard lock(warteschlangeSperre_);
  // Only looks; removal is a separate call with its own lock. The pair fits together because
  // entries are taken off on the main thread only.
  return warteschlange_.empty() ? nullptr : warteschlange_.front();
}

void TObjektListe::WarteschlangeAnhaengen(TRovu3DFrame* frame) {
  std::lock_guard lock(warteschlangeSperre_);
  warteschlange_.push_back(frame);
}

void TObjektListe::WarteschlangeErstenEntfernen() {
  std::lock_guard lock(warteschlangeSperre_);
  if (!warteschlange_.empty()) warteschlange_.pop_front();
}

void TObjektListe::WarteschlangeLeeren() {
  std::lock_guard lock(warteschlangeSperre_);
  warteschlange_.clear();
}

float TObjektListe::Aktualisieren(const TRovu3DKamera& kamera, float& naechster, float sichtwinkel) {
  TWalk walk;
  walk.grafik = SzenenGrafik();
  walk.editor = SzeneImEditormodus();
  walk.baum = SzenenSortierBaum();
  walk.kamera = kamera.Position();
  walk.blickrichtung = kamera.Blickrichtung();
  walk.blickneigung = kamera.Blickneigung();
  walk.sichtwinkel = sichtwinkel;
  Zaehler = 0;
  if (Wurzel != nullptr) BaumDurchlaufen(walk);
  naechster = walk.naechster;

  // While the thread runs, the whole block is skipped: no second thread is started, the pause does
  // not count down and deletions keep waiting in their lists.
  if (!SzenenLadeThreadAktiv()) {
    TRovuTimer* uhr = SzenenTimer();
    if (FLadepause == 0 && uhr != nullptr) uhr->Pausieren(false);
    if (WarteschlangeAnzahl() > 0) {
      // Editor mode, a load pause, the graphics setting, a missing central object or an earlier
      // refused start each force loading on the main thread.
      const bool imThread = !walk.editor && FLadepause < 1 && walk.grafik.LadeThread && SzenenZentraleVorhanden() &&
                            !ohneLadeThread_;
      // A refused start falls through to `SynchronLaden` in the same update, so the queued frames
      // are not left waiting.
      if (!imThread || !ThreadStarten()) SynchronLaden();
    }
    if (FLadepause > 0) --FLadepause;
    // Asked again because `ThreadStarten` may just have raised the flag. If it is still down, the
    // queue was empty or `SynchronLaden` has drained it, so no queued pointer can refer to a frame
    // deleted here.
    if (!SzenenLadeThreadAktiv()) {
      Loeschlisten.Abarbeiten();
      Loeschlisten.Leeren();
    }
  }
  // A waiting frame within its far limit counts 1.5, another one 0.5, and 700 points are full
  // load. With `Zaehler` 200 and 100 of them in range, (100 + 100) / 7000 * 10 gives about 0.29.
  Ladelast = std::min((float(Zaehler) * 0.5f + float(walk.wartendInReichweite)) / 7000.0f * 10.0f, 1.0f);
  return Ladelast;
}

bool TObjektListe::ImSichtkegel(const TWalk& walk, const TRovu3DFrame& frame, float dh) const {
  const float r = float(frame.Parameter->BoundingR);
  // The camera stands within the frame's circle or almost at its centre, where a direction means
  // nothing. This also keeps the division below away from zero.
  if (r >= dh || dh <= 0.1f) return true;
  // Looking straight down (sin 0) admits every direction.
  const float haelfte = (walk.sichtwinkel / 2) / std::sin(std::fabs(0.8f * walk.blickneigung));
  const Vector3& w = frame.WeltPosition();
  const float richtung = WinkelAusKomponenten(w.y - walk.kamera.y, w.x - walk.kamera.x);
  const float delta = std::fabs(WinkelNormieren(richtung - walk.blickrichtung));
  // The circle's own angular size widens the cone, so an object is kept while its edge is still in
  // view: radius 10 at distance 20 adds arcsin 0.5, a twelfth of a full turn.
  return haelfte + std::fabs(ArcSinTabelle(r / dh)) > delta;
}

// Depth-first with an explicit stack, the root at depth 1. Each frame's state is handled on its
// first visit, and `absteigen` decides whether its children are reached at all in this update.
void TObjektListe::BaumDurchlaufen(TWalk& walk) {
  struct Eintrag {
    TRovu3DFrame* frame;
    int32_t tiefe;
    // Set for the second visit that inserts the frame after its children,
    // with its distance already known.
    bool nurEinfuegen;
    float ds;
  };
  std::vector<Eintrag> stapel{{Wurzel, 1, false, 0}};
  auto einfuegen = [&](TRovu3DFrame* f, float ds) {
    TRovu3DObjekt* o = f->FObjekt.get();
    if (o != nullptr && o->HatInhalt() && walk.baum != nullptr) {
      // The offset shifts the sort distance by two units per step: offset 5 at distance 100 sorts
      // like 110.
      walk.baum->Einfuegen(f, f->Vorrang(), 2.0f * float(f->SortierVersatz()) + ds);
    }
  };

  while (!stapel.empty()) {
    const Eintrag e = stapel.back();
    stapel.pop_back();
    TRovu3DFrame* f = e.frame;
    if (e.nurEinfuegen) {
      einfuegen(f, e.ds);
      continue;
    }
    // Negative radii are special: -1 means no range or view test once loaded, and any negative
    // value lets a sleeping frame load at any distance.
    const int32_t r = f->Parameter->BoundingR;
    bool absteigen = false;
    // A frame that starts to be drawn goes into the sort tree before its
    // children, one already drawn after them.
    bool einfuegenVorKindern = false;
    bool danachEinfuegen = false;
    std::vector<TRovu3DFrame*> neu;
    auto ds = [&] { return Raumabstand(*f, walk.kamera); };
    const uint8_t zustand = f->Zustand();

    if (!walk.editor) {
      switch (zustand) {
        case Schlummern: {
          const TAbstaende a = AbstaendeBerechnen(*f, walk.kamera, walk.grafik);
          if ((a.nh < a.p || r < 0) && f->Sichtbarkeit == 1) {
            ++Zaehler;
            // Queueing and the state change need no common lock, since the thread takes its frames
            // in a call that runs on the main thread, never in the middle of this walk.
            WarteschlangeAnhaengen(f);
            f->ZustandSetzen(WartenLaden);
          }
          break;
        }
        case WartenLaden:
        case Laedt: {
          ++Zaehler;
          const TAbstaende a = AbstaendeBerechnen(*f, walk.kamera, walk.grafik);
          if (a.nh < a.b) ++walk.wartendInReichweite;
          break;
        }
        case SofortLaden:
          // Loads during the walk itself. `neu` is not used further, as `LadenBeenden` has already
          // queued the children.
          FrameLaden(f, TLadeArt::Sofort, neu);
          break;
        case Bereit: {
          if (r == -1) {
            f->ZustandSetzen(TFrameZustand::Rendern);
            f->LadenAbschliessen();
            absteigen = einfuegenVorKindern = true;
            break;
          }
          const TAbstaende a = AbstaendeBerechnen(*f, walk.kamera, walk.grafik);
          // The margin of 100 keeps a frame at the edge from loading and unloading in turn: with
          // `p` 1000 it is queued below 1000 and given up only beyond 1100. Permanent frames stay
          // loaded.
          if (a.nh > a.p + 100) {
            if (!f->Dauerhaft()) f->ZustandSetzen(Loeschen);
          } else if (InReichweite(*f, a) && f->Sichtbarkeit == 1 && ImSichtkegel(walk, *f, a.dh)) {
            f->ZustandSetzen(TFrameZustand::Rendern);
            f->LadenAbschliessen();
            absteigen = einfuegenVorKindern = true;
          }
          break;
        }
        case TFrameZustand::Rendern: {
          absteigen = true;
          if (r != -1) {
            const TAbstaende a = AbstaendeBerechnen(*f, walk.kamera, walk.grafik);
            if (!(InReichweite(*f, a) && f->Sichtbarkeit == 1 && ImSichtkegel(walk, *f, a.dh))) {
              f->ZustandSetzen(Bereit);
              // The children are not visited, so a whole subtree drops out together with its
              // parent, whatever states the children still hold.
              absteigen = false;
            }
          }
          // A frame leaving the range is drawn one last time.
          danachEinfuegen = true;
          break;
        }
        case Loeschen:
          // The new state keeps later walks from listing the frame twice, since deletions may wait
          // several updates for the loader thread.
          f->ZustandSetzen(LoeschenLaeuft);
          Loeschlisten.Hinzufuegen(e.tiefe, f);
          break;
        case LoeschenMitFrame:
          f->ZustandSetzen(LoeschenMitFrameLaeuft);
          Loeschlisten.Hinzufuegen(e.tiefe, f);
          break;
        default:
          break;
      }
    } else {
      if ((zustand == Bereit || zustand == TFrameZustand::Rendern) && f->FObjekt && f->FObjekt->Art() != ArtKompass &&
          f->FObjekt->Art() != ArtGelaende) {
        // Measured to the surface of the bounding sphere: distance 120 with radius 20 gives 100,
        // and inside the sphere 0.
        walk.naechster = std::min(walk.naechster, std::max(ds() - float(r), 0.0f));
      }
      switch (zustand) {
        case Schlummern:
          // The editor queues every sleeping frame it reaches, with no test of distance or
          // visibility.
          ++Zaehler;
          WarteschlangeAnhaengen(f);
          f->ZustandSetzen(WartenLaden);
          break;
        case SofortLaden:
          FrameLaden(f, TLadeArt::Sofort, neu);
          break;
        case Laedt:
          ++Zaehler;
          break;
        case Bereit: {
          const TAbstaende a = AbstaendeBerechnen(*f, walk.kamera, walk.grafik);
          if (r == -1) {
            // Only the state changes here; the frame is inserted and its children are visited from
            // the next walk on.
            f->ZustandSetzen(TFrameZustand::Rendern);
          } else if (f->Vorrang()) {
            f->ZustandSetzen(TFrameZustand::Rendern);
            absteigen = einfuegenVorKindern = true;
          } else if (InReichweite(*f, a) && f->Sichtbarkeit != 0 && ImSichtkegel(walk, *f, a.dh)) {
            f->ZustandSetzen(TFrameZustand::Rendern);
            f->LadenAbschliessen();
            // A `Sichtbarkeit` other than 0 and 1 leaves the frame itself out of the sort tree but
            // still leads to its children.
            einfuegenVorKindern = f->Sichtbarkeit == 1;
            absteigen = true;
          }
          break;
        }
        case TFrameZustand::Rendern: {
          const TAbstaende a = AbstaendeBerechnen(*f, walk.kamera, walk.grafik);
          // The editor inserts a drawn frame before its children as well.
          if (r == -1 || f->Vorrang()) {
            absteigen = einfuegenVorKindern = true;
          } else if (InReichweite(*f, a) && f->Sichtbarkeit != 0 && ImSichtkegel(walk, *f, a.dh)) {
            einfuegenVorKindern = f->Sichtbarkeit == 1;
            absteigen = true;
          } else {
            f->ZustandSetzen(Bereit);
          }
          break;
        }
        case Loeschen:
          f->ZustandSetzen(LoeschenLaeuft);
          Loeschlisten.Hinzufuegen(e.tiefe, f);
          break;
        case LoeschenMitFrame:
          MeldungAusgeben(f->Name, "ObjBaum_LoeschenInklFrame im Editormodus benutzt", 0);
          break;
        default:
          break;
      }
    }

    if (einfuegenVorKindern) einfuegen(f, ds());
    // Pushed before the children and so popped after the whole subtree, which puts the frame
    // behind all its descendants in insertion order.
    if (danachEinfuegen) stapel.push_back({f, e.tiefe, true, ds()});
    if (!absteigen) continue;
    const bool hell = f->Zustand() == TFrameZustand::Rendern && f->Parameter->Helligkeit != 0;
    // Pushed in reverse so that the first child is popped first and siblings keep their order.
    for (auto it = f->Kinder.rbegin(); it != f->Kinder.rend(); ++it) {
      TRovu3DFrame* kind = it->get();
      if (kind == nullptr) continue;
      const uint8_t z = kind->Zustand();
      // A frame in `Laedt` may be in the thread's hands, and the deletion states already wait in
      // the lists. `LadeFehler` is skipped too, so a failed child is not tried again by the walk.
      if (z == Laedt || z == LoeschenLaeuft || z == LoeschenMitFrameLaeuft || z == LadeFehler) continue;
      // A parent's nonzero brightness overwrites the child's, and passes down one level after
      // another as long as the frames are being drawn.
      if (hell) kind->Parameter->Helligkeit = f->Parameter->Helligkeit;
      stapel.push_back({kind, e.tiefe + 1, false, 0});
    }
  }
}

bool TObjektListe::FrameLaden(TRovu3DFrame* frame, TLadeArt art, std::vector<TRovu3DFrame*>& neueKinder) {
  try {
    const THResult r = frame->ObjektErzeugen();
    // `kAbbruch` is not treated as an error: the frame becomes `Bereit` without `Laden` being run
    // and without children.
    if (r == kAbbruch) {
      frame->ZustandSetzen(Bereit);
      return false;
    }
    if (r != kOK) {
      frame->ZustandSetzen(LadeFehler);
      return false;
    }
    frame->ZustandSetzen(Laedt);
    TVerknuepfungsParameter& p = *frame->Parameter;
    if (art == TLadeArt::Synchron && Fortschritt) Fortschritt(p.Datei.Dateiname);
    TVerknuepfungsListe verknuepfungen;
    const bool geladen = frame->FObjekt->Laden(nullptr, p, verknuepfungen) == kOK;
    return LadenBeenden(frame, geladen, verknuepfungen, art, neueKinder);
  } catch (...) {
    frame->ZustandSetzen(LadeFehler);
    return false;
  }
}

bool TObjektListe::LadenBeenden(TRovu3DFrame* frame, bool geladen, TVerknuepfungsListe& verknuepfungen, TLadeArt art,
                                std::vector<TRovu3DFrame*>& neueKinder) {
  const bool editor = SzeneImEditormodus();
  TRovu3DObjekt* o = frame->FObjekt.get();
  if (!geladen || o == nullptr) {
    frame->ZustandSetzen(LadeFehler);
    // Outside the editor the object of a failed load is released at once; the editor keeps it.
    if (!editor && o != nullptr) frame->ObjektFreigeben(o, AktuellerEintrag.Listen.get());
    return false;
  }
  TVerknuepfungsParameter& p = *frame->Parameter;
  // A radius still at -2 after loading gets a very large value, and from then on the normal range
  // tests apply: at distance 50000, `nh` is 10000.
  if (p.BoundingR == -2) p.BoundingR = 40000;
  if (o->VerknuepfungsAnimationen() != nullptr) frame->AnimationOberhalb = true;
  if (art == TLadeArt::Sofort && p.Objektart != ArtStandard) o->ArtSetzen(p.Objektart, float(p.BoundingR));
  VerknuepfungenPruefen(*frame, verknuepfungen);
  for (auto& v : verknuepfungen) {
    if (v) neueKinder.push_back(frame->KindHinzufuegen(*v, false));
  }
  // Goes over the whole vector, so callers must pass it in empty, or older entries would be queued
  // again.
  for (TRovu3DFrame* kind : neueKinder) {
    if (art == TLadeArt::Sofort) {
      // For `Thread` neither branch applies: the loader's closing call queues the children itself.
      // With `Nachladen` outside the editor, a synchronous load leaves them unqueued as well.
      WarteschlangeAnhaengen(kind);
    } else if (art == TLadeArt::Synchron && !(frame->Nachladen() && !editor)) {
      kind->ZustandSetzen(WartenLaden);
      WarteschlangeAnhaengen(kind);
    }
  }
  frame->LadenAbschliessen();
  // Set last, so an exception in any step above reaches the caller's handler and the frame ends in
  // `LadeFehler` instead.
  frame->ZustandSetzen(art == TLadeArt::Sofort && editor ? TFrameZustand::Rendern : Bereit);
  return true;
}

TRovu3DFrame* TObjektListe::ThreadLadenBeginnen(std::unique_ptr<TVerknuepfungsParameter>& kopie) {
  TRovu3DFrame* frame = WarteschlangeErster();
  WarteschlangeErstenEntfernen();
  // The entry is already gone, so a frame whose state has changed since queueing is dropped. The
  // thread takes nullptr as "try the next one", not as the end of the queue.
  if (frame == nullptr || frame->Zustand() != WartenLaden) return nullptr;
  // From here on the object is the thread's; the walk keeps off it and may
  // still change the frame's own link parameters (hidden bit, brightness).
  frame->ZustandSetzen(Laedt);
  kopie = std::make_unique<TVerknuepfungsParameter>();
  kopie->Kopieren(*frame->Parameter);
  return frame;
}

void TObjektListe::ThreadLadenBeenden(TRovu3DFrame* frame, THResult erzeugt, bool geladen,
                                      const TVerknuepfungsParameter& kopie, TVerknuepfungsListe& verknuepfungen,
                                      std::vector<TRovu3DFrame*>& neueKinder) {
  try {
    if (erzeugt == kAbbruch) {
      frame->ZustandSetzen(Bereit);
      return;
    }
    if (erzeugt != kOK) {
      frame->ZustandSetzen(LadeFehler);
      return;
    }
    // After a failed load the copy is discarded, and the frame keeps the parameters it had.
    if (geladen) {
      // The parent's mask may have hidden or shown the frame meanwhile.
      const bool ausgeblendet = frame->Ausgeblendet();
      frame->Parameter->WerteKopieren(kopie);
      // The copy dates from the start of the load, so its hidden bit may be out of date; the
      // frame's current one is put back over it.
      frame->AusgeblendetSetzen(ausgeblendet);
    }
    LadenBeenden(frame, geladen, verknuepfungen, TLadeArt::Thread, neueKinder);
  } catch (...) {
    frame->ZustandSetzen(LadeFehler);
  }
}

void TObjektListe::SynchronLaden() {
  // Children are appended while the loop runs, so it ends only when the linked files are loaded
  // too, level by level: A linking B and C, and B linking D, load as A, B, C, D.
  while (TRovu3DFrame* f = WarteschlangeErster()) {
    WarteschlangeErstenEntfernen();
    std::vector<TRovu3DFrame*> kinder;
    FrameLaden(f, TLadeArt::Synchron, kinder);
  }
}

bool TObjektListe::ThreadStarten() {
  if (TRovuTimer* uhr = SzenenTimer()) uhr->MittelungSetzen(3);
  platform::MainThreadQueue::instance();  // the main thread is the first user
  ladeThread_.reset();                    // the last one has ended: join it
  // Raised before the thread exists, because the thread lowers it when it ends. Raised afterwards,
  // it could overwrite that, and `LadeThreadAbwarten` would wait forever.
  SzenenLadeThreadAktivSetzen(true);
  ladeThread_ = std::make_unique<TObjektLadeThread>(*this);
  if (ladeThread_->Starten()) return true;
  // Asked again every frame, a refused thread would be reported every frame.
  SzenenLadeThreadAktivSetzen(false);
  ladeThread_.reset();
  ohneLadeThread_ = true;
  return false;
}

void TObjektListe::FrameLoeschen(TRovu3DFrame* frame) {
  if (frame->FObjekt) frame->ObjektFreigeben(frame->FObjekt.get(), AktuellerEintrag.Listen.get());
  frame->KinderLoeschen();
  if (frame->Zustand() == LoeschenMitFrameLaeuft && frame->Elternframe != nullptr) {
    // The parent owns the frame, so `frame` must not be used after this call.
    frame->Elternframe->KindEntfernen(frame, true, AktuellerEintrag.Listen.get());
  } else {
    // The unloaded frame stays in the tree and can be queued again when the camera returns. A
    // frame without a parent ends here even when it was to be deleted.
    frame->ZustandSetzen(Schlummern);
  }
}

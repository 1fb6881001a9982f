#pragma once
// The scene: the root frame, the current scene part, the load queue and the
// per-depth deletion lists. Once per drawn frame `Aktualisieren` walks the
// frame tree from the camera's point of view: frames coming into range are
// queued, loaded frames in range and in the view cone are drawn (inserted
// into the render sort tree), frames leaving the range go back or are queued
// for unloading. The queue is then loaded by the one loader thread or on the
// spot, and queued deletions run, deepest frames first, never while the
// thread runs. The result is a load measure 0..1.
//
// The queue is guarded by its own lock: the loader thread reads it while the
// main thread appends. The loader thread only creates and loads a frame's
// object, into its own copy of the link parameters; taking a frame (into
// `Laedt`) and closing its load (children, write-back, `Bereit`) run on the
// main thread, so the walk never shares a field with the thread.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine3d/BaumSortiertVk.h"
#include "engine3d/Rovu3DObjekt.h"

class TRovu3DFrame;
class TRovu3DKamera;
class TGlobaleListen;
class TObjektLadeThread;
class TVerknuepfungsParameter;

struct TStackEintrag {
  TRovu3DFrame* Frame = nullptr;
  // Shared by the entry and its copy `AktuellerEintrag`.
  std::shared_ptr<TGlobaleListen> Listen;
  std::string Name;
};

class TObjektListe {
 public:
  // One scene part with a new set of resource lists.
  TObjektListe();
  // Frees the scene parts (see AllesFreigeben).
  ~TObjektListe();
  TObjektListe(const TObjektListe&) = delete;
  TObjektListe& operator=(const TObjektListe&) = delete;

  // The most frames the scenes may hold: files that link each other over and
  // over (each the next one twice) would otherwise multiply them without
  // end. Links beyond it are left out, reported once.
  static inline std::atomic<size_t> MaxFrames{200000};

  void SzeneSetzen(TRovu3DFrame* wurzel, TRovu3DFrame* inhalt);
  void Zuruecksetzen();
  // Tells a running loader thread to stop and waits for it first: it must
  // not load into frames that are being freed.
  void AllesFreigeben();
  // `naechster`: distance of the nearest drawn object (editor mode).
  float Aktualisieren(const TRovu3DKamera& kamera, float& naechster, float sichtwinkel);
  // Loads synchronously with the clock paused for the next 8 updates.
  void Ladepause();
  // Deletion-list callback: unloads the frame, or deletes it in state 9.
  void FrameLoeschen(TRovu3DFrame* frame);
  // Whether the loader thread is still running.
  bool LadeThreadAktiv() const;
  // Waits (pumping the main-thread calls) until the loader thread has ended.
  void LadeThreadAbwarten();

  // The load queue; every access takes its lock.
  size_t WarteschlangeAnzahl() const;
  TRovu3DFrame* WarteschlangeErster() const;
  void WarteschlangeAnhaengen(TRovu3DFrame* frame);
  void WarteschlangeErstenEntfernen();
  void WarteschlangeLeeren();

  TRovu3DFrame* Wurzel = nullptr;
  TStackEintrag AktuellerEintrag;
  std::vector<TStackEintrag> Stapel;
  float Ladelast = 0;
  int32_t Zaehler = 0;
  TListenSortiertVk Loeschlisten;
  int32_t FLadepause = 0;
  // Called with the file name before each synchronous load.
  std::function<void(const std::string& datei)> Fortschritt;
  // The scene's event callback (event value byte, event kind byte): an
  // outside interface's events leave through it; none installed, nothing.
  std::function<void(uint8_t wert, uint8_t art)> Ereignis;

 private:
  friend class TObjektLadeThread;
  enum class TLadeArt { Synchron, Thread, Sofort };

  struct TWalk;
  void BaumDurchlaufen(TWalk& walk);
  bool ImSichtkegel(const TWalk& walk, const TRovu3DFrame& frame, float dh) const;
  // Loads one frame on the main thread; the new children are handed to
  // `neueKinder`. true when loaded.
  bool FrameLaden(TRovu3DFrame* frame, TLadeArt art, std::vector<TRovu3DFrame*>& neueKinder);
  // Main thread, once `Laden` has run on the frame's object (`geladen`: it
  // succeeded): the frame's children from `verknuepfungen`, queued as `art`
  // asks (not for the thread, which queues them itself), and the final state.
  bool LadenBeenden(TRovu3DFrame* frame, bool geladen, TVerknuepfungsListe& verknuepfungen, TLadeArt art,
                    std::vector<TRovu3DFrame*>& neueKinder);
  // Main thread: removes queue entry 0 and, when it waits for loading, marks
  // it `Laedt` and copies its link parameters into `kopie`; nullptr otherwise.
  TRovu3DFrame* ThreadLadenBeginnen(std::unique_ptr<TVerknuepfungsParameter>& kopie);
  // Main thread: closes a load the thread did into `kopie`; `erzeugt` is the
  // factory's result.
  void ThreadLadenBeenden(TRovu3DFrame* frame, THResult erzeugt, bool geladen, const TVerknuepfungsParameter& kopie,
                          TVerknuepfungsListe& verknuepfungen, std::vector<TRovu3DFrame*>& neueKinder);
  void SynchronLaden();
  // False when the system refused the thread (reported): from then on this
  // list loads on the main thread.
  bool ThreadStarten();
  void LadeThreadBeenden();

  mutable std::mutex warteschlangeSperre_;
  std::deque<TRovu3DFrame*> warteschlange_;
  std::unique_ptr<TObjektLadeThread> ladeThread_;
  bool ohneLadeThread_ = false;
};

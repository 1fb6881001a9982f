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
// main thread appends.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine3d/BaumSortiertVk.h"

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
  // Waits for a running loader thread (after telling it to stop), then frees
  // the scene parts.
  ~TObjektListe();
  TObjektListe(const TObjektListe&) = delete;
  TObjektListe& operator=(const TObjektListe&) = delete;

  void SzeneSetzen(TRovu3DFrame* wurzel, TRovu3DFrame* inhalt);
  void Zuruecksetzen();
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

 private:
  friend class TObjektLadeThread;
  enum class TLadeArt { Synchron, Thread, Sofort };

  struct TWalk;
  void BaumDurchlaufen(TWalk& walk);
  bool ImSichtkegel(const TWalk& walk, const TRovu3DFrame& frame, float dh) const;
  // Loads one frame; the new children are handed to `neueKinder`.
  // true when loaded; the loader thread then closes the load itself and
  // takes over `geladen`: the thread loads into a copy of the link
  // parameters, since the walk reads them meanwhile.
  bool FrameLaden(TRovu3DFrame* frame, TLadeArt art, std::vector<TRovu3DFrame*>& neueKinder,
                  std::unique_ptr<TVerknuepfungsParameter>* geladen = nullptr);
  void SynchronLaden();
  void ThreadStarten();

  mutable std::mutex warteschlangeSperre_;
  std::deque<TRovu3DFrame*> warteschlange_;
  std::unique_ptr<TObjektLadeThread> ladeThread_;
};

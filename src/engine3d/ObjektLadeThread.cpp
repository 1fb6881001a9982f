#include "engine3d/ObjektLadeThread.h"

#include <pthread.h>

#include <vector>

#include "engine3d/ObjektListe.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/RovuTimer.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/VerknuepfungsParameter.h"
#include "platform/thread/MainThreadQueue.h"

TObjektLadeThread::TObjektLadeThread(TObjektListe& liste) : liste_(liste) {}

TObjektLadeThread::~TObjektLadeThread() {
  if (thread_.joinable()) thread_.join();
}

void TObjektLadeThread::Starten() {
  thread_ = std::thread([this] { Ausfuehren(); });
}

// For the debugger only; a failure does not matter.
void TObjektLadeThread::NameSetzen() { pthread_setname_np(pthread_self(), "3D-Lade-Thread"); }

void TObjektLadeThread::AbbruchPruefen() {
  const TRovuTimer* uhr = SzenenTimer();
  Abbruch.store((uhr != nullptr && uhr->Ende.load()) || abbrechen_.load());
}
void TObjektLadeThread::ErstenEntfernen() { liste_.WarteschlangeErstenEntfernen(); }
void TObjektLadeThread::Einreihen() { liste_.WarteschlangeAnhaengen(Aktuell); }

void TObjektLadeThread::Ausfuehren() {
  NameSetzen();
  Abbruch.store(false);
  auto& hauptThread = platform::MainThreadQueue::instance();
  while (liste_.WarteschlangeAnzahl() > 0) {
    if (Abbruch.load() || abbrechen_.load()) {
      while (liste_.WarteschlangeAnzahl() > 0) hauptThread.synchronize([this] { ErstenEntfernen(); });
      break;
    }
    hauptThread.synchronize([this] { AbbruchPruefen(); });
    // Once the run ends, nothing more is loaded beyond the frame in hand.
    if (Abbruch.load()) continue;
    TRovu3DFrame* frame = liste_.WarteschlangeErster();
    hauptThread.synchronize([this] { ErstenEntfernen(); });
    if (frame == nullptr || frame->Zustand() != WartenLaden) continue;
    std::vector<TRovu3DFrame*> kinder;
    std::unique_ptr<TVerknuepfungsParameter> parameter;
    const bool geladen = liste_.FrameLaden(frame, TObjektListe::TLadeArt::Thread, kinder, &parameter);
    for (TRovu3DFrame* kind : kinder) {
      Aktuell = kind;
      if (frame->Nachladen()) continue;
      kind->ZustandSetzen(WartenLaden);
      hauptThread.synchronize([this] { Einreihen(); });
    }
    if (geladen) {
      hauptThread.synchronize([frame, &parameter] {
        if (parameter) {
          // The parent's mask may have hidden or shown the frame meanwhile.
          const bool ausgeblendet = frame->Ausgeblendet();
          frame->Parameter->WerteKopieren(*parameter);
          frame->AusgeblendetSetzen(ausgeblendet);
        }
        frame->LadenAbschliessen();
      });
      // Only now may the walk enter the frame: its children are complete.
      frame->ZustandSetzen(Bereit);
    }
  }
  SzenenLadeThreadAktivSetzen(false);
}

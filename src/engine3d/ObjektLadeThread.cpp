#include "engine3d/ObjektLadeThread.h"

#include <pthread.h>

#include <vector>

#include "engine3d/ObjektListe.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DObjekt.h"
#include "engine3d/RovuTimer.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/VerknuepfungsParameter.h"
#include "platform/thread/MainThreadQueue.h"
#include "platform/thread/StartThread.h"

TObjektLadeThread::TObjektLadeThread(TObjektListe& liste) : liste_(liste) {}

TObjektLadeThread::~TObjektLadeThread() {
  if (thread_.joinable()) thread_.join();
}

bool TObjektLadeThread::Starten() {
  thread_ = platform::startThread("3D-Lade-Thread", "die Objekte werden im Hauptthread geladen", [this] { Ausfuehren(); });
  return thread_.joinable();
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
    TRovu3DFrame* frame = nullptr;
    std::unique_ptr<TVerknuepfungsParameter> parameter;
    hauptThread.synchronize([&] { frame = liste_.ThreadLadenBeginnen(parameter); });
    if (frame == nullptr) continue;
    // The thread's own part: the frame is in `Laedt`, so its object is ours,
    // and the link parameters are our copy.
    THResult erzeugt = platform::kFail;
    bool geladen = false;
    TVerknuepfungsListe verknuepfungen;
    try {
      erzeugt = frame->ObjektErzeugen(parameter.get());
      if (erzeugt == kOK) geladen = frame->Objekt()->Laden(nullptr, *parameter, verknuepfungen) == kOK;
    } catch (...) {
      geladen = false;
    }
    hauptThread.synchronize([&] {
      std::vector<TRovu3DFrame*> kinder;
      liste_.ThreadLadenBeenden(frame, erzeugt, geladen, *parameter, verknuepfungen, kinder);
      // The frame's flags are final now: the copy has been written back.
      for (TRovu3DFrame* kind : kinder) {
        Aktuell = kind;
        if (frame->Nachladen()) continue;
        kind->ZustandSetzen(WartenLaden);
        Einreihen();
      }
    });
  }
  SzenenLadeThreadAktivSetzen(false);
}

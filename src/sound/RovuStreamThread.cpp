#include "sound/RovuStreamThread.h"

#include <atomic>
#include <pthread.h>

#include <bit>
#include <cmath>

#include "sound/RovuSound2D.h"
#include "platform/thread/MainThreadQueue.h"
#include "platform/thread/StartThread.h"

namespace {
std::atomic<int32_t> g_offen{0};
}  // namespace

int32_t OffeneStreamBenachrichtigungen() { return g_offen.load(); }

struct TStreamThread::TZustand {
  std::mutex mutex;
  std::condition_variable cv;
  uint32_t signale = 0;     // the two auto-reset events, bit per event
  bool beenden = false;     // end at the next wake-up
  bool abbruch = false;     // end now, from any wait
  bool erledigt = false;    // the main thread has handled the notification
  bool beendet = false;     // the thread has left its loop and takes no event any more
  TRovuSound2D* sound = nullptr;  // main thread only; none once detached

  void Signal(int ereignis) {
    {
      std::lock_guard l(mutex);
      const uint32_t bit = 1u << ereignis;
      if (signale & bit) return;  // an event already set stays set once
      // An end asked for again after the thread has gone (a sound stopped,
      // then freed) would wait for no one.
      if (beendet) return;
      signale |= bit;
      ++g_offen;
    }
    cv.notify_all();
  }
};

TStreamThread::TStreamThread(TRovuSound2D* sound) : FZustand(std::make_shared<TZustand>()) {
  FZustand->sound = sound;
  platform::sound::Buffer& puffer = *sound->Puffer();
  const uint32_t bytes = puffer.size();
  const auto achtel = static_cast<uint32_t>(std::nearbyint(bytes / 8.0));
  std::weak_ptr<TZustand> z = FZustand;
  puffer.setNotifications({achtel, bytes / 2 + achtel}, [z](int ereignis) {
    if (auto zustand = z.lock()) zustand->Signal(ereignis);
  });
  FThread = platform::startThread("Sound-Thread", "Sound " + sound->DateinameOhnePfad() + " wird nicht abgespielt",
                                  [this] { Ausfuehren(); });
}

TStreamThread::~TStreamThread() {
  {
    std::lock_guard l(FZustand->mutex);
    FZustand->sound = nullptr;
    FZustand->abbruch = true;
  }
  FZustand->cv.notify_all();
  if (FThread.joinable()) FThread.join();
}

void TStreamThread::Beenden(bool sofort) {
  {
    std::lock_guard l(FZustand->mutex);
    FZustand->beenden = true;
  }
  if (sofort) FZustand->Signal(0);
}

bool TStreamThread::EndeAngefordert() const {
  std::lock_guard l(FZustand->mutex);
  return FZustand->beenden || FZustand->abbruch;
}

void TStreamThread::Ausfuehren() {
  pthread_setname_np(pthread_self(), "Sound-Thread");
  const std::shared_ptr<TZustand> z = FZustand;
  auto& warteschlange = platform::MainThreadQueue::instance();
  std::unique_lock l(z->mutex);
  for (;;) {
    z->cv.wait(l, [&] { return z->signale != 0 || z->abbruch; });
    if (z->beenden || z->abbruch) break;
    // The lower event first, as a wait for any of several events reports it.
    const int ereignis = (z->signale & 1u) ? 0 : 1;
    z->signale &= ~(1u << ereignis);
    z->erledigt = false;
    l.unlock();
    // This thread waits for it: at most one at a time, never refused.
    warteschlange.postAwaited([z, ereignis] { Benachrichtigen(z, ereignis); });
    l.lock();
    z->cv.wait(l, [&] { return z->erledigt || z->abbruch; });
  }
  // Events still set are dropped with the thread.
  z->beendet = true;
  g_offen -= std::popcount(z->signale);
  z->signale = 0;
  if (z->abbruch) return;  // the owner ends it and needs no end handler
  l.unlock();
  ++g_offen;
  TStreamThread* self = this;
  warteschlange.postAwaited([z, self] { BeiEnde(z, self); });
}

void TStreamThread::Benachrichtigen(const std::shared_ptr<TZustand>& z, int ereignis) {
  if (z->sound) z->sound->BenachrichtigungBehandeln(ereignis);
  {
    std::lock_guard g(z->mutex);
    z->erledigt = true;
  }
  z->cv.notify_all();
  --g_offen;
}

void TStreamThread::BeiEnde(const std::shared_ptr<TZustand>& z, TStreamThread* thread) {
  if (z->sound) z->sound->StreamBeendet(thread);
  --g_offen;
}

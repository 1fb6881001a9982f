#pragma once
// The thread that serves a streamed sound (and a looping sound held whole,
// which it watches for the end of its loop): it waits for the buffer's two
// notifications and hands each to the sound on the main thread, waiting
// until that call has run. Internal to the sound unit.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class TRovuSound2D;

class TStreamThread {
 public:
  // Installs the notifications on the sound's buffer and starts; when the
  // system refuses the thread, that is reported and nothing runs.
  explicit TStreamThread(TRovuSound2D* sound);
  // Detaches the sound (nothing posted to the main thread reaches it any
  // more), ends the thread at once and waits for it. Never waits for the
  // main thread, so it may run there.
  ~TStreamThread();

  // Asks the thread to end at its next wake-up; with `sofort` it is woken now.
  void Beenden(bool sofort);
  bool EndeAngefordert() const;
  // False when the thread could not be started.
  bool Laeuft() const { return FThread.joinable(); }

  struct TZustand;

 private:
  void Ausfuehren();
  // On the main thread: hands notification `ereignis` to the sound and lets
  // the waiting thread go on.
  static void Benachrichtigen(const std::shared_ptr<TZustand>& zustand, int ereignis);
  // On the main thread, after the thread left its loop: the sound learns
  // that its thread ended.
  static void BeiEnde(const std::shared_ptr<TZustand>& zustand, TStreamThread* thread);

  std::shared_ptr<TZustand> FZustand;
  std::thread FThread;
};

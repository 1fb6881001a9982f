#pragma once
// Lets a test hold a queue as another thread would, so that a put that must
// not wait finds it busy.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "network/RovuClientProzess.h"
#include "network/RovuFifo.h"

struct TFifoZugriff {
  static std::mutex& Mutex(TFifo& f) { return f.MutexDaten; }
};

struct TClientProzessZugriff {
  // The client's send queue; none before its send thread started.
  static TFifo* Sendeschlange(TClientProzess& p) { return p.Sender ? &p.Sender->Fifo : nullptr; }
};

// Holds the queue on a thread of its own, as its send thread would, while it
// lives. Held by the test's own thread, the queue's lock would come before
// the network's and the desk's locks that a send cycle takes there: an order
// the program never takes, which ThreadSanitizer reports as a possible
// deadlock against a desk's teardown (the desk's lock, then the queue's).
class TFifoHalten {
 public:
  explicit TFifoHalten(TFifo& f)
      : thread_([this, &f] {
          std::lock_guard halten(TFifoZugriff::Mutex(f));
          std::unique_lock l(m_);
          gehalten_ = true;
          cv_.notify_all();
          cv_.wait(l, [this] { return freigeben_; });
        }) {
    std::unique_lock l(m_);
    cv_.wait(l, [this] { return gehalten_; });
  }
  ~TFifoHalten() {
    {
      std::lock_guard l(m_);
      freigeben_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  TFifoHalten(const TFifoHalten&) = delete;
  TFifoHalten& operator=(const TFifoHalten&) = delete;

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool gehalten_ = false, freigeben_ = false;
  std::thread thread_;  // last: it starts once the rest is there
};

#pragma once
// Lets a test hold a queue as another thread would, so that a put that must
// not wait finds it busy.
#include <mutex>

#include "network/RovuClientProzess.h"
#include "network/RovuFifo.h"

struct TFifoZugriff {
  static std::mutex& Mutex(TFifo& f) { return f.MutexDaten; }
};

struct TClientProzessZugriff {
  // The client's send queue; none before its send thread started.
  static TFifo* Sendeschlange(TClientProzess& p) { return p.Sender ? &p.Sender->Fifo : nullptr; }
};

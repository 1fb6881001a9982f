#pragma once
// The bounded first-in-first-out queue of packet roots between a network
// thread and the main thread: the one queue of received messages, and each
// client's send queue. It bounds the number of entries and their bytes on
// the wire, so neither a flood of small messages nor a few big ones can
// take the simulator's memory. The main thread only uses the forms that
// never wait; receive threads put and send threads get with waiting.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "network/RovuTCPPaket.h"

class TFifo {
 public:
  // `kapazitaet` entries at most (below 1 counts as 1), and at most `bytes`
  // bytes, except that an empty queue always takes one entry.
  explicit TFifo(int32_t kapazitaet, size_t bytes = 64u << 20);
  ~TFifo();
  TFifo(const TFifo&) = delete;
  TFifo& operator=(const TFifo&) = delete;

  // Results of the put that does not wait.
  enum : int { Eingereiht = 0, Belegt = 1, Voll = 2 };

  // Waits for room; false (and the root is freed) when the queue was woken
  // or closed meanwhile, or `aufgeben` (asked a few times a second while
  // waiting) said so.
  bool NeuerEintragBlockierend(std::unique_ptr<TTCPPaketKnoten> wurzel,
                               const std::function<bool()>& aufgeben = {});
  // 0: queued, the queue owns the root. 1: another thread held the queue at
  // that instant; 2: the queue is full or closed (and the warning
  // "TCP-Client wegen Pufferüberlauf getrennt" is reported). On 1 and 2 the
  // root stays with the caller.
  int NeuerEintragNichtBlockierend(std::unique_ptr<TTCPPaketKnoten>& wurzel);
  // The same for a root that carries values: every root of the same
  // `sorte` (not 0) still queued is first shown to `ersetzt`, which removes
  // from it what the new root supersedes and says whether nothing is left
  // of it; such a root leaves the queue. A reader that falls behind so gets
  // each value as it is now instead of the whole history, and the queue
  // holds each value once.
  int NeuerEintragNichtBlockierend(std::unique_ptr<TTCPPaketKnoten>& wurzel, uint32_t sorte,
                                   const std::function<bool(TTCPPaketKnoten& alt)>& ersetzt);
  // Waits for an entry; none when the queue was woken while empty.
  std::unique_ptr<TTCPPaketKnoten> EintragLesenBlockierend();
  // The same, waiting at most `hoechstens`.
  std::unique_ptr<TTCPPaketKnoten> EintragLesenBlockierend(std::chrono::milliseconds hoechstens);
  // None when the queue is empty or held by another thread at that instant.
  std::unique_ptr<TTCPPaketKnoten> EintragLesenNichtBlockierend();
  // Closes the queue and wakes every thread waiting in it: a waiting get
  // returns what is left and then none, a waiting put gives up.
  void Aufwecken();
  // Takes puts again after Aufwecken.
  void Oeffnen();
  // Drops the roots this sender queued; how many.
  size_t Entfernen(const TTCPAbsender* absender);

  size_t Anzahl() const;
  size_t Bytes() const;
  int32_t Kapazitaet() const { return kapazitaet_; }

 private:
  friend struct TFifoZugriff;  // tests hold the queue as another thread would
  struct TEintrag {
    std::unique_ptr<TTCPPaketKnoten> Wurzel;
    size_t Bytes;
    uint32_t Sorte = 0;
  };
  // Lets `ersetzt` trim the queued roots of `sorte`; the lock is held.
  void Ersetzen(uint32_t sorte, const std::function<bool(TTCPPaketKnoten&)>& ersetzt);
  bool Platz(size_t bytes) const;
  void Einfuegen(std::unique_ptr<TTCPPaketKnoten> wurzel, size_t bytes, uint32_t sorte = 0);
  std::unique_ptr<TTCPPaketKnoten> Entnehmen();

  const int32_t kapazitaet_;
  const size_t byteGrenze_;
  mutable std::mutex MutexDaten;
  std::condition_variable frei_;
  std::condition_variable besetzt_;
  std::deque<TEintrag> eintraege_;
  size_t bytes_ = 0;
  bool geschlossen_ = false;
  // Putting threads waiting for room; they are woken together once the
  // queue is half empty, not one wake-up per entry taken.
  int wartendeSchreiber_ = 0;
};

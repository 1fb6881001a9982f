/*
 * Passes packet trees from writing to reading threads in arrival order, bounded by a number of
 * entries and a sum of bytes. Writers either wait for room or get an immediate answer; readers
 * wait, wait for a limited time or just try. One mutex guards the entries, the byte sum and the
 * closed flag, and two condition variables wake readers and writers separately. Closing refuses
 * new roots and ends the waits, but what is queued can still be read.
 */
#include "network/RovuFifo.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "foundation/RovuMeldungen.h"

// At least 1, since a negative capacity cast to size_t would become a huge limit.
TFifo::TFifo(int32_t kapazitaet, size_t bytes) : kapazitaet_(std::max(kapazitaet, 1)), byteGrenze_(bytes) {}

TFifo::~TFifo() = default;

// An empty queue takes a root of any size, otherwise one above the byte limit could never pass.
// The sum may therefore exceed the limit, and std::min keeps the unsigned subtraction from
// wrapping: with limit 100 and 150 queued, 0 bytes are left.
bool TFifo::Platz(size_t bytes) const {
  if (eintraege_.empty()) return true;
  return eintraege_.size() < static_cast<size_t>(kapazitaet_) && bytes <= byteGrenze_ - std::min(bytes_, byteGrenze_);
}

void TFifo::Einfuegen(std::unique_ptr<TTCPPaketKnoten> wurzel, size_t bytes, uint32_t sorte) {
  eintraege_.push_back({std::move(wurzel), bytes, sorte});
  bytes_ += bytes;
  besetzt_.notify_one();
}

std::unique_ptr<TTCPPaketKnoten> TFifo::Entnehmen() {
  if (eintraege_.empty()) return nullptr;
  TEintrag e = std::move(eintraege_.front());
  eintraege_.pop_front();
  bytes_ -= e.Bytes;
  // Blocked writers are woken only once both entries and bytes are down to half, so they don't
  // wake for every root taken: with capacity 8, at 4 entries.
  if (wartendeSchreiber_ > 0 && eintraege_.size() <= static_cast<size_t>(kapazitaet_) / 2 && bytes_ <= byteGrenze_ / 2)
    frei_.notify_all();
  return std::move(e.Wurzel);
}

bool TFifo::NeuerEintragBlockierend(std::unique_ptr<TTCPPaketKnoten> wurzel, const std::function<bool()>& aufgeben) {
  if (!wurzel) return false;
  const size_t bytes = wurzel->Umfang();
  std::unique_lock lock(MutexDaten);
  ++wartendeSchreiber_;
  bool aufgegeben = false;
  if (!aufgeben) {
    frei_.wait(lock, [&] { return geschlossen_ || Platz(bytes); });
  } else {
    // Nothing wakes the wait when the reason to give up comes (a peer that
    // went away): it is asked between slices of the wait.
    while (!frei_.wait_for(lock, std::chrono::milliseconds(50), [&] { return geschlossen_ || Platz(bytes); })) {
      // Released so that the callback may take its time or use the queue itself.
      lock.unlock();
      aufgegeben = aufgeben();
      lock.lock();
      if (aufgegeben) break;
    }
  }
  --wartendeSchreiber_;
  if (geschlossen_ || aufgegeben) return false;
  Einfuegen(std::move(wurzel), bytes);
  return true;
}

int TFifo::NeuerEintragNichtBlockierend(std::unique_ptr<TTCPPaketKnoten>& wurzel) {
  return NeuerEintragNichtBlockierend(wurzel, 0, {});
}

void TFifo::Ersetzen(uint32_t sorte, const std::function<bool(TTCPPaketKnoten&)>& ersetzt) {
  for (auto it = eintraege_.begin(); it != eintraege_.end();) {
    if (it->Sorte != sorte) {
      ++it;
      continue;
    }
    // The callback trims the queued root in place and returns true when nothing is left of it. The
    // size is then measured anew: a root cut from 120 bytes to 40 lowers the sum by 80.
    const bool leer = ersetzt(*it->Wurzel);
    const size_t bytes = leer ? 0 : it->Wurzel->Umfang();
    bytes_ = bytes_ - it->Bytes + bytes;
    it->Bytes = bytes;
    if (leer) it = eintraege_.erase(it);
    else ++it;
  }
}

int TFifo::NeuerEintragNichtBlockierend(std::unique_ptr<TTCPPaketKnoten>& wurzel, uint32_t sorte,
                                        const std::function<bool(TTCPPaketKnoten&)>& ersetzt) {
  if (!wurzel) return Voll;
  const size_t bytes = wurzel->Umfang();
  std::unique_lock lock(MutexDaten, std::try_to_lock);
  // The root is moved from only on success, so after Belegt the caller still owns it and can offer
  // it again.
  if (!lock.owns_lock()) return Belegt;
  if (geschlossen_) return Voll;
  // What the new root supersedes makes room first.
  if (sorte != 0 && ersetzt) Ersetzen(sorte, ersetzt);
  if (!Platz(bytes)) {
    lock.unlock();
    MeldungAusgeben("", "TCP-Client wegen Pufferüberlauf getrennt", 2);
    return Voll;
  }
  Einfuegen(std::move(wurzel), bytes, sorte);
  return Eingereiht;
}

std::unique_ptr<TTCPPaketKnoten> TFifo::EintragLesenBlockierend() {
  std::unique_lock lock(MutexDaten);
  // Null comes back only when the queue is closed and empty.
  besetzt_.wait(lock, [&] { return geschlossen_ || !eintraege_.empty(); });
  return Entnehmen();
}

std::unique_ptr<TTCPPaketKnoten> TFifo::EintragLesenBlockierend(std::chrono::milliseconds hoechstens) {
  std::unique_lock lock(MutexDaten);
  besetzt_.wait_for(lock, hoechstens, [&] { return geschlossen_ || !eintraege_.empty(); });
  return Entnehmen();
}

std::unique_ptr<TTCPPaketKnoten> TFifo::EintragLesenNichtBlockierend() {
  std::unique_lock lock(MutexDaten, std::try_to_lock);
  if (!lock.owns_lock()) return nullptr;
  return Entnehmen();
}

void TFifo::Aufwecken() {
  {
    std::lock_guard lock(MutexDaten);
    // Set under the lock, or a waiter that has just checked its condition could miss the wake-up
    // and sleep on.
    geschlossen_ = true;
  }
  frei_.notify_all();
  besetzt_.notify_all();
}

void TFifo::Oeffnen() {
  std::lock_guard lock(MutexDaten);
  geschlossen_ = false;
}

size_t TFifo::Entfernen(const TTCPAbsender* absender) {
  // Freed outside the lock: a large tree must not hold up the other side.
  std::vector<std::unique_ptr<TTCPPaketKnoten>> weg;
  {
    std::lock_guard lock(MutexDaten);
    for (auto it = eintraege_.begin(); it != eintraege_.end();) {
      if (it->Wurzel->Absender.get() != absender) {
        ++it;
        continue;
      }
      bytes_ -= it->Bytes;
      weg.push_back(std::move(it->Wurzel));
      it = eintraege_.erase(it);
    }
  }
  if (!weg.empty()) frei_.notify_all();
  return weg.size();
}

size_t TFifo::Anzahl() const {
  std::lock_guard lock(MutexDaten);
  return eintraege_.size();
}

size_t TFifo::Bytes() const {
  std::lock_guard lock(MutexDaten);
  return bytes_;
}

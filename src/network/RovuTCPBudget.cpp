/*
 * Keeps one byte count for the shares of a server's connections under a single mutex, with the
 * list of shares that hold bytes beside it. A share passes its requests on to the budget, and one
 * without a budget gets nothing. When room is short, the largest other share is emptied, marked
 * and cut off.
 */
#include "network/RovuTCPBudget.h"

#include <algorithm>

TTCPBudgetAnteil::~TTCPBudgetAnteil() { Freigeben(); }

bool TTCPBudgetAnteil::Reservieren(size_t bytes) { return Budget && Budget->Reservieren(*this, bytes); }

void TTCPBudgetAnteil::Freigeben() {
  if (Budget) Budget->Freigeben(*this);
}

size_t TTCPBudgetAnteil::Bytes() const {
  if (!Budget) return 0;
  std::lock_guard lock(Budget->mutex_);
  return bytes_;
}

void TTCPBudget::GrenzeSetzen(size_t grenze) {
  std::lock_guard lock(mutex_);
  grenze_ = grenze;
}

size_t TTCPBudget::Grenze() const {
  std::lock_guard lock(mutex_);
  return grenze_;
}

size_t TTCPBudget::Belegt() const {
  std::lock_guard lock(mutex_);
  return belegt_;
}

uint64_t TTCPBudget::Entzogen() const {
  std::lock_guard lock(mutex_);
  return entzogen_;
}

// The caller holds the mutex; the list then names just shares above zero bytes.
void TTCPBudget::Entfernen(TTCPBudgetAnteil& anteil) {
  belegt_ -= anteil.bytes_;
  anteil.bytes_ = 0;
  std::erase(halter_, &anteil);
}

bool TTCPBudget::Reservieren(TTCPBudgetAnteil& anteil, size_t bytes) {
  std::lock_guard lock(mutex_);
  if (anteil.entzogen_) return false;
  if (bytes == 0) return true;
  // With a limit of 100, A holding 60 and B 30, B asking 20 finds 10 free; A's 60 beats 50, so A
  // goes and B holds 50. The min stops the subtraction wrapping once the limit was lowered below
  // the use.
  while (bytes > grenze_ - std::min(belegt_, grenze_)) {
    // The largest holder goes; the asking share counts with what it asks.
    TTCPBudgetAnteil* groesster = nullptr;
    for (TTCPBudgetAnteil* h : halter_)
      if (h != &anteil && (!groesster || h->bytes_ > groesster->bytes_)) groesster = h;
    if (!groesster || groesster->bytes_ <= anteil.bytes_ + bytes) return false;
    groesster->entzogen_ = true;
    Entfernen(*groesster);
    ++entzogen_;
    if (groesster->Trennen) groesster->Trennen();
  }
  if (anteil.bytes_ == 0) halter_.push_back(&anteil);
  anteil.bytes_ += bytes;
  belegt_ += bytes;
  return true;
}

void TTCPBudget::Freigeben(TTCPBudgetAnteil& anteil) {
  std::lock_guard lock(mutex_);
  if (anteil.bytes_ > 0) Entfernen(anteil);
}

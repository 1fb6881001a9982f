/*
 * Registers an observer that appends each report to a list, which the query methods search, count
 * or copy. One mutex guards the list, so reports may arrive on other threads while a test reads.
 */
#pragma once
// Records what the message output reported while the object lives.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/RovuMeldungen.h"

namespace testsupport {

class MeldungsMitschnitt {
 public:
  struct Eintrag {
    uint8_t schwere;
    std::string text;
  };
  MeldungsMitschnitt() {
    // The observer keeps `this`; the mutex member rules out copying and moving, so the pointer
    // holds until the destructor installs an empty observer.
    MeldungsBeobachterSetzen([this](uint8_t s, const std::string& t) {
      std::lock_guard lock(mutex_);
      eintraege_.push_back({s, t});
    });
  }
  ~MeldungsMitschnitt() { MeldungsBeobachterSetzen({}); }

  std::vector<Eintrag> Eintraege() const {
    std::lock_guard lock(mutex_);
    return eintraege_;
  }
  // True when some report's text contains `teil`.
  bool Enthaelt(const std::string& teil) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : eintraege_) {
      if (e.text.find(teil) != std::string::npos) return true;
    }
    return false;
  }
  size_t Anzahl() const {
    std::lock_guard lock(mutex_);
    return eintraege_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Eintrag> eintraege_;
};

}  // namespace testsupport

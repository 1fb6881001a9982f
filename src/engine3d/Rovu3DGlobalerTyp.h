#pragma once
// The common frame of the global resource lists: entries are records owned by
// their list and counted by their holders. Every list has its own lock, so
// the scene loader thread and the main thread may request and release at once;
// dropping a count to zero and taking the entry out of the list is one locked
// step, so a request on the other thread either shares the entry before or
// finds it gone.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

// Names are found in upper case (ASCII letters; other bytes stay).
std::string NameGross(std::string_view name);

// Reports a list's notice that is not shown to the user (severity 0).
void ListenHinweis(const char* hinweis);

class TGlobalerTyp {
 public:
  virtual ~TGlobalerTyp() = default;
  // Adds the estimated memory of the entries to the totals and appends a line per entry.
  virtual void SpeicherAuflisten(float& texturSumme, float& meshSumme, std::vector<std::string>& zeilen) const;
};

// A list of owned entries of type T, each with an `int32_t Referenzen`.
template <class T>
class TGlobaleEintragsListe : public TGlobalerTyp {
 public:
  // `aufraeumHinweis`: the notice of a list destroyed with entries left;
  // `fehltHinweis`: the notice of a release of an entry not in the list.
  TGlobaleEintragsListe(const char* aufraeumHinweis, const char* fehltHinweis)
      : aufraeumHinweis_(aufraeumHinweis), fehltHinweis_(fehltHinweis) {}
  ~TGlobaleEintragsListe() override {
    if (!eintraege_.empty() && aufraeumHinweis_) ListenHinweis(aufraeumHinweis_);
  }

  size_t Anzahl() const {
    std::lock_guard sperre(sperre_);
    return eintraege_.size();
  }
  // The holders of an entry, read under the list's lock.
  int32_t Referenzen(const T* eintrag) const {
    std::lock_guard sperre(sperre_);
    return eintrag ? eintrag->Referenzen : 0;
  }

  // One more holder of an entry already held (a second user of a shared
  // model-file record takes a reference to each of its resources).
  void Belegen(T* eintrag) {
    std::lock_guard sperre(sperre_);
    if (eintrag) ++eintrag->Referenzen;
  }

  // The common release: 0 for none; the count drops; at 0 the entry leaves the
  // list and is freed (outside the lock). An entry not in the list gives the failure code (platform::kFail).
  uint32_t Freigeben(T* eintrag) {
    if (!eintrag) return 0;
    std::unique_ptr<T> frei;
    {
      std::lock_guard sperre(sperre_);
      if (--eintrag->Referenzen > 0) return 0;
      frei = Herausnehmen(eintrag);
    }
    if (!frei) {
      if (fehltHinweis_) ListenHinweis(fehltHinweis_);
      return platform::kFail;
    }
    return 0;
  }

 protected:
  // Under the lock: the first entry that satisfies `passt`, with one more holder.
  template <class P>
  T* SuchenUndBelegen(P passt) {
    for (auto& e : eintraege_) {
      if (passt(*e)) {
        ++e->Referenzen;
        return e.get();
      }
    }
    return nullptr;
  }
  template <class P>
  T* Suchen(P passt) const {
    for (auto& e : eintraege_) {
      if (passt(*e)) return e.get();
    }
    return nullptr;
  }
  // Under the lock: takes the entry out of the list; null when it is not there.
  std::unique_ptr<T> Herausnehmen(const T* eintrag) {
    auto it = std::find_if(eintraege_.begin(), eintraege_.end(), [&](auto& e) { return e.get() == eintrag; });
    if (it == eintraege_.end()) return nullptr;
    std::unique_ptr<T> frei = std::move(*it);
    eintraege_.erase(it);
    return frei;
  }
  T* Anhaengen(std::unique_ptr<T> eintrag) {
    eintraege_.push_back(std::move(eintrag));
    return eintraege_.back().get();
  }

  mutable std::mutex sperre_;
  std::vector<std::unique_ptr<T>> eintraege_;

 private:
  const char* aufraeumHinweis_;
  const char* fehltHinweis_;
};

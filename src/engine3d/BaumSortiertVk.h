#pragma once
// The two small ordering structures of the scene walk.
//
// TBaumSortiertVk: every drawn frame goes, keyed by its distance, into one of
// two lists, the priority frames and the rest. `Zeichnen` sorts each list
// once and hands the priority frames near to far, then the others far to
// near; among equal keys the later frame comes first. Inserting only appends
// (the lists keep their room from frame to frame, so a walk allocates
// nothing), and one sort per drawn frame costs O(n log n) whatever order
// the keys arrive in: along a straight track they arrive sorted, or all
// equal, which would make a search tree as deep as it is long.
//
// TListenSortiertVk: frames to unload or delete, by their depth in the scene
// tree, handed to a callback deepest first so children go before ancestors.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine3d/RovuZentralDienste.h"

class TRovu3DFrame;

template <class Knoten>
class TBaumSortiert : public TSortierBaumBasis {
 public:
  using TZeichnen = std::function<void(Knoten*)>;

  explicit TBaumSortiert(TZeichnen zeichnen = {}) : zeichnen_(std::move(zeichnen)) {}
  ~TBaumSortiert() override { Leeren(); }
  TBaumSortiert(const TBaumSortiert&) = delete;
  TBaumSortiert& operator=(const TBaumSortiert&) = delete;

  void ZeichnenSetzen(TZeichnen zeichnen) { zeichnen_ = std::move(zeichnen); }

  // Forgets both lists; the frames are not touched.
  void Leeren() {
    nah_.clear();
    fern_.clear();
    AnzahlFern = 0;
    AnzahlNah = 0;
  }

  void Einfuegen(Knoten* frame, bool vorrang, float schluessel) {
    frame->Sortierwert = schluessel;
    std::vector<TEintrag>& liste = vorrang ? nah_ : fern_;
    const uint64_t folge = liste.size();
    const uint64_t wert = uint64_t(Ordnungszahl(schluessel)) << 32;
    // Both lists are sorted ascending on `ordnung`: the priority list by key
    // with the later frame first, the other by descending key, later first.
    liste.push_back({vorrang ? wert | (0xFFFFFFFFu - folge) : ~(wert | folge), frame});
    (vorrang ? AnzahlNah : AnzahlFern) += 1;
  }

  // The priority frames first, then the rest. Frames inserted by the
  // callback itself wait for the next frame's walk.
  void Zeichnen() {
    if (!zeichnen_) return;
    Besuchen(nah_);
    Besuchen(fern_);
  }

  int32_t AnzahlFern = 0;
  int32_t AnzahlNah = 0;

 private:
  struct TEintrag {
    uint64_t ordnung;
    Knoten* frame;
  };

  // The key's bits turned so that unsigned order is the floats' order;
  // -0 counts as 0, and NaN lies beyond the infinities, so every key has
  // its place.
  static uint32_t Ordnungszahl(float schluessel) {
    const uint32_t bits = std::bit_cast<uint32_t>(schluessel == 0.0f ? 0.0f : schluessel);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
  }

  void Besuchen(std::vector<TEintrag>& liste) {
    const size_t anzahl = liste.size();
    std::sort(liste.begin(), liste.end(), [](const TEintrag& a, const TEintrag& b) { return a.ordnung < b.ordnung; });
    // Indexed: the callback may append to the list.
    for (size_t i = 0; i < anzahl; ++i) zeichnen_(liste[i].frame);
  }

  TZeichnen zeichnen_;
  std::vector<TEintrag> nah_;
  std::vector<TEintrag> fern_;
};

template <class Knoten>
class TListenSortiert {
 public:
  using TCallback = std::function<void(Knoten*)>;

  explicit TListenSortiert(TCallback callback = {}) : callback_(std::move(callback)) {}
  TListenSortiert(const TListenSortiert&) = delete;
  TListenSortiert& operator=(const TListenSortiert&) = delete;

  void Hinzufuegen(int32_t tiefe, Knoten* frame) {
    if (tiefe < 0) return;
    if (Listen.size() <= size_t(tiefe)) Listen.resize(size_t(tiefe) + 1);
    if (!Listen[size_t(tiefe)]) Listen[size_t(tiefe)] = std::make_unique<std::vector<Knoten*>>();
    Listen[size_t(tiefe)]->push_back(frame);
  }

  // Deepest first, each depth in the order added.
  void Abarbeiten() {
    for (size_t tiefe = Listen.size(); tiefe-- > 0;) {
      if (!Listen[tiefe] || !callback_) continue;
      // Indexed: the callback may not add, but must not invalidate a range-for either.
      for (size_t i = 0; i < Listen[tiefe]->size(); ++i) callback_((*Listen[tiefe])[i]);
    }
  }

  // Empties every list; the lists stay.
  void Leeren() {
    for (auto& liste : Listen) {
      if (liste) liste->clear();
    }
  }

  bool Leer() const {
    for (const auto& liste : Listen) {
      if (liste && !liste->empty()) return false;
    }
    return true;
  }

  std::vector<std::unique_ptr<std::vector<Knoten*>>> Listen;

 private:
  TCallback callback_;
};

using TBaumSortiertVk = TBaumSortiert<TRovu3DFrame>;
using TListenSortiertVk = TListenSortiert<TRovu3DFrame>;

#pragma once
// The two small ordering structures of the scene walk.
//
// TBaumSortiertVk: every drawn frame goes, keyed by its distance, into one of
// two unbalanced search trees whose nodes are the frames themselves
// (`Sortierwert`, `SortLinks`, `SortRechts`), so a walk allocates nothing.
// `Zeichnen` hands the priority tree near to far, then the other far to near;
// among equal keys the later frame comes first. Keys often arrive in order,
// which makes a tree as deep as it is long: descent and visit therefore run
// on an explicit stack, never on the call stack.
//
// TListenSortiertVk: frames to unload or delete, by their depth in the scene
// tree, handed to a callback deepest first so children go before ancestors.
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

  // Forgets both trees; the frames are not touched.
  void Leeren() {
    BaumFern = nullptr;
    BaumNah = nullptr;
    AnzahlFern = 0;
    AnzahlNah = 0;
  }

  void Einfuegen(Knoten* frame, bool vorrang, float schluessel) {
    frame->SortLinks = nullptr;
    frame->SortRechts = nullptr;
    frame->Sortierwert = schluessel;
    Knoten** platz = vorrang ? &BaumNah : &BaumFern;
    while (*platz != nullptr) {
      const float s = (*platz)->Sortierwert;
      // Far tree: smaller keys left; near tree: greater keys left. Equal keys
      // go right in both, so the later frame is visited first.
      const bool links = vorrang ? schluessel > s : schluessel < s;
      platz = links ? &(*platz)->SortLinks : &(*platz)->SortRechts;
    }
    *platz = frame;
    (vorrang ? AnzahlNah : AnzahlFern) += 1;
  }

  // The priority tree first, then the rest.
  void Zeichnen() {
    if (!zeichnen_) return;
    Besuchen(BaumNah);
    Besuchen(BaumFern);
  }

  Knoten* BaumFern = nullptr;
  Knoten* BaumNah = nullptr;
  int32_t AnzahlFern = 0;
  int32_t AnzahlNah = 0;

 private:
  // Right subtree, node, left subtree.
  void Besuchen(Knoten* wurzel) {
    stapel_.clear();
    Knoten* k = wurzel;
    while (k != nullptr || !stapel_.empty()) {
      while (k != nullptr) {
        stapel_.push_back(k);
        k = k->SortRechts;
      }
      k = stapel_.back();
      stapel_.pop_back();
      Knoten* links = k->SortLinks;  // read before the callback may touch the frame
      zeichnen_(k);
      k = links;
    }
  }

  TZeichnen zeichnen_;
  std::vector<Knoten*> stapel_;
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

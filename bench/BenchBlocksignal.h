#pragma once
// The block signal the interlocking benchmarks put on their lines: one row
// for stop and one for clear (train routes), no distant-signal part, in the
// normal direction of its element.
#include <memory>
#include <string>

#include "track/Rovu3StreckenElement.h"
#include "track/Signal.h"

inline TSignal* Blocksignal(TStreckenelement* e, const std::string& ort, const std::string& name,
                            const std::string& stw) {
  auto s = std::make_unique<TSignal>();
  s->NameBetriebsstelle = ort;
  s->Signalname = name;
  s->Stellwerk = stw;
  s->Zeilen = {{TypZugBit, 0}, {TypZugBit, -1}};
  s->Spalten = {-1};
  s->Matrix = {{{1, 0, 0, {}}, {2, -1, 0, {}}}};
  TSignal* p = s.get();
  e->InfoRichtung(true, true)->Signal = std::move(s);
  return p;
}

#pragma once
// Small networks built in code for the track tests: straight elements along
// x, linked in their normal direction, with main and distant signals.
#include <memory>
#include <string>
#include <tuple>

#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/StwFahrstrasse.h"

namespace netztest {

constexpr float kmh = 1.0f / 3.6f;

// Element `nr` from (x0, y0) to (x1, y1), entered into `s` unlinked.
inline TStreckenelement* Gerade(TStrecke& s, int nr, float x0, float y0, float x1, float y1) {
  auto e = std::make_unique<TStreckenelement>();
  e->Nr = nr;
  e->g = {x0, y0, 0};
  e->b = {x1, y1, 0};
  e->LaengeBerechnen();
  TStreckenelement* p = e.get();
  s.ElementHinzufuegen(std::move(e));
  return p;
}

// `b` follows `a` in their normal directions (and `a` follows `b` against them).
inline void Folgt(TStreckenelement* a, TStreckenelement* b) {
  a->LadeInfo->NachNorm.push_back(b->Nr);
  b->LadeInfo->NachGegen.push_back(a->Nr);
  b->AnschlussBitSetzen(false, static_cast<int32_t>(b->LadeInfo->NachGegen.size()), true);
}

// A chain of `anzahl` elements of `laenge` m from x = 0, numbers from 1.
inline void Kette(TStrecke& s, int anzahl, float laenge) {
  for (int i = 0; i < anzahl; ++i) {
    TStreckenelement* e = Gerade(s, i + 1, laenge * static_cast<float>(i), 0, laenge * static_cast<float>(i + 1), 0);
    if (i > 0) Folgt(s.Element(i), e);
  }
}

// A main signal: row 0 stop (shunting and train), row 1 proceed, row 2
// 40 km/h; one column.
inline TSignal* Hauptsignal(TStreckenelement* e, bool richtung, const std::string& name,
                            const std::string& ort = "Ort") {
  auto s = std::make_unique<TSignal>();
  s->NameBetriebsstelle = ort;
  s->Signalname = name;
  s->Zeilen = {{TypRangierBit | TypZugBit, 0}, {TypZugBit, -1}, {TypZugBit, 40 * kmh}};
  s->Spalten = {-1};
  s->Matrix = {{{1, 0, 0, {}}, {2, -1, 0, {}}, {4, 40 * kmh, 0, {}}}};
  TSignal* p = s.get();
  e->InfoRichtung(richtung, true)->Signal = std::move(s);
  return p;
}

// A distant signal: columns expect stop, expect proceed.
inline TSignal* Vorsignal(TStreckenelement* e, bool richtung, const std::string& name,
                          const std::string& ort = "Ort") {
  auto s = std::make_unique<TSignal>();
  s->NameBetriebsstelle = ort;
  s->Signalname = name;
  s->Zeilen = {{TypZugBit, -1}};
  s->Spalten = {0, -1};
  s->Matrix = {{{1, -1, 0, {}}}, {{2, -1, 0, {}}}};
  TSignal* p = s.get();
  e->InfoRichtung(richtung, true)->Signal = std::move(s);
  return p;
}

inline void Referenz(TStrecke& s, int32_t nr, int32_t element, bool norm, uint8_t typ = 2) {
  auto r = std::make_unique<TReferenzPkt>();
  r->ReferenzNr = nr;
  r->StrElement = element;
  r->StrNorm = norm;
  r->RefTyp = typ;
  s.Referenzpunkte.push_back(std::move(r));
}

// A ring of six elements of 100 m: every way leads back to where it began.
inline void RingBauen(TStrecke& s) {
  Kette(s, 6, 100);
  Folgt(s.Element(6), s.Element(1));
}

// Main signals X ("Xdorf") on 1 and Y ("Yheim") on 4 of the ring, with the
// train routes X-Y and Y-X between them (not yet bound to the signals).
inline void RingSignale(TStrecke& s) {
  Hauptsignal(s.Element(1), true, "X", "Xdorf");
  Hauptsignal(s.Element(4), true, "Y", "Yheim");
  Referenz(s, 1, 1, true);
  Referenz(s, 4, 4, true);
  for (auto [name, von, bis] : {std::tuple{"X-Y", 1u, 4u}, {"Y-X", 4u, 1u}}) {
    auto f = std::make_unique<TStwFahrstrasse>();
    f->FahrstrName = name;
    f->FahrstrTyp = 2;
    f->FahrstrStart.Nr = von;
    f->FahrstrZiel.Nr = bis;
    s.Fahrstrassen.push_back(std::move(f));
  }
}

}  // namespace netztest

#include "network/RovuFstNetzwerkStatus.h"

#include <algorithm>
#include <cmath>

#include "cab/protection/RovuFstFunktionSifa.h"
#include "cab/RovuFstFunktionTuerSysteme.h"
#include "cab/protection/RovuLZB80Prozess.h"
#include "cab/protection/RovuLZBBasis.h"
#include "cab/protection/RovuPZB_IndusiI54.h"
#include "cab/protection/RovuPZB_IndusiI60R.h"
#include "cab/protection/RovuZugsicherungBasis.h"
#include "foundation/RovuPhysikGroessen.h"
#include "network/RovuTCPPaket.h"

namespace {

constexpr uint16_t KnotenZugsicherung = 101;
constexpr uint16_t KnotenTueren = 102;

// Every class level of a protection function writes a node 101 of its own
// next to the others; a desk reads them together.

// The base level: the display name, unless only changes go out and no full
// send is due.
void ZugsicherungBasisSchreiben(TZugsicherungBasis& z, TTCPPaketKnoten& knoten, bool nurAenderungen) {
  if (nurAenderungen && !z.VollSenden) return;
  knoten.KnotenHinzufuegen(KnotenZugsicherung).AttributHinzufuegen(1).StringSetzen(z.Anzeigename());
}

// The PZB level: the train type (in full) and the state with the forced
// braking and the 1000 Hz lamp (on change). A PZB inside an LZB leaves the
// base level to the LZB.
void PZBSchreiben(TIndusiDBBasis& p, TTCPPaketKnoten& knoten, bool nurAenderungen) {
  if (!p.LZBKombiniert) ZugsicherungBasisSchreiben(p, knoten, nurAenderungen);
  const bool voll = !nurAenderungen || p.VollSenden, geaendert = !nurAenderungen || p.Geaendert();
  if (!voll && !geaendert) return;
  TTCPPaketKnoten& k = knoten.KnotenHinzufuegen(KnotenZugsicherung);
  if (voll) k.KnotenHinzufuegen(2).AttributHinzufuegen(1).ByteSetzen(p.Zugart);
  if (!geaendert) return;
  TTCPPaketKnoten& zustand = k.KnotenHinzufuegen(3);
  zustand.AttributHinzufuegen(2).WordSetzen(uint16_t{p.Zustand});
  zustand.AttributHinzufuegen(3).WordSetzen(p.Zwangsbremscode);
  if (p.Zwangsbremscode != 0) zustand.AttributHinzufuegen(4).StringSetzen(p.Grund);
  zustand.AttributHinzufuegen(5).ByteSetzen(p.LM1000HzZustand);
}

// Attribute of the train-type lamps U, M, O.
constexpr uint16_t LampeU = 6, LampeM = 7, LampeO = 8;

// The relay kinds' train-type lamps, on change.
void RelaisLampenSchreiben(TIndusiDBBasis& p, TTCPPaketKnoten& knoten, bool nurAenderungen) {
  if (nurAenderungen && !p.Geaendert()) return;
  if (!dynamic_cast<TIndusiI60*>(&p) && !dynamic_cast<TIndusiI54*>(&p)) return;
  TTCPPaketKnoten& k = knoten.KnotenHinzufuegen(KnotenZugsicherung);
  TTCPPaketKnoten& lampen = k.KnotenHinzufuegen(3);
  if (auto* i60 = dynamic_cast<TIndusiI60*>(&p)) {
    // The lamp fields run O, M, U.
    lampen.AttributHinzufuegen(LampeU).ByteSetzen(i60->LMZugartZustand[2]);
    lampen.AttributHinzufuegen(LampeM).ByteSetzen(i60->LMZugartZustand[1]);
    lampen.AttributHinzufuegen(LampeO).ByteSetzen(i60->LMZugartZustand[0]);
  } else if (auto* i54 = dynamic_cast<TIndusiI54*>(&p)) {
    // The one lamp stands for the train type set; without one it stands
    // in the node itself.
    switch (i54->Zugart) {
      case ZugartU: lampen.AttributHinzufuegen(LampeU).ByteSetzen(i54->LMZugartZustand); break;
      case ZugartM: lampen.AttributHinzufuegen(LampeM).ByteSetzen(i54->LMZugartZustand); break;
      case ZugartO: lampen.AttributHinzufuegen(LampeO).ByteSetzen(i54->LMZugartZustand); break;
      default: k.AttributHinzufuegen(LampeU).ByteSetzen(i54->LMZugartZustand); break;
    }
  }
}

// Brake percentage and type, for cab signalling length and maximum speed,
// and the train type.
void DatenSchreiben(const TIndusiRechnergesteuertParameter& d, TTCPPaketKnoten& k) {
  k.AttributHinzufuegen(1).WordSetzen(d.BRH);
  k.AttributHinzufuegen(2).WordSetzen(d.BRA);
  if (auto* lzb = dynamic_cast<const TIndusiLZBParameter*>(&d)) {
    k.AttributHinzufuegen(3).WordSetzen(lzb->ZL);
    k.AttributHinzufuegen(4).WordSetzen(lzb->VMZ);
  }
  k.AttributHinzufuegen(5).ByteSetzen(d.Zugart);
}

// The active data also say where they come from: 4 basic, 5 substitute,
// 6 the train's own.
void AktiveDatenSchreiben(const TIndusiRechnergesteuertParameter& d, TTCPPaketKnoten& k) {
  DatenSchreiben(d, k);
  k.AttributHinzufuegen(6).ByteSetzen(static_cast<uint8_t>(d.Datenquelle + 4));
}

// The computer-controlled PZB: driver and train number with the substitute
// and active data (in full), its five lamps (on change).
void RechnerSchreiben(TPZBRechnerGesteuert& p, TTCPPaketKnoten& knoten, bool nurAenderungen) {
  const bool voll = !nurAenderungen || p.VollSenden, geaendert = !nurAenderungen || p.Geaendert();
  if (!voll && !geaendert) return;
  TTCPPaketKnoten& k = knoten.KnotenHinzufuegen(KnotenZugsicherung);
  if (voll) {
    TTCPPaketKnoten& daten = k.KnotenHinzufuegen(2);
    daten.AttributHinzufuegen(2).StringSetzen(p.AktiveDaten.TfNummer);
    daten.AttributHinzufuegen(3).StringSetzen(p.AktiveDaten.Zugnummer);
    DatenSchreiben(p.Ersatzzugdaten, daten.KnotenHinzufuegen(5));
    AktiveDatenSchreiben(p.AktiveDaten, daten.KnotenHinzufuegen(6));
  }
  if (!geaendert) return;
  TTCPPaketKnoten& lampen = k.KnotenHinzufuegen(3);
  lampen.AttributHinzufuegen(LampeU).ByteSetzen(p.LMZustand[PZBLampeU]);
  lampen.AttributHinzufuegen(LampeM).ByteSetzen(p.LMZustand[PZBLampeM]);
  lampen.AttributHinzufuegen(LampeO).ByteSetzen(p.LMZustand[PZBLampeO]);
  lampen.AttributHinzufuegen(10).ByteSetzen(p.LMZustand[PZBLampe500Hz]);
  lampen.AttributHinzufuegen(11).ByteSetzen(p.LMZustand[PZBLampeBefehl]);
}

// Cab signalling: its three data sets (in full), its status, lamps and
// speeds (on change); the LZB80's "Ende" lamp after its PZB part.
void LZBSchreiben(TLZBBasis& l, TTCPPaketKnoten& knoten, bool nurAenderungen) {
  const bool voll = !nurAenderungen || l.VollSenden, geaendert = !nurAenderungen || l.Geaendert();
  if (!voll && !geaendert) return;
  TTCPPaketKnoten& k = knoten.KnotenHinzufuegen(KnotenZugsicherung);
  if (voll) {
    TTCPPaketKnoten& daten = k.KnotenHinzufuegen(2);
    DatenSchreiben(l.Grunddaten, daten.KnotenHinzufuegen(4));
    DatenSchreiben(l.Ersatzzugdaten, daten.KnotenHinzufuegen(5));
    AktiveDatenSchreiben(l.AktiveDaten, daten.KnotenHinzufuegen(6));
  }
  if (!geaendert || !l.LZBInfo) return;
  const TLZBProzessInfo& info = *l.LZBInfo;
  TTCPPaketKnoten& z = k.KnotenHinzufuegen(3);
  z.AttributHinzufuegen(13).WordSetzen(uint16_t{info.Notstatus ? uint16_t{3} : uint16_t{1}});
  auto lampe = [&](uint16_t id, uint8_t index) { z.AttributHinzufuegen(id).ByteSetzen(info.LampenZustand[index]); };
  lampe(19, LZBLampeH);
  lampe(20, LZBLampeE40);
  if (auto* lzb80 = dynamic_cast<const TLZB80ProzessInfo*>(&info)) z.AttributHinzufuegen(21).ByteSetzen(lzb80->EndeZustand);
  lampe(22, LZBLampeB);
  lampe(23, LZBLampeUe);
  lampe(24, LZBLampeG);
  lampe(25, LZBLampeEL);
  lampe(26, LZBLampeV40);
  lampe(27, LZBLampeS);
  lampe(28, LZBLampePruefen);
  z.AttributHinzufuegen(29).SingleSetzen(info.vSoll);
  z.AttributHinzufuegen(30).SingleSetzen(info.vZiel);
  z.AttributHinzufuegen(31).SingleSetzen(info.Zielentfernung);
  z.AttributHinzufuegen(32).ByteSetzen(std::max(info.LampenModus[LZBModusGUeberschreitung], info.LampenModus[LZBModusGZiel]));
  l.GesendetZielweg = static_cast<uint16_t>(std::clamp(std::lround(info.Zielentfernung), 0L, 65535L));
  l.GesendetvSoll = info.vSoll;
  l.GesendetvZiel = info.vZiel;
}

void LZBEndeSchreiben(TLZBBasis& l, TTCPPaketKnoten& knoten, bool nurAenderungen) {
  auto* info = dynamic_cast<const TLZB80ProzessInfo*>(l.LZBInfo.get());
  if (!info || !dynamic_cast<TLZB80Basis*>(&l) || info->EndeModus == 0) return;
  if (nurAenderungen && !l.Geaendert()) return;
  TTCPPaketKnoten& z = knoten.KnotenHinzufuegen(KnotenZugsicherung).KnotenHinzufuegen(3);
  z.KnotenHinzufuegen(14).AttributHinzufuegen(1).ByteSetzen(info->EndeModus);
  z.AttributHinzufuegen(21).ByteSetzen(info->EndeZustand);
}

void ZugsicherungSchreiben(TZugsicherungBasis& z, TTCPPaketKnoten& knoten, bool nurAenderungen) {
  auto* pzb = dynamic_cast<TIndusiDBBasis*>(&z);
  if (!pzb) {
    ZugsicherungBasisSchreiben(z, knoten, nurAenderungen);
    // An LZB writes its own level, then its PZB part its levels.
    if (auto* lzb = dynamic_cast<TLZBBasis*>(&z)) {
      LZBSchreiben(*lzb, knoten, nurAenderungen);
      if (lzb->PZB) ZugsicherungSchreiben(*lzb->PZB, knoten, nurAenderungen);
      LZBEndeSchreiben(*lzb, knoten, nurAenderungen);
    }
    return;
  }
  PZBSchreiben(*pzb, knoten, nurAenderungen);
  if (auto* rechner = dynamic_cast<TPZBRechnerGesteuert*>(pzb))
    RechnerSchreiben(*rechner, knoten, nurAenderungen);
  else
    RelaisLampenSchreiben(*pzb, knoten, nurAenderungen);
}

void TuerenSchreiben(TFstFunktionTuerSystemeBasis& t, TTCPPaketKnoten& knoten, bool nurAenderungen) {
  if (nurAenderungen && !t.Geaendert()) return;
  TTCPPaketKnoten& k = knoten.KnotenHinzufuegen(KnotenTueren);
  k.AttributHinzufuegen(1).StringSetzen(t.Anzeigename());
  k.AttributHinzufuegen(2).ByteSetzen(t.TuerLinks);
  k.AttributHinzufuegen(3).ByteSetzen(t.TuerRechts);
  k.AttributHinzufuegen(4).ByteSetzen(t.Traktionssperre);
  if (auto* zwei = dynamic_cast<TFstFunktionTuerSystem2seitig*>(&t)) {
    TTCPPaketKnoten& k2 = knoten.KnotenHinzufuegen(KnotenTueren);
    k2.AttributHinzufuegen(5).ByteSetzen(zwei->Seitenwahl);
    k2.AttributHinzufuegen(6).ByteSetzen(zwei->LinksZu);
    k2.AttributHinzufuegen(7).ByteSetzen(zwei->RechtsZu);
  }
}

void SifaSchreiben(TSifaBasis& s, TTCPPaketKnoten& knoten, bool nurAenderungen) {
  if (nurAenderungen && !s.Geaendert()) return;
  knoten.AttributHinzufuegen(PhysikGroesse::SifaLM).SingleSetzen(s.Lampe ? 1.0f : 0.0f);
  knoten.AttributHinzufuegen(PhysikGroesse::SifaHupe).SingleSetzen(s.Zwangsbremsung ? 2.0f : s.Hupe ? 1.0f : 0.0f);
}

}  // namespace

void NetzwerkStatusSchreiben(TFstFunktionBasis& funktion, TTCPPaketKnoten& knoten, const TFstStatusAuswahl& auswahl,
                             bool nurAenderungen) {
  if (auto* z = dynamic_cast<TZugsicherungBasis*>(&funktion)) {
    if (auswahl.Zugsicherung) ZugsicherungSchreiben(*z, knoten, nurAenderungen);
  } else if (auto* t = dynamic_cast<TFstFunktionTuerSystemeBasis*>(&funktion)) {
    if (auswahl.Tueren) TuerenSchreiben(*t, knoten, nurAenderungen);
  } else if (auto* s = dynamic_cast<TSifaBasis*>(&funktion)) {
    if (auswahl.Sifa) SifaSchreiben(*s, knoten, nurAenderungen);
  }
}

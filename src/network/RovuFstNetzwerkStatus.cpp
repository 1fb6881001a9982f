/*
 * Turns the state of one cab function into nodes and attributes under the values node it is given.
 * NetzwerkStatusSchreiben finds the function's family by its runtime type and passes it to that
 * family's writer, if that kind was asked for. Train protection is written in layers, each
 * deciding for itself whether it is due; doors and vigilance devices decide once for everything
 * they send. The change and full-send flags are only read here, but the LZB writer also stores in
 * the LZB the speeds and distance it last wrote.
 */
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
#include "network/TCPAttribute.h"

namespace {

using TCPAttribut::KnotenTueren;
using TCPAttribut::KnotenZugsicherung;
namespace ZS = TCPAttribut::Zugsicherung;
namespace ID = TCPAttribut::IndusiDaten;
namespace IInit = TCPAttribut::IndusiInit;

// Every class level of a protection function writes a node 101 of its own
// next to the others; a desk reads them together.

// The base level: the display name, unless only changes go out and no full
// send is due.
void ZugsicherungBasisSchreiben(TZugsicherungBasis& z, TTCPPaketKnoten& knoten, bool nurAenderungen) {
  if (nurAenderungen && !z.VollSenden) return;
  knoten.KnotenHinzufuegen(KnotenZugsicherung).AttributHinzufuegen(ZS::Anzeigename).StringSetzen(z.Anzeigename());
}

// The PZB level: the train type (in full) and the state with the forced
// braking and the 1000 Hz lamp (on change). A PZB inside an LZB leaves the
// base level to the LZB.
void PZBSchreiben(TIndusiDBBasis& p, TTCPPaketKnoten& knoten, bool nurAenderungen) {
  // ZugsicherungSchreiben has already written the LZB's name before it comes to the PZB inside it,
  // so without this test a second name node would follow.
  if (!p.LZBKombiniert) ZugsicherungBasisSchreiben(p, knoten, nurAenderungen);
  // The two parts are due independently. In a change-only run with VollSenden set and nothing
  // changed, the node carries the train type but no state; with nurAenderungen false both parts go
  // out.
  const bool voll = !nurAenderungen || p.VollSenden, geaendert = !nurAenderungen || p.Geaendert();
  if (!voll && !geaendert) return;
  // Created only after the test above, so that a run with nothing due leaves no empty node behind.
  TTCPPaketKnoten& k = knoten.KnotenHinzufuegen(KnotenZugsicherung);
  if (voll) k.KnotenHinzufuegen(ZS::KnotenDaten).AttributHinzufuegen(ZS::DatenZugart).ByteSetzen(p.Zugart);
  if (!geaendert) return;
  TTCPPaketKnoten& zustand = k.KnotenHinzufuegen(ZS::KnotenZustand);
  zustand.AttributHinzufuegen(ZS::Zustand).WordSetzen(uint16_t{p.Zustand});
  zustand.AttributHinzufuegen(ZS::Zwangsbremscode).WordSetzen(p.Zwangsbremscode);
  // The reason goes out only with a braking code; a code of 0 stands without any text.
  if (p.Zwangsbremscode != 0) zustand.AttributHinzufuegen(ZS::Grund).StringSetzen(p.Grund);
  zustand.AttributHinzufuegen(ZS::LM1000Hz).ByteSetzen(p.LM1000HzZustand);
}

using ZS::LampeM;
using ZS::LampeO;
using ZS::LampeU;

// The relay kinds' train-type lamps, on change.
void RelaisLampenSchreiben(TIndusiDBBasis& p, TTCPPaketKnoten& knoten, bool nurAenderungen) {
  if (nurAenderungen && !p.Geaendert()) return;
  // Other kinds must leave before the nodes are created, or they would add an empty node 101 to
  // the message.
  if (!dynamic_cast<TIndusiI60*>(&p) && !dynamic_cast<TIndusiI54*>(&p)) return;
  TTCPPaketKnoten& k = knoten.KnotenHinzufuegen(KnotenZugsicherung);
  TTCPPaketKnoten& lampen = k.KnotenHinzufuegen(ZS::KnotenZustand);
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
      // The attribute goes into k here, so the state node created above stays without attributes.
      default: k.AttributHinzufuegen(LampeU).ByteSetzen(i54->LMZugartZustand); break;
    }
  }
}

// Brake percentage and type, for cab signalling length and maximum speed,
// and the train type.
void DatenSchreiben(const TIndusiRechnergesteuertParameter& d, TTCPPaketKnoten& k) {
  k.AttributHinzufuegen(ID::BRH).WordSetzen(d.BRH);
  k.AttributHinzufuegen(ID::BRA).WordSetzen(d.BRA);
  // The runtime type of the data set decides: one that is not a TIndusiLZBParameter goes out with
  // BRH, BRA and Zugart alone.
  if (auto* lzb = dynamic_cast<const TIndusiLZBParameter*>(&d)) {
    k.AttributHinzufuegen(ID::ZL).WordSetzen(lzb->ZL);
    k.AttributHinzufuegen(ID::VMZ).WordSetzen(lzb->VMZ);
  }
  k.AttributHinzufuegen(ID::Zugart).ByteSetzen(d.Zugart);
}

// The active data also say where they come from: 4 basic, 5 substitute,
// 6 the train's own.
void AktiveDatenSchreiben(const TIndusiRechnergesteuertParameter& d, TTCPPaketKnoten& k) {
  DatenSchreiben(d, k);
  // The source is sent as an offset from KnotenGrunddaten: with that at 4, a Datenquelle of 1 goes
  // out as 5, the substitute data. Renumbering the sources would change what desks read.
  k.AttributHinzufuegen(ID::Datenquelle).ByteSetzen(static_cast<uint8_t>(d.Datenquelle + IInit::KnotenGrunddaten));
}

// The computer-controlled PZB: driver and train number with the substitute
// and active data (in full), its five lamps (on change).
void RechnerSchreiben(TPZBRechnerGesteuert& p, TTCPPaketKnoten& knoten, bool nurAenderungen) {
  const bool voll = !nurAenderungen || p.VollSenden, geaendert = !nurAenderungen || p.Geaendert();
  if (!voll && !geaendert) return;
  TTCPPaketKnoten& k = knoten.KnotenHinzufuegen(KnotenZugsicherung);
  if (voll) {
    TTCPPaketKnoten& daten = k.KnotenHinzufuegen(ZS::KnotenDaten);
    daten.AttributHinzufuegen(IInit::TfNummer).StringSetzen(p.AktiveDaten.TfNummer);
    daten.AttributHinzufuegen(IInit::Zugnummer).StringSetzen(p.AktiveDaten.Zugnummer);
    DatenSchreiben(p.Ersatzzugdaten, daten.KnotenHinzufuegen(IInit::KnotenErsatzzugdaten));
    // Only this set names its source; the substitute set is known by the node it stands in.
    AktiveDatenSchreiben(p.AktiveDaten, daten.KnotenHinzufuegen(IInit::KnotenZugdaten));
  }
  if (!geaendert) return;
  TTCPPaketKnoten& lampen = k.KnotenHinzufuegen(ZS::KnotenZustand);
  lampen.AttributHinzufuegen(LampeU).ByteSetzen(p.LMZustand[PZBLampeU]);
  lampen.AttributHinzufuegen(LampeM).ByteSetzen(p.LMZustand[PZBLampeM]);
  lampen.AttributHinzufuegen(LampeO).ByteSetzen(p.LMZustand[PZBLampeO]);
  lampen.AttributHinzufuegen(ZS::Lampe500Hz).ByteSetzen(p.LMZustand[PZBLampe500Hz]);
  lampen.AttributHinzufuegen(ZS::LampeBefehl).ByteSetzen(p.LMZustand[PZBLampeBefehl]);
}

// Cab signalling: its three data sets (in full), its status, lamps and
// speeds (on change); the LZB80's "Ende" lamp after its PZB part.
void LZBSchreiben(TLZBBasis& l, TTCPPaketKnoten& knoten, bool nurAenderungen) {
  const bool voll = !nurAenderungen || l.VollSenden, geaendert = !nurAenderungen || l.Geaendert();
  if (!voll && !geaendert) return;
  TTCPPaketKnoten& k = knoten.KnotenHinzufuegen(KnotenZugsicherung);
  if (voll) {
    TTCPPaketKnoten& daten = k.KnotenHinzufuegen(ZS::KnotenDaten);
    DatenSchreiben(l.Grunddaten, daten.KnotenHinzufuegen(IInit::KnotenGrunddaten));
    DatenSchreiben(l.Ersatzzugdaten, daten.KnotenHinzufuegen(IInit::KnotenErsatzzugdaten));
    AktiveDatenSchreiben(l.AktiveDaten, daten.KnotenHinzufuegen(IInit::KnotenZugdaten));
  }
  // Without process info the data sets above still go out, but no state does, and the Gesendet
  // values keep what they held.
  if (!geaendert || !l.LZBInfo) return;
  const TLZBProzessInfo& info = *l.LZBInfo;
  TTCPPaketKnoten& z = k.KnotenHinzufuegen(ZS::KnotenZustand);
  z.AttributHinzufuegen(ZS::LZBStatus).WordSetzen(info.Notstatus ? ZS::LZBStatusNot : ZS::LZBStatusNormal);
  // The attribute id and the index into LampenZustand are separate numberings, so each call below
  // has to pair them correctly.
  auto lampe = [&](uint16_t id, uint8_t index) { z.AttributHinzufuegen(id).ByteSetzen(info.LampenZustand[index]); };
  lampe(ZS::LampeH, LZBLampeH);
  lampe(ZS::LampeE40, LZBLampeE40);
  // Only the LZB80's process info has this lamp. LZBEndeSchreiben sends it once more after the PZB
  // part while EndeModus is not 0.
  if (auto* lzb80 = dynamic_cast<const TLZB80ProzessInfo*>(&info)) z.AttributHinzufuegen(ZS::LampeEnde).ByteSetzen(lzb80->EndeZustand);
  lampe(ZS::LampeB, LZBLampeB);
  lampe(ZS::LampeUe, LZBLampeUe);
  lampe(ZS::LampeG, LZBLampeG);
  lampe(ZS::LampeEL, LZBLampeEL);
  lampe(ZS::LampeV40, LZBLampeV40);
  lampe(ZS::LampeS, LZBLampeS);
  lampe(ZS::LampePruefen, LZBLampePruefen);
  z.AttributHinzufuegen(ZS::vSoll).SingleSetzen(info.vSoll);
  z.AttributHinzufuegen(ZS::vZiel).SingleSetzen(info.vZiel);
  z.AttributHinzufuegen(ZS::Zielentfernung).SingleSetzen(info.Zielentfernung);
  // Two modes share the one G lamp and the higher value wins: 0 and 2 give 2.
  z.AttributHinzufuegen(ZS::LampeGModus).ByteSetzen(std::max(info.LampenModus[LZBModusGUeberschreitung], info.LampenModus[LZBModusGZiel]));
  // Rounded and limited before the cast, which would otherwise wrap: 1234.6 becomes 1235, -3
  // becomes 0 and 70000 becomes 65535 instead of 4464. The desk itself gets the unrounded value
  // above.
  l.GesendetZielweg = static_cast<uint16_t>(std::clamp(std::lround(info.Zielentfernung), 0L, 65535L));
  l.GesendetvSoll = info.vSoll;
  l.GesendetvZiel = info.vZiel;
}

// Runs last, after the PZB part, and adds a node 101 of its own instead of reopening the one
// LZBSchreiben made.
void LZBEndeSchreiben(TLZBBasis& l, TTCPPaketKnoten& knoten, bool nurAenderungen) {
  // A null LZBInfo casts to null too, so the next line also covers an LZB without process info.
  auto* info = dynamic_cast<const TLZB80ProzessInfo*>(l.LZBInfo.get());
  // Mode 0 is never sent: a desk sees the end of the procedure only by this node staying away.
  if (!info || !dynamic_cast<TLZB80Basis*>(&l) || info->EndeModus == 0) return;
  if (nurAenderungen && !l.Geaendert()) return;
  TTCPPaketKnoten& z = knoten.KnotenHinzufuegen(KnotenZugsicherung).KnotenHinzufuegen(ZS::KnotenZustand);
  // The mode lies one level deeper, in KnotenEnde, while the lamp stays directly in the state
  // node.
  z.KnotenHinzufuegen(ZS::KnotenEnde).AttributHinzufuegen(ZS::EndeModus).ByteSetzen(info->EndeModus);
  z.AttributHinzufuegen(ZS::LampeEnde).ByteSetzen(info->EndeZustand);
}

// Fixes the order of the levels: name, LZB, PZB, then "Ende" for an LZB; for a PZB its common
// state, then either the computer-controlled or the relay lamps. A protection of neither kind
// sends its name alone.
void ZugsicherungSchreiben(TZugsicherungBasis& z, TTCPPaketKnoten& knoten, bool nurAenderungen) {
  auto* pzb = dynamic_cast<TIndusiDBBasis*>(&z);
  if (!pzb) {
    ZugsicherungBasisSchreiben(z, knoten, nurAenderungen);
    // An LZB writes its own level, then its PZB part its levels.
    if (auto* lzb = dynamic_cast<TLZBBasis*>(&z)) {
      LZBSchreiben(*lzb, knoten, nurAenderungen);
      // The PZB part may be absent. When present it takes the same path as a PZB standing alone,
      // by recursion.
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

// One change sends the whole set again, so a desk never has to merge single door fields. Unlike
// train protection there is no test of VollSenden here.
void TuerenSchreiben(TFstFunktionTuerSystemeBasis& t, TTCPPaketKnoten& knoten, bool nurAenderungen) {
  if (nurAenderungen && !t.Geaendert()) return;
  TTCPPaketKnoten& k = knoten.KnotenHinzufuegen(KnotenTueren);
  k.AttributHinzufuegen(TCPAttribut::Tueren::Anzeigename).StringSetzen(t.Anzeigename());
  k.AttributHinzufuegen(TCPAttribut::Tueren::Links).ByteSetzen(t.TuerLinks);
  k.AttributHinzufuegen(TCPAttribut::Tueren::Rechts).ByteSetzen(t.TuerRechts);
  k.AttributHinzufuegen(TCPAttribut::Tueren::Traktionssperre).ByteSetzen(t.Traktionssperre);
  // The two-sided system puts its extra fields into a second door node, leaving the first the same
  // for every kind.
  if (auto* zwei = dynamic_cast<TFstFunktionTuerSystem2seitig*>(&t)) {
    TTCPPaketKnoten& k2 = knoten.KnotenHinzufuegen(KnotenTueren);
    k2.AttributHinzufuegen(TCPAttribut::Tueren::Seitenwahl).ByteSetzen(zwei->Seitenwahl);
    k2.AttributHinzufuegen(TCPAttribut::Tueren::LinksZu).ByteSetzen(zwei->LinksZu);
    k2.AttributHinzufuegen(TCPAttribut::Tueren::RechtsZu).ByteSetzen(zwei->RechtsZu);
  }
}

// Writes its attributes straight into the values node, without a node of its own.
void SifaSchreiben(TSifaBasis& s, TTCPPaketKnoten& knoten, bool nurAenderungen) {
  if (nurAenderungen && !s.Geaendert()) return;
  knoten.AttributHinzufuegen(PhysikGroesse::SifaLM).SingleSetzen(s.Lampe ? 1.0f : 0.0f);
  // Forced braking outranks the horn: with both set 2 is sent, with the horn alone 1, otherwise 0.
  knoten.AttributHinzufuegen(PhysikGroesse::SifaHupe).SingleSetzen(s.Zwangsbremsung ? 2.0f : s.Hupe ? 1.0f : 0.0f);
}

}  // namespace

// The wish is tested inside each branch, so a function whose kind was not asked for ends there.
// Change flags must outlast the calls for all desks; TRovuNetzwerk::ZyklischSenden resets the
// cab's only after every client has had its turn.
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

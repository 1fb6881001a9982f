#include "network/RovuFstNetzwerkStatus.h"

#include "cab/RovuFstFunktionSifa.h"
#include "cab/RovuFstFunktionTuerSysteme.h"
#include "cab/RovuZugsicherungBasis.h"
#include "foundation/RovuPhysikGroessen.h"
#include "network/RovuTCPPaket.h"

namespace {

constexpr uint16_t KnotenZugsicherung = 101;
constexpr uint16_t KnotenTueren = 102;

void ZugsicherungSchreiben(TZugsicherungBasis& z, TTCPPaketKnoten& knoten, bool nurAenderungen) {
  if (nurAenderungen && !z.VollSenden && !z.Geaendert()) return;
  TTCPPaketKnoten& k = knoten.KnotenHinzufuegen(KnotenZugsicherung);
  k.AttributHinzufuegen(1).StringSetzen(z.Anzeigename());
  k.AttributHinzufuegen(2).ByteSetzen(z.Zustand);
  k.AttributHinzufuegen(3).ByteSetzen(z.Bremsanforderung);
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

void FstNetzwerkStatusSchreiben(TFstFunktionBasis& funktion, TTCPPaketKnoten& knoten, const TFstStatusAuswahl& auswahl,
                                bool nurAenderungen) {
  if (auto* z = dynamic_cast<TZugsicherungBasis*>(&funktion)) {
    if (auswahl.Zugsicherung) ZugsicherungSchreiben(*z, knoten, nurAenderungen);
  } else if (auto* t = dynamic_cast<TFstFunktionTuerSystemeBasis*>(&funktion)) {
    if (auswahl.Tueren) TuerenSchreiben(*t, knoten, nurAenderungen);
  } else if (auto* s = dynamic_cast<TSifaBasis*>(&funktion)) {
    if (auswahl.Sifa) SifaSchreiben(*s, knoten, nurAenderungen);
  }
}

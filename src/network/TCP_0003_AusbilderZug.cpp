// What a trainer station does to trains and the player's cab. Kept apart
// from the track commands, which need only the route and its signal boxes.
#include <cmath>

#include "cab/RovuFuehrerstand.h"
#include "network/AusbilderOrte.h"
#include "network/TCP_0003_Ausbilder.h"
#include "run/Rovu3Grafik.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "track/Rovu3GleisPosition.h"

namespace {

TZug* ZugNachNummer(const TNetzwerkKontext* kontext, const std::string& nummer) {
  return kontext && kontext->Fahrplan ? kontext->Fahrplan->ZugSuchenNachNummer(nummer) : nullptr;
}

}  // namespace

void TTCP_0003_010A_TrainCtrl::Ausfuehren(TNetzwerkKontext* kontext) {
  if (TZug* zug = ZugNachNummer(kontext, Zugnummer)) zug->AusbilderSteuerungSetzen();
}

void TTCP_0003_010F_TrainProp::Ausfuehren(TNetzwerkKontext* kontext) {
  if (!kontext) return;
  auto* fst = dynamic_cast<TFuehrerstand*>(kontext->Fuehrerstand);
  if (fst) {
    if (Pfeife != 0) {
      fst->PfeifeSetzen(Pfeife);
    } else if (Sifa != 0) {
      fst->SifaModusSetzen(Sifa);
    } else if (Zugsicherung != 0) {
      fst->ZugsicherungSchalten(Zugsicherung);
    } else if (Ereignis == 3002) {
      if (kontext->Zug) kontext->Zug->LZBEndeEinfuegen();
    } else if (Ereignis < 0) {
      // Track events carry non-negative numbers.
      AusbilderVerwerfen(kontext, "Ereignis " + std::to_string(Ereignis), "Zugeigenschaft");
    } else if (Ereignis != 0) {
      fst->EreignisVerarbeiten(TEreignis{Ereignis, 0.0f, ""});
    }
  }
  if (kontext->Zug && Luftpresser != 0) kontext->Zug->LuftpresserSetzen(Luftpresser);
}

void TTCP_0003_0110_TrainLoc::Ausfuehren(TNetzwerkKontext* kontext) {
  if (!std::isfinite(Abstand)) {
    AusbilderVerwerfen(kontext, "Zug " + Zugnummer + ": Abstand ist keine endliche Zahl", "Zugposition");
    return;
  }
  TStreckenelement* e = nullptr;
  bool d = true;
  if (!AusbilderReferenzSignal(kontext, Modul, ReferenzNr, &e, &d) || !e) return;
  // From the element's end in the reference direction, walked back by the
  // distance and turned to face that direction again.
  TGleisPosition p{e->EndPunkt(d), e, !d};
  p = GleisPositionVerschieben(p, !d, Abstand);
  p.Richtung = !p.Richtung;
  TZug* zug = ZugNachNummer(kontext, Zugnummer);
  if (!zug) return;
  zug->PositionSetzen(p, false);
  if (TRovu3Grafik* grafik = kontext->Grafik) {
    if (kontext->NachDemBild) kontext->NachDemBild([grafik] { grafik->SzeneAktualisieren(); });
    else grafik->SzeneAktualisieren();
  }
}

void TTCP_0003_0111_TrainRefresh::Ausfuehren(TNetzwerkKontext* kontext) {
  if (TZug* zug = ZugNachNummer(kontext, Zugnummer)) zug->VorschauAktualisieren();
}

// A signal box: its reports through their states, the route search towards
// a train's next timetable signals, and the release of routes behind trains.
#include "track/Stellwerk.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <set>

#include "engine3d/Rovu3DObjekt.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuZufall.h"
#include "track/Register.h"
#include "track/Signal.h"
#include "track/StellwerkZug.h"
#include "track/StreckenMeldungen.h"
#include "track/StwFahrstrasse.h"

namespace {

// Simulated times are day fractions, so a second is 1/86400 and durations have to be scaled by
// these constants before they are added to or compared with a time.
constexpr double Sekunde = 1.0 / 86400.0;
constexpr double Minute = 60 * Sekunde;

// States without a word here, such as MeldungAufgeloest and MeldungOhneFahrstrasse, yield an empty
// string, which ZustandSetzen then passes on as the trace text.
const char* Zustandswort(uint8_t zustand) {
  switch (zustand) {
    case MeldungFahrwegeBestimmt: return "FahrwegeBestimmt";
    case MeldungGeboten: return "Bieten";
    case MeldungAngenommen: return "Angenommen";
    case MeldungGestellt: return "Gestellt";
    case MeldungWeitergeboten: return "Weitergeboten";
    case MeldungRueckgeblockt: return "Rückgeblockt";
    case MeldungAbgleisen: return "Abgleisen";
    default: return "";
  }
}

std::string SignalText(const TSignal* s) { return s ? s->Bezeichnung() : "[nil]"; }

// The register of `ref`'s element in its direction holds `zug` in one of `zustaende`.
bool RegisterMitZug(const TVektorElementReferenzExtern& ref, const TStellwerkZug* zug,
                    std::initializer_list<uint8_t> zustaende) {
  // `ref.Element` must be set; the callers test it first and report the point as invalid
  // otherwise. A direction without info or register simply does not match.
  const TInfoEineRichtung* info = ref.Element->InfoRichtung(ref.Richtung);
  const TRegister* r = info ? info->Register : nullptr;
  if (!r || r->Zug != zug) return false;
  return std::find(zustaende.begin(), zustaende.end(), r->Zustand) != zustaende.end();
}

// The arguments fill the placeholders of `text` by position: route name, element number, module. A
// new text has to keep that order.
void UngueltigMelden(const TStwFahrstrasse& f, const TVektorElementReferenzExtern& ref, std::string_view schluessel,
                     std::string_view text, uint8_t schwere) {
  StreckenMeldung("", schluessel, text, {f.Bezeichnung(), std::to_string(ref.Nr), ref.Modul}, schwere);
}

constexpr std::string_view AufloesungText = "Fahrstraße \"%s\" enthält ungültige Auflöseelement-Nr. %d (Modul %s)";

}  // namespace

double StellwerkSimzeit() { return SzenenSimzeit(); }

// ---- report ---------------------------------------------------------------------

void TZugMeldung::ZustandSetzen(uint8_t zustand) {
  Zustand = zustand;
  MeldungAusgeben("", Zustandswort(zustand), 0);
}

// Aktuell is -1 before the first choice and after the candidates have run out. The entry itself
// may also be null, so callers have to test the result in either case.
TStwFahrstrasse* TZugMeldung::AktuelleFahrstrasse() const {
  if (Aktuell < 0 || static_cast<size_t>(Aktuell) >= Fahrstrassen.size()) return nullptr;
  return Fahrstrassen[static_cast<size_t>(Aktuell)];
}

// ---- box ------------------------------------------------------------------------

TStwStellwerk::TStwStellwerk()
    : FEigenerZufall(std::make_unique<TStandardZufall>(
          static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()))),
      FZufall(FEigenerZufall.get()) {}

// Reports are linked by raw pointers between boxes. Clearing them here takes own reports out of
// other boxes' offered lists and detaches foreign reports from this box, so neither side keeps a
// pointer to something destroyed.
TStwStellwerk::~TStwStellwerk() { MeldungenLoeschen(); }

// A source handed in is not owned and has to outlive its use here; null switches back to the box's
// own source.
void TStwStellwerk::ZufallSetzen(TZufallsquelle* zufall) { FZufall = zufall ? zufall : FEigenerZufall.get(); }

double TStwStellwerk::Zufallszahl() { return FZufall->Gleichverteilt(); }

// Yields 0 to `bis` inclusive. With `bis` 29 a draw of 0.5 gives floor(0.5 * 30) = 15; the clamp
// catches a draw of exactly 1.0, which would give 30. `bis` must not be negative.
int32_t TStwStellwerk::Zufallsganzzahl(int32_t bis) {
  return std::clamp(static_cast<int32_t>(std::floor(Zufallszahl() * (bis + 1))), 0, bis);
}

void TStwStellwerk::SignalHinzufuegen(TSignal* signal) { Signale.push_back(signal); }

// The box owns the report. The returned pointer stays valid while Meldungen grows, because the
// vector holds pointers to the reports and not the reports themselves. Aktuell stays -1 even with
// a given route; NeueMeldungBearbeiten selects it later.
TZugMeldung* TStwStellwerk::ZugMeldungAnlegen(TStellwerkZug* zug, TSignal* von, TSignal* zu,
                                              TStwFahrstrasse* fahrstrasse) {
  auto m = std::make_unique<TZugMeldung>();
  m->Zeit = StellwerkSimzeit();
  m->Zug = zug;
  m->VonSignal = von;
  m->ZuSignal = zu;
  if (fahrstrasse) m->Fahrstrassen.push_back(fahrstrasse);
  Meldungen.push_back(std::move(m));
  return Meldungen.back().get();
}

void TStwStellwerk::MeldungAnbieten(TZugMeldung* meldung) {
  // A report is offered to at most one box at a time.
  if (meldung->Empfaenger) meldung->Empfaenger->AngebotZuruecknehmen(meldung);
  // Because the report was withdrawn first, offering it again to this same box moves it to the end
  // and does not list it twice.
  Angeboten.push_back(meldung);
  meldung->Empfaenger = this;
}

// Only ends the offer; the report lives on in the box that issued it. Empfaenger is cleared only
// if it names this box, so a late withdrawal cannot undo an offer made to another one.
void TStwStellwerk::AngebotZuruecknehmen(TZugMeldung* meldung) {
  Angeboten.erase(std::remove(Angeboten.begin(), Angeboten.end(), meldung), Angeboten.end());
  if (meldung->Empfaenger == this) meldung->Empfaenger = nullptr;
}

// The withdrawal must come before the erase, which destroys the report; otherwise the receiver's
// Angeboten would keep a dangling pointer. Later reports move down by one index.
void TStwStellwerk::MeldungFreigeben(size_t index) {
  TZugMeldung* m = Meldungen[index].get();
  if (m->Empfaenger) m->Empfaenger->AngebotZuruecknehmen(m);
  Meldungen.erase(Meldungen.begin() + static_cast<std::ptrdiff_t>(index));
}

uint32_t TStwStellwerk::FahrstrasseBedienen(int32_t index, uint8_t modus) {
  if (index < 0 || static_cast<size_t>(index) >= Fahrstrassen.size() || !Fahrstrassen[static_cast<size_t>(index)]) {
    StreckenMeldung("", "Stellwerk.KeineFahrstrIndex", "Im Stellwerk \"%s\" wurde Fahrstraße Nr. %d nicht gefunden",
                    {FName, std::to_string(index)}, 2);
    return platform::kFail;
  }
  TStwFahrstrasse& f = *Fahrstrassen[static_cast<size_t>(index)];
  if (modus == 1) return f.FahrstrasseStellen(false, 0, 0);
  if (modus == 2) return f.FahrstrasseStellen(true, 0, 0);
  return f.Aufloesen();
}

// Signals are set after the routes are dissolved, so this call has the last word on their rows.
// Reports are left as they are; MeldungenLoeschen clears those.
void TStwStellwerk::Grundstellung() {
  for (TStwFahrstrasse* f : Fahrstrassen) {
    if (f) f->Aufloesen();
  }
  for (TSignal* s : Signale) s->ZeileStellen(-1, false);
}

void TStwStellwerk::MeldungenLoeschen() {
  while (!Meldungen.empty()) MeldungFreigeben(Meldungen.size() - 1);
  // Own reports are gone by now, even those offered to this very box, so what is left belongs to
  // other boxes and merely loses its receiver.
  for (TZugMeldung* m : Angeboten) m->Empfaenger = nullptr;
  Angeboten.clear();
}

void TStwStellwerk::FahrstrassenAuflisten(std::vector<std::string>& liste) const {
  // Empty places are listed as empty strings, so a position in the list remains the index that
  // FahrstrasseBedienen and RegisterAuflisten expect.
  for (const TStwFahrstrasse* f : Fahrstrassen) liste.push_back(f ? f->FahrstrName : std::string());
}

void TStwStellwerk::RegisterAuflisten(int32_t index, std::vector<std::string>& liste) const {
  if (index < 0 || static_cast<size_t>(index) >= Fahrstrassen.size() || !Fahrstrassen[static_cast<size_t>(index)]) {
    return;
  }
  for (const TRegister* r : Fahrstrassen[static_cast<size_t>(index)]->Register) {
    if (!r) continue;
    std::string z = "Reg-Nr: : " + std::to_string(RegisterNummer(r)) + ": " + std::to_string(r->Zustand);
    if (r->Zug) z += " (" + r->Zug->Zugbezeichnung(false) + ")";
    liste.push_back(z);
  }
}

void TStwStellwerk::MeldungenAuflisten(std::vector<std::string>& liste) const {
  const auto zeile = [](const char* art, const TZugMeldung& m) {
    return std::string(art) + std::to_string(m.Zustand) + ":  " + (m.Zug ? m.Zug->Zugbezeichnung(false) : "") +
           "; " + SignalText(m.VonSignal) + " -> " + SignalText(m.ZuSignal);
  };
  for (const auto& m : Meldungen) liste.push_back(zeile("Ausgang ", *m));
  for (const TZugMeldung* m : Angeboten) liste.push_back(zeile("Eingang ", *m));
}

// ---- route search ---------------------------------------------------------------

TFahrstrArray TStwStellwerk::FahrwegeBestimmen(TSignal* signal, TStellwerkZug& zug) {
  TFahrstrArray ergebnis;
  if (!signal) return ergebnis;
  // The route names in the previous timetable entry take precedence, in the order the entry gives
  // them. That order matters, since AuswahlBearbeiten tries the candidates from front to back.
  TStellwerkFahrplanEintrag* e = zug.VorigerFahrstrEintrag();
  if (e && e->NenntSignal(*signal)) {
    signal->FahrplanEintrag = e;
    for (const std::string& name : e->Fahrstrassen) {
      for (TStwFahrstrasse* f : signal->Fahrstrassen) {
        if (f && f->FahrstrName == name) ergebnis.push_back(f);
      }
    }
  }
  // The search below runs only if no previous entry names this signal or none of its route names
  // exists here.
  if (!ergebnis.empty()) return ergebnis;
  const TStellwerkFahrplanEintrag* d = zug.AktuellerFplEintrag();
  if (!d) return ergebnis;
  for (TStwFahrstrasse* f : signal->Fahrstrassen) {
    if (f && TStwFahrstrasse::SignalVon(f->FahrstrStart) &&
        FahrstrasseErreichtFplSignal(f, 0, *d, zug.Suchtiefe())) {
      ergebnis.push_back(f);
    }
  }
  return ergebnis;
}

namespace {

// The depth-limited search from one candidate. The network may contain
// loops: a route already on the way being followed is not entered again, and
// a route that failed at some depth is not tried again at that depth or
// deeper (fewer levels are left there), so every search ends after at most
// a few passes over the routes, whatever the depth limit.
class TFplSignalSuche {
 public:
  TFplSignalSuche(const TStellwerkFahrplanEintrag& d, int32_t grenze) : FD(d), FGrenze(grenze) {}

  bool Erreicht(TStwFahrstrasse* x, int32_t k) {
    if (!x || x->FahrstrTyp == 1) return false;
    TSignal* t = TStwFahrstrasse::SignalVon(x->FahrstrZiel);
    if (!t) return false;
    // The target is compared before the depth limit is tested, so a route at the limit can still
    // succeed but is not followed further. With a limit of 2, the candidate at depth 0 and the
    // routes at depths 1 and 2 are examined.
    if (FD.NenntSignal(*t)) return true;
    if (k >= FGrenze) return false;
    if (FAufDemWeg.count(x)) return false;
    const auto versucht = FVersucht.find(x);
    // A route that failed at depth 3 is skipped at 3 or 5 but tried again at 2, where one more
    // level remains below it.
    if (versucht != FVersucht.end() && versucht->second <= k) return false;
    FAufDemWeg.insert(x);
    bool gefunden = false;
    for (TStwFahrstrasse* weiter : t->Fahrstrassen) {
      if (Erreicht(weiter, k + 1)) {
        gefunden = true;
        break;
      }
    }
    // Taken off the path on the way back, so that the route may still be entered through a
    // different predecessor.
    FAufDemWeg.erase(x);
    if (!gefunden) FVersucht[x] = k;
    return gefunden;
  }

 private:
  const TStellwerkFahrplanEintrag& FD;
  int32_t FGrenze;
  std::set<const TStwFahrstrasse*> FAufDemWeg;
  std::map<const TStwFahrstrasse*, int32_t> FVersucht;
};

}  // namespace

bool TStwStellwerk::FahrstrasseErreichtFplSignal(TStwFahrstrasse* fahrstrasse, int32_t tiefe,
                                                 const TStellwerkFahrplanEintrag& d, int32_t grenze) {
  // Each call starts with an empty memory of failures, as these hold only for one timetable entry
  // and one depth limit.
  return TFplSignalSuche(d, grenze).Erreicht(fahrstrasse, tiefe);
}

// ---- per frame ------------------------------------------------------------------

void TStwStellwerk::FahrstrassenAufloesen() {
  for (const auto& mp : Meldungen) {
    TZugMeldung& m = *mp;
    if (m.Zustand != MeldungGestellt && m.Zustand != MeldungWeitergeboten) continue;
    TStwFahrstrasse* x = m.AktuelleFahrstrasse();
    if (!x) continue;
    for (const TVektorElementReferenzExtern& ref : x->FahrstrAufloesung) {
      if (!ref.Element) {
        // Linking already reported a point that is missing altogether.
        UngueltigMelden(*x, ref, "Rovu3Strecke.FahrstrAufloesung", AufloesungText, ref.Modul.empty() ? 5 : 2);
        continue;
      }
      // The two later states count as well, because FahrtBearbeiten may already have used the same
      // point for the signal's fall to stop or for a partial release. Accepting only
      // RegisterVerlassen would then miss the train.
      if (RegisterMitZug(ref, m.Zug, {RegisterVerlassen, RegisterHaltfall, RegisterTeilaufgeloest})) {
        x->FreigebenBis(ref.Element, true, RegisterFrei);
        // The report is not freed yet: the receiving box answers with MeldungRueckgeblockt, and
        // only then does this box remove it in its own pass.
        m.ZustandSetzen(MeldungAufgeloest);
        break;
      }
    }
  }
}

void TStwStellwerk::MeldungenBearbeiten() {
  // By index: reports appended during the pass are handled in it, and a
  // report removed does not make the next one skipped.
  for (size_t i = 0; i < Meldungen.size();) {
    bool entfernen = false;
    EigeneMeldungBearbeiten(*Meldungen[i], entfernen);
    if (entfernen) MeldungFreigeben(i);
    else ++i;
  }
  // Own reports come first, so one that was just offered to this same box is answered within the
  // same call.
  for (size_t i = 0; i < Angeboten.size();) {
    bool entfernen = false;
    TZugMeldung* m = Angeboten[i];
    AngeboteneMeldungBearbeiten(*m, entfernen);
    if (entfernen) AngebotZuruecknehmen(m);
    else ++i;
  }
}

// Adds 20 to 49 simulated seconds to the report's own time, not to the present one. A report whose
// time lies far back may therefore be due again at once.
void TStwStellwerk::Verzoegern(TZugMeldung& m) { m.Zeit += (20 + Zufallsganzzahl(29)) * Sekunde; }

void TStwStellwerk::KeineFahrstrasseMelden(TZugMeldung& m, const TSignal* von) {
  const TStellwerkFahrplanEintrag* d = m.Zug->AktuellerFplEintrag();
  StreckenMeldung("", "Stellwerk.KeineFahrstr", "Für Zug %s wurde keine Fahrstraße von \"%s\" nach \"%s\" gefunden",
                  {m.Zug->Zugbezeichnung(true), SignalText(von), d ? d->Betrst : std::string()}, 2);
  // No handler acts on this state, so the warning is given once per report and not in every pass.
  m.ZustandSetzen(MeldungOhneFahrstrasse);
}

void TStwStellwerk::EigeneMeldungBearbeiten(TZugMeldung& m, bool& entfernen) {
  if (!m.Zug) return;
  switch (m.Zustand) {
    case MeldungNeu: NeueMeldungBearbeiten(m); break;
    case MeldungFahrwegeBestimmt:
      if (StellwerkSimzeit() > m.Zeit) AuswahlBearbeiten(m);
      break;
    case MeldungAngenommen:
      if (!m.Zug->AusbilderGesteuert() && m.Aktuell != -1) {
        TStwFahrstrasse* x = m.AktuelleFahrstrasse();
        // Zero means the route was set. Any other result leaves the report accepted, and setting
        // is tried again in the next pass.
        if (x && x->FahrstrasseStellen(false, m.Zug->AbstandNaechstesSignal(), m.Zug->Fahrgeschwindigkeit()) == 0) {
          m.ZustandSetzen(MeldungGestellt);
        }
      }
      break;
    case MeldungGestellt:
    case MeldungWeitergeboten: FahrtBearbeiten(m); break;
    case MeldungRueckgeblockt: entfernen = true; break;
    case MeldungAbgleisen: {
      const TStellwerkFahrplanEintrag* d = m.Zug->AktuellerFplEintrag();
      if (d && StellwerkSimzeit() <= d->Abf) break;
      // The route is released up to its target before the train's run ends, since the report that
      // knows the route is removed right after.
      if (TStwFahrstrasse* x = m.AktuelleFahrstrasse()) x->FreigebenBis(x->FahrstrZiel.Element, true, RegisterFrei);
      m.Zug->FahrtBeenden();
      entfernen = true;
      break;
    }
    default: break;
  }
}

void TStwStellwerk::NeueMeldungBearbeiten(TZugMeldung& m) {
  TStellwerkZug& zug = *m.Zug;
  TStellwerkFahrplanEintrag* d = zug.AktuellerFplEintrag();
  if (!d || StellwerkSimzeit() <= d->Ank) return;
  if (!m.Fahrstrassen.empty()) {
    TStwFahrstrasse* erste = m.Fahrstrassen.front();
    if (!erste) {
      m.ZustandSetzen(MeldungOhneFahrstrasse);
      return;
    }
    // A given route that is still occupied keeps the report in state 0, and the next pass checks
    // again.
    if (erste->BelegtPruefen() != 0) return;
    erste->FahrstrasseStellen(false, 0, 0);
  }
  // Entries without signals give the search nothing to aim at. They are skipped before
  // FahrwegeBestimmen, which works from the train's current entry.
  while (d && d->Signale.empty()) {
    zug.FahrstrEintragWeiter();
    d = zug.AktuellerFplEintrag();
  }
  if (m.Fahrstrassen.empty()) {
    m.Fahrstrassen = FahrwegeBestimmen(m.ZuSignal, zug);
    m.ZustandSetzen(MeldungFahrwegeBestimmt);
    zug.AufgleisenAnfordern();
  } else {
    // A given route needs no choice, offer or acceptance, so the report goes straight to the set
    // state and is offered only so that the receiver can follow the train.
    m.ZustandSetzen(MeldungGestellt);
    m.Aktuell = 0;
    if (m.ZuSignal && m.ZuSignal->StellwerkRef) m.ZuSignal->StellwerkRef->MeldungAnbieten(&m);
    zug.AufgleisenAnfordern();
  }
  if (m.Fahrstrassen.empty() && zug.AktuellerFplEintrag()) KeineFahrstrasseMelden(m, m.ZuSignal);
}

void TStwStellwerk::AuswahlBearbeiten(TZugMeldung& m) {
  TStellwerkZug& zug = *m.Zug;
  const TSignal* p = m.VonSignal ? m.VonSignal : m.ZuSignal;
  const TStellwerkFahrplanEintrag* h = zug.AktuellerFplHalt();
  if (!h) {
    Verzoegern(m);
    return;
  }
  const double jetzt = StellwerkSimzeit();
  // The train waits at its stop until one minute before departure.
  if (p && h->NenntSignal(*p) && h->Ank != 0 && jetzt < h->Abf - Minute) return;
  // Advances before the checks below, so a postponed, occupied or refused candidate is followed by
  // the next one. With two candidates Aktuell runs 0, 1, then back to -1, and the pass after that
  // starts over at 0.
  ++m.Aktuell;
  if (static_cast<size_t>(m.Aktuell) >= m.Fahrstrassen.size()) {
    m.Aktuell = -1;
    return;
  }
  TStwFahrstrasse* x = m.AktuelleFahrstrasse();
  if (!x) return;
  const double u = Zufallszahl();
  const float chaos = Chaos();
  // With the default of 0.05, a route with a substitute signal goes ahead in about 5 % of the
  // draws and any other route in about 95 %.
  if (x->HatErsatzsignal() ? !(u <= chaos) : !(u >= chaos)) {
    Verzoegern(m);
    return;
  }
  for (const TRegister* r : x->Register) {
    if (r && r->Zustand != RegisterFrei && r->Zustand != RegisterTeilaufgeloest) return;
  }
  TSignal* ziel = TStwFahrstrasse::SignalVon(x->FahrstrZiel);
  if (!ziel) return;
  // The target is entered only once the candidate has passed all checks, because the receiving box
  // and the follow-up report rely on it.
  m.ZuSignal = ziel;
  m.ZustandSetzen(MeldungGeboten);
  if (ziel->StellwerkRef) ziel->StellwerkRef->MeldungAnbieten(&m);
}

void TStwStellwerk::FahrtBearbeiten(TZugMeldung& m) {
  TStwFahrstrasse* x = m.AktuelleFahrstrasse();
  if (!x) return;
  for (const TVektorElementReferenzExtern& ref : x->FahrstrSigHaltfall) {
    if (!ref.Element) {
      UngueltigMelden(*x, ref, "Rovu3Strecke.FahrstrSighaltfall",
                      "Fahrstraße \"%s\" enthält ungültige Signalhaltfall-Nr. %d (Modul %s)", 2);
      continue;
    }
    if (RegisterMitZug(ref, m.Zug, {RegisterVerlassen})) {
      x->FreigebenBis(ref.Element, false, RegisterHaltfall);
      break;
    }
  }
  for (const TVektorElementReferenzExtern& ref : x->FahrstrTeilaufloesung) {
    if (!ref.Element) {
      UngueltigMelden(*x, ref, "Rovu3Strecke.FahrstrAufloesung", AufloesungText, 2);
      continue;
    }
    if (RegisterMitZug(ref, m.Zug, {RegisterVerlassen, RegisterHaltfall})) {
      x->FreigebenBis(ref.Element, true, RegisterTeilaufgeloest);
      break;
    }
  }
}

void TStwStellwerk::AngeboteneMeldungBearbeiten(TZugMeldung& m, bool& entfernen) {
  if (!m.Zug) return;
  switch (m.Zustand) {
    case MeldungGeboten:
      if (m.Zug->AusbilderGesteuert()) break;
      // The chance of refusal is half the setting: 0.05 * 0.5 = 2.5 % by default. A refused report
      // returns to the choosing state with Aktuell kept, so the issuing box goes on with its next
      // candidate.
      if (Zufallszahl() <= Chaos() * 0.5) {
        m.ZustandSetzen(MeldungFahrwegeBestimmt);
        entfernen = true;
      } else {
        m.ZustandSetzen(MeldungAngenommen);
      }
      break;
    case MeldungGestellt:
      // A missing target signal counts as requested. The timetable entry is tested here because
      // ZugWeitermelden reads it without a check of its own.
      if ((!m.ZuSignal || m.ZuSignal->Angefordert()) && m.Zug->AktuellerFplEintrag()) ZugWeitermelden(m);
      if (m.Zug->AmZiel()) {
        m.ZustandSetzen(MeldungAbgleisen);
        entfernen = true;
      }
      break;
    case MeldungAufgeloest:
      m.ZustandSetzen(MeldungRueckgeblockt);
      entfernen = true;
      break;
    default: break;
  }
}

void TStwStellwerk::ZugWeitermelden(TZugMeldung& m) {
  TStellwerkZug& zug = *m.Zug;
  TStellwerkFahrplanEintrag* d = zug.AktuellerFplEintrag();
  TSignal* s = m.ZuSignal;
  // The follow-up report waits until one minute before departure.
  if (s && s->NameBetriebsstelle == d->Betrst && d->SignalGehoertDazu(s->Signalname) && d->Ank != 0 &&
      StellwerkSimzeit() < d->Abf - Minute) {
    return;
  }
  // If the current entry names the signal being approached, the timetable moves on first;
  // otherwise the search would aim at a signal already reached.
  if (s && d->NenntSignal(*s)) {
    zug.FahrstrEintragWeiter();
    d = zug.AktuellerFplEintrag();
  }
  if (!d) return;
  // The new report belongs to this box, while `m` stays with its issuer, who still has to release
  // the route behind the train. It skips state 0 because the train is already running.
  TZugMeldung* neu = ZugMeldungAnlegen(&zug, s, nullptr, nullptr);
  neu->ZustandSetzen(MeldungFahrwegeBestimmt);
  neu->Fahrstrassen = FahrwegeBestimmen(s, zug);
  // Leaving MeldungGestellt ensures that the next pass does not file a second follow-up for the
  // same train.
  m.ZustandSetzen(MeldungWeitergeboten);
  if (neu->Fahrstrassen.empty()) KeineFahrstrasseMelden(*neu, s);
}

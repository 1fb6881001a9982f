// The operations the train editor, its wizard and the timetable editor work
// through: the composition as an editor tree, the timetable entries and
// signals, moving and recomputing times, and the wizard's search for a way
// to its target.
#include <algorithm>
#include <set>

#include "foundation/RovuMeldungen.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/StwFahrstrasse.h"

namespace {

// Counts routes followed from signal to signal, not elements: Suchen hands c on unchanged at a
// switch, and Signal adds one for each route. A way beyond this depth counts as not leading to the
// target.
constexpr int32_t kMaxSuchtiefe = 1500;
// MarkeOffen means not yet examined. MarkeNein covers both a finished "no" and a signal still
// under examination, so Signal can answer either without searching again. The marks stay on the
// signals after the search.
constexpr uint8_t MarkeOffen = 2, MarkeJa = 1, MarkeNein = 0;

TSignal* HauptsignalAn(const TStreckenelement* e, bool richtung) {
  if (!e || !e->HatHsig(richtung, TypZugBit | TypLZBBit)) return nullptr;
  return e->InfoRichtung(richtung)->Signal.get();
}

TSignal* SignalAn(const TVektorElementReferenzExtern& ref) {
  const TInfoEineRichtung* info = ref.Element ? ref.Element->InfoRichtung(ref.Richtung) : nullptr;
  return info ? info->Signal.get() : nullptr;
}

// The wizard's search. Elements without a main signal are marked as they
// are walked, so that a loop of track without main signals ends; a signal
// under examination answers "no" to a way that comes back to it.
struct TZielsuche {
  const std::string& ziel;
  bool gefunden = false;
  // Keyed by element and direction, since the same track walked the other way can lead elsewhere.
  // Elements with a main signal never get in here; their Editormarke does that job.
  std::set<std::pair<const TStreckenelement*, bool>> besucht;

  bool Suchen(TStreckenelement* e, bool r, int32_t c) {
    while (!gefunden && e && c <= kMaxSuchtiefe) {
      if (TSignal* s = HauptsignalAn(e, r)) return Signal(*s, e, c);
      if (!besucht.insert({e, r}).second) return false;
      const int32_t n = AnzahlNachfolger(e, r);
      if (n != 1) {
        // With no successor n is 0, the loop does not run and the way ends as not found. With
        // three, slots 3, 2 and 1 are tried in turn; the switch is laid first each time, because
        // NachfolgerElement follows it as it lies.
        for (int32_t slot = n; slot >= 1 && !gefunden; --slot) {
          e->WeicheStellen(slot, 0, r, false, true);
          bool nr = r;
          TStreckenelement* weiter = NachfolgerElement(e, r, nr);
          if (weiter && Suchen(weiter, nr, c)) return true;
        }
        return gefunden;
      }
      bool nr = r;
      e = NachfolgerElement(e, r, nr);
      r = nr;
    }
    return gefunden;
  }

  bool Signal(TSignal& s, const TStreckenelement* e, int32_t c) {
    if (s.Editormarke == MarkeJa) return true;
    if (s.Editormarke != MarkeOffen) return false;
    if (s.NameBetriebsstelle == ziel) {
      s.Editormarke = MarkeJa;
      gefunden = true;
      return true;
    }
    s.Editormarke = MarkeNein;
    bool ja = false;
    for (TStwFahrstrasse* f : s.Fahrstrassen) {
      if (!f->FahrstrZiel.Element || f->FahrstrZiel.Element == e) continue;
      if ((ja = Suchen(f->FahrstrZiel.Element, f->FahrstrZiel.Richtung, c + 1))) break;
    }
    s.Editormarke = ja ? MarkeJa : MarkeNein;
    return ja;
  }
};

}  // namespace

// Has to run with MarkeOffen before each ZielErreichbar: marks from an earlier search would
// otherwise be taken as answers for the new target. Each direction of an element can carry its own
// signal, so both are covered.
void SignalmarkenSetzen(const TStrecke& strecke, uint8_t marke) {
  for (int32_t i = 0; i < strecke.ElementAnzahl(); ++i) {
    const TStreckenelement* e = strecke.Element(i);
    if (!e) continue;
    for (bool r : {true, false}) {
      const TInfoEineRichtung* info = e->InfoRichtung(r);
      if (info && info->Signal) info->Signal->Editormarke = marke;
    }
  }
}

// ---- the composition tree ------------------------------------------------------

TZugBaumKnoten::TZugBaumKnoten() = default;
TZugBaumKnoten::~TZugBaumKnoten() = default;

// Vehicles and groups are held in two lists, and FzgPosition says how many vehicles of this level
// stand before a group. Vehicles A, B, C with groups at 1 and 3 give A, group, B, C, group. The
// group this is called on gets no node itself, only its contents do.
void TFahrzeugVarianten::InBaumEintragen(TZugBaum& ziel) const {
  auto gruppe = [&](const TFahrzeugVarianten& g) {
    auto k = std::make_unique<TZugBaumKnoten>();
    k->Gruppe = std::make_unique<TFahrzeugVarianten>();
    k->Gruppe->Kopieren(g);
    k->Text = g.Bezeichnung;
    k->Bild = g.PerZufallUebernehmen ? BaumBildGruppeZufall : BaumBildGruppeAlle;
    g.InBaumEintragen(k->Kinder);
    ziel.push_back(std::move(k));
  };
  std::vector<const TFahrzeugVarianten*> gruppen;
  for (const auto& g : Untergruppen) gruppen.push_back(g.get());
  std::stable_sort(gruppen.begin(), gruppen.end(),
                   [](const auto* a, const auto* b) { return a->FzgPosition < b->FzgPosition; });
  size_t gi = 0;
  for (size_t i = 0; i < Fahrzeuge.size(); ++i) {
    for (; gi < gruppen.size() && gruppen[gi]->FzgPosition <= static_cast<int32_t>(i); ++gi) gruppe(*gruppen[gi]);
    auto k = std::make_unique<TZugBaumKnoten>();
    k->Fahrzeug = std::make_unique<TFahrzeugInfo>();
    k->Fahrzeug->Kopieren(*Fahrzeuge[i]);
    k->Text = Fahrzeuge[i]->Anzeigetext(true);
    ziel.push_back(std::move(k));
  }
  for (; gi < gruppen.size(); ++gi) gruppe(*gruppen[gi]);
}

// Appends to what is there, so the group has to be emptied first, as VariantenAusBaum does. Only
// vehicles advance the position: A, group, B, C, group gives the groups 1 and 3 again, the reverse
// of InBaumEintragen. Each nested group counts from 0.
void TFahrzeugVarianten::AusBaumLesen(const TZugBaum& quelle) {
  int32_t position = 0;
  for (const auto& k : quelle) {
    if (k->Fahrzeug) {
      auto f = std::make_unique<TFahrzeugInfo>();
      f->Kopieren(*k->Fahrzeug);
      Fahrzeuge.push_back(std::move(f));
      ++position;
    } else if (k->Gruppe) {
      auto g = std::make_unique<TFahrzeugVarianten>();
      g->Kopieren(*k->Gruppe);
      g->FzgPosition = position;
      g->AusBaumLesen(k->Kinder);
      Untergruppen.push_back(std::move(g));
    } else {
      MeldungAusgeben("", "Unbekannter Knoten im Zugverband übersprungen: " + k->Text, 3);
    }
  }
}

void TZug::VariantenInBaum(TZugBaum& baum) const {
  baum.clear();
  Wurzel.InBaumEintragen(baum);
}

void TZug::VariantenAusBaum(const TZugBaum& baum) {
  Zusammenstellung.clear();
  Wurzel.Leeren();
  Wurzel.AusBaumLesen(baum);
}

// The tree becomes the train's composition before the file is written, so the train keeps it even
// if writing fails.
uint32_t TZug::ZugverbandSpeichern(const std::string& datenordner, const std::string& datei, const TZugBaum& baum) {
  VariantenAusBaum(baum);
  return Wurzel.SpeichernDatei(datenordner, datei, nullptr);
}

uint32_t TZug::ZugverbandLaden(const std::string& datenordner, const std::string& datei, TZugBaum& baum) {
  // The composition is kept aside until the file proved readable: a failed
  // load must not cost the composition the user was working on.
  TFahrzeugVarianten vorher;
  vorher.Kopieren(Wurzel);
  // The two lists are moved rather than copied, so after a failure the very same entries go back.
  // baum and Zusammenstellung are not touched until loading has succeeded.
  vorher.Fahrzeuge = std::move(Wurzel.Fahrzeuge);
  vorher.Untergruppen = std::move(Wurzel.Untergruppen);
  Wurzel.Leeren();
  // The file's settings are read onto the defaults, as the file was written.
  Wurzel.Kopieren(TFahrzeugVarianten());
  const uint32_t e = Wurzel.LadenDatei(datenordner, datei, nullptr);
  if (e != XMLErgebnisOK) {
    Wurzel.Leeren();
    Wurzel.Kopieren(vorher);
    Wurzel.Fahrzeuge = std::move(vorher.Fahrzeuge);
    Wurzel.Untergruppen = std::move(vorher.Untergruppen);
    return e;
  }
  Zusammenstellung.clear();
  VariantenInBaum(baum);
  return e;
}

// ---- the timetable --------------------------------------------------------------

void TZug::FplEintragEinfuegen(int32_t index, double abfahrt) {
  auto e = std::make_unique<TStwFahrplanEintrag>();
  e->Abf = abfahrt;
  const int32_t n = static_cast<int32_t>(Fahrplan.size());
  // With three entries, index -1 inserts at the front, 0 after the first, and 2, 5 or -2 at the
  // end.
  const int32_t pos = index < -1 || index >= n ? n : index + 1;
  Fahrplan.insert(Fahrplan.begin() + pos, std::move(e));
}

void TZug::FplEintragLoeschen(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(Fahrplan.size())) return;
  Fahrplan.erase(Fahrplan.begin() + index);
}

void TZug::FplEintragHoch(int32_t index) {
  if (index < 1 || index >= static_cast<int32_t>(Fahrplan.size())) return;
  std::swap(Fahrplan[static_cast<size_t>(index)], Fahrplan[static_cast<size_t>(index) - 1]);
}

void TZug::FplEintragRunter(int32_t index) {
  if (index < 0 || index + 1 >= static_cast<int32_t>(Fahrplan.size())) return;
  std::swap(Fahrplan[static_cast<size_t>(index)], Fahrplan[static_cast<size_t>(index) + 1]);
}

bool TZug::FplEnthaelt(const std::string& betriebsstelle, const std::string& signalname) const {
  return std::any_of(Fahrplan.begin(), Fahrplan.end(), [&](const auto& e) {
    return e->Betrst == betriebsstelle && (signalname.empty() || e->SignalGehoertDazu(signalname));
  });
}

void TZug::FplSignalHinzufuegen(const TSignal* signal, const std::string& name, int32_t index) {
  const std::string betrst = signal ? signal->NameBetriebsstelle : name;
  // Without a signal the station name alone decides whether there is anything to add. With one, a
  // station already listed takes the signal into its first entry instead of getting a second
  // entry.
  if (signal ? FplEnthaelt(betrst, signal->Signalname) : FplEnthaelt(name, "")) return;
  if (signal) {
    for (auto& e : Fahrplan) {
      if (e->Betrst != betrst) continue;
      e->Signale.push_back(signal->Signalname);
      return;
    }
  }
  auto e = std::make_unique<TStwFahrplanEintrag>();
  e->Betrst = betrst;
  if (signal) e->Signale.push_back(signal->Signalname);
  const int32_t n = static_cast<int32_t>(Fahrplan.size());
  // Unlike in FplEintragEinfuegen, a valid index never puts the entry behind the last one: with
  // three entries, index 1 and index 2 both give position 2. Only an index out of range appends.
  const int32_t pos = index < 0 || index >= n ? n : std::min(index + 1, n - 1);
  Fahrplan.insert(Fahrplan.begin() + pos, std::move(e));
}

// Returns false only when an entry names a signal that is not found, with the reason in fehler.
// When no earlier entry has a signal it returns true and leaves position as the caller passed it.
bool TZug::VorigesFplSignal(int32_t index, TGleisPosition& position, std::string& fehler) const {
  if (index <= 0 || !Strecke) return true;
  for (int32_t i = std::min<int32_t>(index, static_cast<int32_t>(Fahrplan.size())) - 1; i >= 0; --i) {
    const TStwFahrplanEintrag& e = *Fahrplan[static_cast<size_t>(i)];
    if (e.Signale.empty()) continue;
    TSignal* s = nullptr;
    TStreckenelement* el = nullptr;
    bool r = true;
    if (!Strecke->SignalSuchen(e.Betrst, e.Signale.front(), s, el, r)) {
      fehler = "Signal " + e.Betrst + " " + e.Signale.front() + " nicht gefunden!";
      return false;
    }
    position = {el->EndPunkt(r), el, r};
    return true;
  }
  return true;
}

double TZug::FahrplanStart() const {
  if (Fahrplan.empty()) return 0;
  const TStwFahrplanEintrag& e = *Fahrplan.front();
  return e.Ank != 0 ? e.Ank : e.Abf;
}

void TZug::FahrplanVerschieben(double neuerStart) {
  if (Fahrplan.empty()) return;
  // A first entry without arrival is a pass: its departure is the start,
  // or the shift would move every time by the whole new date.
  const double d = neuerStart - FahrplanStart();
  for (auto& e : Fahrplan) {
    // Zero means no time, and shifting it would turn a pass into a stop.
    if (e->Ank != 0) e->Ank += d;
    if (e->Abf != 0) e->Abf += d;
  }
}

void TZug::FahrzeitenNeuBerechnen(float prozent) {
  const TStwFahrstrasse* f = Strecke && !FahrstrName.empty() ? Strecke->Fahrstrasse(FahrstrName) : nullptr;
  if (!f || !f->FahrstrStart.Element) return;
  // Times are in days. Each leg gets four minutes scaled by prozent, so 150 gives six minutes, or
  // 6/1440.
  const double fahrzeit = prozent / 100.0 * 4.0 / 1440.0;
  for (size_t i = 1; i < Fahrplan.size(); ++i) {
    TStwFahrplanEintrag& e = *Fahrplan[i];
    const double t = Fahrplan[i - 1]->Abf + fahrzeit;
    // Abf comes first because the dwell is taken from the old Ank. A stop from 10:00 to 10:02 with
    // t at 10:05 becomes 10:05 to 10:07, and the next leg starts from that new departure.
    if (e.Abf != 0) e.Abf = e.Ank != 0 ? e.Abf + (t - e.Ank) : t;
    if (e.Ank != 0) e.Ank = t;
  }
}

bool TZug::ZielErreichbar(TStreckenelement* element, bool richtung, const std::string& ziel) {
  TZielsuche suche{ziel, false, {}};
  return suche.Suchen(element, richtung, 1);
}

void TZug::AssistentFahrplanErstellen(const std::string& fahrstrasse, const std::string& ziel, double start,
                                      double minuten) {
  FahrstrName = fahrstrasse;
  // The old timetable is gone from here on, also when the route is unknown or the target cannot be
  // reached; the train then has an empty one.
  Fahrplan.clear();
  const TStwFahrstrasse* f = Strecke ? Strecke->Fahrstrasse(fahrstrasse) : nullptr;
  if (!f) return;
  SignalmarkenSetzen(*Strecke, MarkeOffen);
  if (!ZielErreichbar(f->FahrstrZiel.Element, f->FahrstrZiel.Richtung, ziel)) return;
  const double abfahrt = start + minuten / 1440.0;
  std::set<const TSignal*> erreicht;
  // Follows the marks the search left, taking from each signal the first route whose target signal
  // has MarkeJa. The set ends the loop should the marks lead in a circle.
  for (const TSignal* s = SignalAn(f->FahrstrZiel); s && erreicht.insert(s).second;) {
    auto e = std::make_unique<TStwFahrplanEintrag>();
    e->Betrst = s->NameBetriebsstelle;
    e->Signale.push_back(s->Signalname);
    // The first entry and the target are stops, every entry between a pass.
    e->Ank = Fahrplan.empty() || s->NameBetriebsstelle == ziel ? start : 0;
    e->Abf = abfahrt;
    Fahrplan.push_back(std::move(e));
    if (s->NameBetriebsstelle == ziel) break;
    const TSignal* weiter = nullptr;
    for (const TStwFahrstrasse* r : s->Fahrstrassen) {
      const TSignal* t = SignalAn(r->FahrstrZiel);
      if (t && t->Editormarke == MarkeJa) {
        weiter = t;
        break;
      }
    }
    s = weiter;
  }
}

/*
 * Walks the track from a starting position to collect names for the editor's choices. The signal
 * search alternates between two steps: following the track element by element until a main signal
 * stands there, then jumping to the ends of that signal's routes, one depth further on. The route
 * search takes a single signal and tests the end of each of its type 2 routes. Both reset the
 * signal marks of the route before asking the train whether the target can be reached.
 */
#include "app/ui/ZugEditorSuche.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "run/Zug.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/StwFahrstrasse.h"

namespace {

constexpr uint8_t MarkeOffen = 2;

TSignal* Hauptsignal(const TStreckenelement* e, bool r) {
  if (!e || !e->HatHsig(r, TypZugBit | TypLZBBit)) return nullptr;
  const TInfoEineRichtung* info = e->InfoRichtung(r);
  return info ? info->Signal.get() : nullptr;
}

struct TSignalSuche {
  TStrecke& strecke;
  TZug& zug;
  const std::string& betrst;
  const std::string& ziel;
  int tiefe;
  std::vector<std::string> namen;
  // A position is walked once per depth, so a loop of track ends.
  std::set<std::tuple<const TStreckenelement*, bool, int>> besucht;

  // With several successors the switch is set before each step, because NachfolgerElement is given
  // no slot. Deeper calls may move the same switch, and it isn't set back afterwards.
  void Nachfolger(TStreckenelement* e, bool r, int d) {
    const int32_t n = AnzahlNachfolger(e, r);
    for (int32_t slot = 1; slot <= n; ++slot) {
      if (n > 1) e->WeicheStellen(slot, 0, r, false, true);
      bool nr = r;
      if (TStreckenelement* w = NachfolgerElement(e, r, nr)) Suchen(w, nr, d);
    }
  }

  void Suchen(TStreckenelement* e, bool r, int d) {
    if (d > tiefe || !besucht.insert({e, r, d}).second) return;
    TSignal* s = Hauptsignal(e, r);
    if (!s) {
      Nachfolger(e, r, d);
      return;
    }
    if (s->NameBetriebsstelle == betrst && zug.ZielErreichbar(e, r, ziel) &&
        std::find(namen.begin(), namen.end(), s->Signalname) == namen.end()) {
      namen.push_back(s->Signalname);
    }
    // The track walk ends at a main signal; only its routes lead on. With tiefe 2, signals at
    // route ends are still examined, but the ends of their routes, at depth 3, are dropped.
    for (TStwFahrstrasse* f : s->Fahrstrassen) {
      if (f->FahrstrZiel.Element && f->FahrstrZiel.Element != e) {
        Suchen(f->FahrstrZiel.Element, f->FahrstrZiel.Richtung, d + 1);
      }
    }
  }
};

}  // namespace

void SignalmarkenZuruecksetzen(TStrecke& strecke) { SignalmarkenSetzen(strecke, MarkeOffen); }

std::vector<std::string> SignaleSuchen(TStrecke& strecke, TZug& zug, TStreckenelement* element, bool richtung,
                                       const std::string& betrst, const std::string& ziel, int tiefe) {
  SignalmarkenZuruecksetzen(strecke);
  TSignalSuche suche{strecke, zug, betrst, ziel, tiefe, {}, {}};
  // The start element's own signal isn't considered, since the walk begins at its successors. No
  // element, or a tiefe below 1, gives an empty list.
  if (element) suche.Nachfolger(element, richtung, 1);
  return suche.namen;
}

std::vector<std::string> FahrstrassenSuchen(TStrecke& strecke, TZug& zug, TSignal& signal, const std::string& ziel) {
  std::vector<std::string> namen;
  for (TStwFahrstrasse* f : signal.Fahrstrassen) {
    if (f->FahrstrTyp != 2 || !f->FahrstrZiel.Element) continue;
    // Reset for every route, so that no query starts with marks left by the one before.
    SignalmarkenZuruecksetzen(strecke);
    if (zug.ZielErreichbar(f->FahrstrZiel.Element, f->FahrstrZiel.Richtung, ziel)) namen.push_back(f->FahrstrName);
  }
  return namen;
}

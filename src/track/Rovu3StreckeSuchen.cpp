// Searches over the whole route: signals by name, and the lists of
// operating points and signal boxes the windows offer.
#include <algorithm>
#include <strings.h>

#include "track/Rovu3Strecke.h"
#include "track/Signal.h"

namespace {

// Sorted ignoring letter case; of names equal but for case the first added stays.
void SortiertOhneDoppelte(std::vector<std::string>& liste) {
  const auto kleiner = [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; };
  // std::unique removes neighbours only, so it needs this sort under the same comparison.
  // Stability keeps equal names in the order added: of "Nord" and then "NORD", "Nord" survives.
  std::stable_sort(liste.begin(), liste.end(), kleiner);
  liste.erase(std::unique(liste.begin(), liste.end(),
                          [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }),
              liste.end());
}

// Hands every signal of the route to `f`, elements in table order.
template <class F>
void JedesSignalStreckeSuchen(const TStrecke& s, F&& f) {
  for (int32_t n = 0; n < s.ElementAnzahl(); ++n) {
    const TStreckenelement* e = s.Element(n);
    if (!e) continue;
    for (bool richtung : {true, false}) {
      const TInfoEineRichtung* info = e->InfoRichtung(richtung);
      if (info && info->Signal) f(*info->Signal);
    }
  }
}

}  // namespace

// Both names must match exactly, including case. Without a match `signal` and `element` are null
// and `richtung` keeps the caller's value. The pointers returned still belong to the route.
bool TStrecke::SignalSuchen(const std::string& betriebsstelle, const std::string& signalname, TSignal*& signal,
                            TStreckenelement*& element, bool& richtung) const {
  signal = nullptr;
  element = nullptr;
  for (int32_t n = 1; n < ElementAnzahl(); ++n) {
    TStreckenelement* e = Element(n);
    if (!e) continue;
    for (bool r : {false, true}) {
      TInfoEineRichtung* info = e->InfoRichtung(r, false);
      TSignal* s = info ? info->Signal.get() : nullptr;
      // Signals that are neither a main signal of these types nor a distant signal are passed
      // over, even if their names match.
      if (!s || !(s->IstHsig(TypRangierBit | TypZugBit | TypLZBBit) || s->IstVsig(0))) continue;
      if (s->NameBetriebsstelle != betriebsstelle || s->Signalname != signalname) continue;
      signal = s;
      element = e;
      richtung = r;
    }
    // Tested after both directions, so if both signals of an element match, the normal direction
    // wins, being looked at last.
    if (signal) return true;
  }
  return false;
}

// Event texts are added before the signals' names, so where the two differ only in case the
// event's spelling stays in the list.
void TStrecke::BetriebsstellenAuflisten(std::vector<std::string>& liste) const {
  liste.clear();
  for (int32_t n = 0; n < ElementAnzahl(); ++n) {
    const TStreckenelement* e = Element(n);
    if (!e) continue;
    for (bool richtung : {true, false}) {
      for (int32_t nr : {1000008, 1000011}) {
        int32_t index = 0, id = 0;
        float wert = 0;
        std::string text;
        if (e->EreignisAbfragen(richtung, nr, index, wert, text, id) && !text.empty()) liste.push_back(text);
      }
    }
  }
  JedesSignalStreckeSuchen(*this, [&liste](const TSignal& s) {
    if (!s.NameBetriebsstelle.empty() && s.NameBetriebsstelle != "-/-") liste.push_back(s.NameBetriebsstelle);
  });
  SortiertOhneDoppelte(liste);
}

void TStrecke::StellwerkeAuflisten(std::vector<std::string>& liste) const {
  liste.clear();
  JedesSignalStreckeSuchen(*this, [&liste](const TSignal& s) {
    // An empty name or "-/-" is not offered as a signal box.
    if (!s.Stellwerk.empty() && s.Stellwerk != "-/-") liste.push_back(s.Stellwerk);
  });
  SortiertOhneDoppelte(liste);
}

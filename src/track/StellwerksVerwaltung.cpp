// Building the signal boxes from a linked route and stepping them.
#include "track/StellwerksVerwaltung.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine3d/RovuZentraleVerwaltung.h"
#include "track/ReferenzPunktIndex.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/StreckenMeldungen.h"
#include "track/StwFahrstrasse.h"

namespace {

bool GleichOhneGross(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

std::string Klein(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Every signal of the route in element order, normal direction first. The
// elements with a signal are few, and on a long route a walk over every
// element waits on memory for nearly each one: the list the route made
// while linking is taken where it still holds.
template <typename F>
void JedesSignal(const TStrecke& strecke, F&& f) {
  const auto element = [&f](TStreckenelement& e) {
    for (bool richtung : {true, false}) {
      TInfoEineRichtung* info = e.InfoRichtung(richtung, false);
      if (info && info->Signal) f(*info->Signal);
    }
  };
  if (const std::vector<int32_t>* signale = strecke.SignalElemente()) {
    const size_t anzahl = signale->size();
    for (size_t k = 0; k < anzahl; ++k) {
      // The element, its infos and their signals lie apart: asked for in
      // stages, a few signals ahead, their misses overlap.
      if (k + 6 < anzahl) {
        if (TStreckenelement* e = strecke.Element((*signale)[k + 6])) __builtin_prefetch(&e->InfoNorm);
      }
      if (k + 3 < anzahl) {
        if (TStreckenelement* e = strecke.Element((*signale)[k + 3])) {
          __builtin_prefetch(e->InfoNorm.get());
          __builtin_prefetch(e->InfoGegen.get());
        }
      }
      if (TStreckenelement* e = strecke.Element((*signale)[k])) element(*e);
    }
    return;
  }
  for (int32_t n = 0; n < strecke.ElementAnzahl(); ++n) {
    strecke.ElementeVorladen(static_cast<size_t>(n));
    if (TStreckenelement* e = strecke.Element(n)) element(*e);
  }
}

constexpr uint32_t HauptsignalTypen = TypRangierBit | TypZugBit | TypLZBBit;

// The main signal for shunting, train or cab-signalling routes at `ref`.
TSignal* HauptsignalBei(const TVektorElementReferenzExtern& ref) {
  if (!ref.Element || !ref.Element->HatHsig(ref.Richtung, HauptsignalTypen)) return nullptr;
  return TStwFahrstrasse::SignalVon(ref);
}

}  // namespace

TStwStellwerksVerwaltung::TStwStellwerksVerwaltung() = default;

TStwStellwerksVerwaltung::~TStwStellwerksVerwaltung() {
  // Reports may be offered across boxes: free them all before any box goes.
  for (auto& s : Stellwerke) s->MeldungenLoeschen();
}

TStwStellwerk* TStwStellwerksVerwaltung::Stellwerk(const std::string& name, bool anlegen) {
  for (auto& s : Stellwerke) {
    if (GleichOhneGross(s->Name(), name)) return s.get();
  }
  return anlegen ? Anlegen(name) : nullptr;
}

TStwStellwerk* TStwStellwerksVerwaltung::Anlegen(const std::string& name) {
  auto s = std::make_unique<TStwStellwerk>();
  s->NameSetzen(name);
  if (FZufall) s->ZufallSetzen(FZufall);
  s->ChaosSetzen(FChaos);
  Stellwerke.push_back(std::move(s));
  return Stellwerke.back().get();
}

void TStwStellwerksVerwaltung::ZufallSetzen(TZufallsquelle* zufall) {
  FZufall = zufall;
  for (auto& s : Stellwerke) s->ZufallSetzen(zufall);
}

void TStwStellwerksVerwaltung::ChaosSetzen(TChaosGeber chaos) {
  FChaos = std::move(chaos);
  for (auto& s : Stellwerke) s->ChaosSetzen(FChaos);
}

void TStwStellwerksVerwaltung::Aufbauen(TStrecke& strecke) {
  // The boxes by their name in lower case: a route of many modules has many
  // boxes, and a walk over them for every signal would grow with the square
  // of the route's size.
  std::unordered_map<std::string, TStwStellwerk*> nachName;
  for (auto& s : Stellwerke) nachName.try_emplace(Klein(s->Name()), s.get());
  JedesSignal(strecke, [this, &nachName](TSignal& signal) {
    auto [eintrag, neu] = nachName.try_emplace(Klein(signal.Stellwerk), nullptr);
    if (neu) eintrag->second = Anlegen(signal.Stellwerk);
    TStwStellwerk* s = eintrag->second;
    signal.StellwerkSetzen(s);
    s->SignalHinzufuegen(&signal);
  });
  const auto zuordnen = [](TStwFahrstrasse& f, TSignal& signal) {
    signal.Fahrstrassen.push_back(&f);
    if (signal.StellwerkRef) signal.StellwerkRef->FahrstrasseHinzufuegen(&f);
  };
  // Linking the network has resolved every sound reference already; the
  // points are looked up anew only for a reference it left open, to report
  // it as linking does. Hashing every point of a long route again would
  // cost as much as the rest of the build.
  std::optional<TReferenzPunktIndex> punkte;
  const auto suchen = [&punkte, &strecke](const TVektorElementReferenzExtern& ref) {
    if (!punkte) punkte.emplace(strecke);
    return punkte->Suchen(static_cast<int32_t>(ref.Nr), ref.Modul);
  };
  const size_t fahrstrassen = strecke.Fahrstrassen.size();
  // A route, its start element, the element's info and its signal lie
  // apart on a long route: asked for in stages, a few routes ahead, their
  // misses overlap instead of coming one after another.
  const auto vorladen = [&strecke, fahrstrassen](size_t k) {
    if (k + 8 < fahrstrassen) __builtin_prefetch(&strecke.Fahrstrassen[k + 8]->FahrstrStart);
    if (k + 5 < fahrstrassen) {
      if (const TStreckenelement* e = strecke.Fahrstrassen[k + 5]->FahrstrStart.Element) {
        __builtin_prefetch(&e->InfoNorm);
      }
    }
    if (k + 3 < fahrstrassen) {
      const TVektorElementReferenzExtern& r = strecke.Fahrstrassen[k + 3]->FahrstrStart;
      if (r.Element) __builtin_prefetch(r.Richtung ? r.Element->InfoNorm.get() : r.Element->InfoGegen.get());
    }
    if (k + 1 < fahrstrassen) {
      const TVektorElementReferenzExtern& r = strecke.Fahrstrassen[k + 1]->FahrstrStart;
      const TInfoEineRichtung* info = r.Element ? r.Element->InfoRichtung(r.Richtung) : nullptr;
      if (info && info->Signal) __builtin_prefetch(info->Signal.get());
    }
  };
  for (size_t k = 0; k < fahrstrassen; ++k) {
    vorladen(k);
    TStwFahrstrasse& f = *strecke.Fahrstrassen[k];
    if (!f.FahrstrStart.Element) {
      const TReferenzPkt* start = suchen(f.FahrstrStart);
      // The route's name is a translated text: built only for a message.
      const auto startMelden = [&f](uint8_t schwere) {
        StreckenMeldung("", "Rovu3Strecke.FahrstrStart",
                        "Fahrstraße \"%s\" enthält ungültige Startelement-Referenz-Nr. %d (Modul %s)",
                        {f.Bezeichnung(), std::to_string(f.FahrstrStart.Nr), f.FahrstrStart.Modul}, schwere);
      };
      if (!start) {
        startMelden(5);
        continue;
      }
      if (!strecke.Element(start->StrElement)) {
        startMelden(2);
        continue;
      }
      f.FahrstrStart.Richtung = start->StrNorm;
    }
    if (TSignal* s = HauptsignalBei(f.FahrstrStart)) {
      zuordnen(f, *s);
      continue;
    }
    const TVektorElementReferenzExtern* ziel = &f.FahrstrZiel;
    TVektorElementReferenzExtern zielGesucht;
    if (!ziel->Element) {
      const TReferenzPkt* punkt = suchen(*ziel);
      if (!punkt) continue;
      if (!strecke.Element(punkt->StrElement)) {
        StreckenMeldung("", "Rovu3Strecke.FahrstrZiel",
                        "Fahrstraße \"%s\" enthält ungültige Zielelement-Referenz-Nr. %d (Modul %s)",
                        {f.Bezeichnung(), std::to_string(f.FahrstrZiel.Nr), f.FahrstrZiel.Modul}, 2);
        continue;
      }
      zielGesucht = {f.FahrstrZiel.Nr, f.FahrstrZiel.Modul, strecke.Element(punkt->StrElement), punkt->StrNorm};
      ziel = &zielGesucht;
    }
    if (TSignal* s = HauptsignalBei(*ziel)) {
      zuordnen(f, *s);
      continue;
    }
    StreckenMeldung("", "StellwerksVerwaltung.KeinHsig",
                    "Fahrstraße \"%s\" endet und beginnt nicht an einem Haupt- oder Rangiersignal", {f.Bezeichnung()},
                    2);
  }
  if (ZentralObjekt && ZentralObjekt->Programmmodus != 1) {
    JedesSignal(strecke, [](TSignal& signal) {
      signal.ZeileStellen(-1, false);
      signal.SpalteStellen(-1);
    });
    Initialisieren();
  }
}

void TStwStellwerksVerwaltung::Zuruecksetzen() {
  for (auto& s : Stellwerke) {
    s->Grundstellung();
    s->MeldungenLoeschen();
  }
}

void TStwStellwerksVerwaltung::Initialisieren() {
  for (auto& s : Stellwerke) s->Grundstellung();
}

void TStwStellwerksVerwaltung::Berechnen() {
  for (auto& s : Stellwerke) s->FahrstrassenAufloesen();
  for (auto& s : Stellwerke) s->MeldungenBearbeiten();
}

void TStwStellwerksVerwaltung::NamenAuflisten(std::vector<std::string>& liste) const {
  for (const auto& s : Stellwerke) liste.push_back(s->Name());
}

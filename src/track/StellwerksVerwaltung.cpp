// Building the signal boxes from a linked route and stepping them.
#include "track/StellwerksVerwaltung.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <unordered_map>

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
  Stellwerke.push_back(std::move(s));
  return Stellwerke.back().get();
}

void TStwStellwerksVerwaltung::ZufallSetzen(TZufallsquelle* zufall) {
  FZufall = zufall;
  for (auto& s : Stellwerke) s->ZufallSetzen(zufall);
}

void TStwStellwerksVerwaltung::Aufbauen(TStrecke& strecke) {
  // The boxes by their name in lower case: a route of many modules has many
  // boxes, and a walk over them for every signal would grow with the square
  // of the route's size.
  std::unordered_map<std::string, TStwStellwerk*> nachName;
  for (auto& s : Stellwerke) nachName.try_emplace(Klein(s->Name()), s.get());
  for (int32_t n = 0; n < strecke.ElementAnzahl(); ++n) {
    strecke.ElementeVorladen(static_cast<size_t>(n));
    TStreckenelement* e = strecke.Element(n);
    if (!e) continue;
    for (bool richtung : {true, false}) {
      TInfoEineRichtung* info = e->InfoRichtung(richtung, false);
      if (!info || !info->Signal) continue;
      auto [eintrag, neu] = nachName.try_emplace(Klein(info->Signal->Stellwerk), nullptr);
      if (neu) eintrag->second = Anlegen(info->Signal->Stellwerk);
      TStwStellwerk* s = eintrag->second;
      info->Signal->StellwerkSetzen(s);
      s->SignalHinzufuegen(info->Signal.get());
    }
  }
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
  for (const auto& fp : strecke.Fahrstrassen) {
    TStwFahrstrasse& f = *fp;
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
    for (int32_t n = 0; n < strecke.ElementAnzahl(); ++n) {
      TStreckenelement* e = strecke.Element(n);
      if (!e) continue;
      for (bool richtung : {true, false}) {
        TInfoEineRichtung* info = e->InfoRichtung(richtung, false);
        if (!info || !info->Signal) continue;
        info->Signal->ZeileStellen(-1, false);
        info->Signal->SpalteStellen(-1);
      }
    }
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

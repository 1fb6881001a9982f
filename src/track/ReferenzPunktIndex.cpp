#include "track/ReferenzPunktIndex.h"

#include <bit>
#include <functional>

#include "track/Rovu3Strecke.h"

size_t TReferenzPunktIndex::HashVon(std::string_view modul, int32_t nummer) {
  return std::hash<std::string_view>{}(modul) ^ (static_cast<size_t>(static_cast<uint32_t>(nummer)) * 0x9E3779B97F4A7C15u);
}

TReferenzPunktIndex::TReferenzPunktIndex(const TStrecke& strecke) {
  // At most half the places taken, so that a search ends after a few.
  const size_t schluessel = 2 * strecke.Referenzpunkte.size();
  FEintraege.reserve(schluessel);
  FPlaetze.resize(std::bit_ceil(2 * schluessel + 1));
  FMaske = FPlaetze.size() - 1;
  const std::string_view eigene = strecke.EigeneDatei();
  for (const auto& r : strecke.Referenzpunkte) {
    // Negative numbers never match. The first point of a key is kept, so
    // the earlier of two points wins as in a walk, whichever rule matches.
    if (r->ReferenzNr < 0) continue;
    Eintragen(r->Modul, r->ReferenzNr, r.get());
    if (r->Modul.empty()) Eintragen(eigene, r->ReferenzNr, r.get());
  }
}

void TReferenzPunktIndex::Eintragen(std::string_view modul, int32_t nummer, const TReferenzPkt* punkt) {
  const size_t hash = HashVon(modul, nummer);
  for (size_t i = hash & FMaske;; i = (i + 1) & FMaske) {
    if (FPlaetze[i] == 0) {
      FEintraege.push_back({hash, modul, nummer, punkt});
      FPlaetze[i] = static_cast<uint32_t>(FEintraege.size());
      return;
    }
    const TEintrag& e = FEintraege[FPlaetze[i] - 1];
    if (e.Hash == hash && e.Nummer == nummer && e.Modul == modul) return;
  }
}

const TReferenzPkt* TReferenzPunktIndex::Suchen(int32_t nummer, std::string_view modul) const {
  if (nummer < 0) return nullptr;
  const size_t hash = HashVon(modul, nummer);
  for (size_t i = hash & FMaske;; i = (i + 1) & FMaske) {
    if (FPlaetze[i] == 0) return nullptr;
    const TEintrag& e = FEintraege[FPlaetze[i] - 1];
    if (e.Hash == hash && e.Nummer == nummer && e.Modul == modul) return e.Punkt;
  }
}

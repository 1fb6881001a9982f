#include "track/ReferenzPunktIndex.h"

#include <functional>

#include "track/Rovu3Strecke.h"

size_t TReferenzPunktIndex::THash::operator()(const TSchluessel& s) const noexcept {
  return std::hash<std::string_view>{}(s.Modul) ^ (static_cast<size_t>(static_cast<uint32_t>(s.Nummer)) * 0x9E3779B97F4A7C15u);
}

TReferenzPunktIndex::TReferenzPunktIndex(const TStrecke& strecke) {
  FPunkte.reserve(strecke.Referenzpunkte.size());
  const std::string_view eigene = strecke.EigeneDatei();
  for (const auto& r : strecke.Referenzpunkte) {
    // Negative numbers never match. The first point of a key is kept, so
    // the earlier of two points wins as in a walk, whichever rule matches.
    if (r->ReferenzNr < 0) continue;
    FPunkte.try_emplace({r->Modul, r->ReferenzNr}, r.get());
    if (r->Modul.empty()) FPunkte.try_emplace({eigene, r->ReferenzNr}, r.get());
  }
}

const TReferenzPkt* TReferenzPunktIndex::Suchen(int32_t nummer, std::string_view modul) const {
  if (nummer < 0) return nullptr;
  const auto it = FPunkte.find({modul, nummer});
  return it == FPunkte.end() ? nullptr : it->second;
}

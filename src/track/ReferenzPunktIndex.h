#pragma once
// Finds a route's reference points as TStrecke::ReferenzPunkt does (the
// first point in route order with that number whose module is the one asked
// for, exactly; a point without module also answers to the route's own
// file), in constant time instead of a walk over every point. Linking and
// building the signal boxes resolve a few references per module, so a walk
// each would make loading a route grow with the square of its modules.
//
// Built over the points as they are for one such pass: it keeps views into
// the points' module names and the route's file name, so it must not
// outlive a change of the points or the route.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>

class TStrecke;
struct TReferenzPkt;

class TReferenzPunktIndex {
 public:
  explicit TReferenzPunktIndex(const TStrecke& strecke);

  const TReferenzPkt* Suchen(int32_t nummer, std::string_view modul) const;

 private:
  struct TSchluessel {
    std::string_view Modul;
    int32_t Nummer;
    bool operator==(const TSchluessel&) const = default;
  };
  struct THash {
    size_t operator()(const TSchluessel& s) const noexcept;
  };
  std::unordered_map<TSchluessel, const TReferenzPkt*, THash> FPunkte;
};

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
#include <vector>

class TStrecke;
struct TReferenzPkt;

class TReferenzPunktIndex {
 public:
  explicit TReferenzPunktIndex(const TStrecke& strecke);

  const TReferenzPkt* Suchen(int32_t nummer, std::string_view modul) const;

 private:
  // An open table of indices into the keys, which stand in entry order: a
  // route of many modules has tens of thousands of keys, and a node each
  // would be an allocation to make and to free per key every time the route
  // is linked, spread over as much memory.
  struct TEintrag {
    size_t Hash;
    std::string_view Modul;
    int32_t Nummer;
    const TReferenzPkt* Punkt;
  };
  static size_t HashVon(std::string_view modul, int32_t nummer);
  // Enters the key unless it is there already (the earlier point wins).
  void Eintragen(std::string_view modul, int32_t nummer, const TReferenzPkt* punkt);
  std::vector<TEintrag> FEintraege;
  std::vector<uint32_t> FPlaetze;  // 1 + index into FEintraege; 0 free
  size_t FMaske = 0;
};

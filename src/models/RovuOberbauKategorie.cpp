// Permanent-way categories: defaults and the lookup by name.
#include "models/RovuOberbauKategorie.h"

void OberbauKategorieStandard(TOberbauKategorie& kategorie) { kategorie = TOberbauKategorie{}; }

void OberbauKategorieSuchen(const TOberbauKategorien* liste, const std::string& name, TOberbauKategorie& kategorie) {
  if (liste)
    for (const TOberbauKategorie& k : *liste)
      if (k.Name == name) {
        kategorie = k;
        return;
      }
  // Reached with a null list, an empty one or no match, so `kategorie` is overwritten whatever it
  // held before.
  OberbauKategorieStandard(kategorie);
}

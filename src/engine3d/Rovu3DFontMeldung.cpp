/*
 * Walks the pattern once and swaps its placeholders for the values in order; once the values run
 * out, further placeholders stay as written.
 */
#include "engine3d/Rovu3DFontMeldung.h"

std::string SchriftMeldungFuellen(const std::string& muster, std::initializer_list<std::string> werte) {
  std::string ergebnis;
  auto wert = werte.begin();
  for (size_t i = 0; i < muster.size(); ++i) {
    if (muster[i] == '%' && i + 1 < muster.size() && (muster[i + 1] == 's' || muster[i + 1] == 'd') &&
        wert != werte.end()) {
      ergebnis += *wert++;
      ++i;
    } else {
      ergebnis += muster[i];
    }
  }
  return ergebnis;
}


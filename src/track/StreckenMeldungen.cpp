/*
 * Takes a message pattern from the language table or the built-in fallback, fills it and passes it
 * on, doing none of this when the severity is not put out.
 */
#include "track/StreckenMeldungen.h"

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"

std::string StreckenText(std::string_view schluessel, std::string_view ersatz,
                         std::initializer_list<std::string> argumente) {
  std::string muster = schluessel.empty() ? std::string() : Mehrsprachig.Text(schluessel);
  if (muster.empty()) muster = ersatz;
  // Arguments are inserted as text, never used as a format: a translated
  // text with other placeholders cannot read beyond them.
  std::string text;
  auto arg = argumente.begin();
  for (size_t i = 0; i < muster.size(); ++i) {
    if (muster[i] == '%' && i + 1 < muster.size()) {
      const char c = muster[i + 1];
      if (c == '%') {
        text += '%';
        ++i;
        continue;
      }
      // Both letters take the next argument as it comes; once none is left the placeholder stays
      // as written, so "%s: %d" with only "A" gives "A: %d", and surplus arguments are dropped.
      if ((c == 'd' || c == 's') && arg != argumente.end()) {
        text += *arg++;
        ++i;
        continue;
      }
    }
    text += muster[i];
  }
  return text;
}

void StreckenMeldung(const std::string& detail, std::string_view schluessel, std::string_view ersatz,
                     std::initializer_list<std::string> argumente, uint8_t schwere) {
  if (!MeldungWirdAusgegeben(schwere)) return;
  MeldungAusgeben(detail, StreckenText(schluessel, ersatz, argumente), schwere);
}

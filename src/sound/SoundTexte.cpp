/*
 * Fills the sound messages' patterns and makes their number texts with std::to_chars, which
 * ignores the locale.
 */
#include "sound/SoundTexte.h"

#include <charconv>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuXMLIntern.h"

namespace soundtexte {

std::string Fuellen(std::string_view muster, std::initializer_list<std::string_view> argumente) {
  return TextFormatieren(muster, argumente);
}

std::string Zahl(double wert) {
  char puffer[64];
  // 1.5 gives "1.50"; to_chars writes no terminator, so r.ptr bounds the string.
  const auto r = std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::fixed, 2);
  return std::string(puffer, r.ptr);
}

std::string Sprachtext(std::string_view schluessel, std::string_view ersatz, std::string_view argument) {
  std::string muster = Mehrsprachig.Text(schluessel);
  // An empty text counts as missing.
  if (muster.empty()) muster = ersatz;
  return Fuellen(muster, {argument});
}

}  // namespace soundtexte

/*
 * Builds a cab message from a keyed text and its arguments, then reports it by one of two routes,
 * chosen by the result code.
 */
#include "cab/RovuFstMeldung.h"

#include <string>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuXMLIntern.h"

std::string FstText(std::string_view schluessel, std::string_view muster,
                    std::initializer_list<std::string_view> argumente) {
  return TextFormatieren(RovuXMLIntern::Text(schluessel, muster), argumente);
}

void FstMelden(std::string_view schluessel, std::string_view muster, std::initializer_list<std::string_view> argumente,
               uint32_t code, uint8_t schwere) {
  const std::string text = FstText(schluessel, muster, argumente);
  // Zero means there is no device result to add, so the plain message is used.
  if (code) {
    DirectXFehlerMeldung(code, text, schwere);
  } else {
    MeldungAusgeben("", text, schwere);
  }
}

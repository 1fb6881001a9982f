/*
 * Supplies the upper-case conversion behind name lookups, passes list notices on as messages and
 * gives lists an empty default memory report.
 */
#include "engine3d/Rovu3DGlobalerTyp.h"

#include "foundation/RovuMeldungen.h"

std::string NameGross(std::string_view name) {
  std::string gross(name);
  for (char& c : gross) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return gross;
}

void ListenHinweis(const char* hinweis) { MeldungAusgeben("", hinweis, 0); }

void TGlobalerTyp::SpeicherAuflisten(float&, float&, std::vector<std::string>&) const {}

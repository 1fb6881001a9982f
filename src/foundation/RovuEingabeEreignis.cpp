/*
 * Collects input events and flattens them into bytes with one copy.
 */
#include "foundation/RovuEingabeEreignis.h"

#include <cstring>

void EingabeAnhaengen(const TEingabeEreignis& ereignis, TZustandEingabe& eingaben) { eingaben.push_back(ereignis); }

std::vector<uint8_t> EingabenAlsBytes(const TZustandEingabe& eingaben) {
  std::vector<uint8_t> bytes(eingaben.size() * sizeof(TEingabeEreignis));
  // An empty vector may return a null pointer, which memcpy does not allow.
  if (!bytes.empty()) std::memcpy(bytes.data(), eingaben.data(), bytes.size());
  return bytes;
}

/*
 * Keeps one replaceable observer, created on first use, and calls it synchronously with each
 * step's name.
 */
#include "app/StartProtokoll.h"

namespace {
TStartBeobachter& Beobachter() {
  static TStartBeobachter b;
  return b;
}
}  // namespace

void StartBeobachterSetzen(TStartBeobachter beobachter) { Beobachter() = std::move(beobachter); }

void StartSchritt(const std::string& schritt) {
  if (Beobachter()) Beobachter()(schritt);
}

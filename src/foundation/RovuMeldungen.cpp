// Placeholder output until the message list is built: reports go to the
// observer and standard error.
#include "foundation/RovuMeldungen.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {
std::mutex g_beobachterMutex;
TMeldungsBeobachter g_beobachter;
}  // namespace

void MeldungsBeobachterSetzen(TMeldungsBeobachter beobachter) {
  std::lock_guard lock(g_beobachterMutex);
  g_beobachter = std::move(beobachter);
}

void MeldungAusgeben(const std::string& detail, const std::string& meldung, uint8_t schwere) {
  if (schwere == 0) return;
  const std::string text = detail.empty() ? meldung : meldung + " (" + detail + ")";
  TMeldungsBeobachter beobachter;
  {
    std::lock_guard lock(g_beobachterMutex);
    beobachter = g_beobachter;
  }
  if (beobachter) beobachter(schwere, text);
  std::fprintf(stderr, "[%u] %s\n", schwere, text.c_str());
}

void SystemFehlerMeldung(uint32_t code, const std::string& meldung, uint8_t schwere) {
  MeldungAusgeben(code == 0 ? std::string() : std::strerror(static_cast<int>(code)), meldung, schwere);
}

void DirectXFehlerMeldung(uint32_t code, const std::string& meldung, uint8_t schwere) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", code);
  MeldungAusgeben(code == 0 ? std::string() : std::string(buf), meldung, schwere);
}

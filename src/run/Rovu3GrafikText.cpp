/*
 * Formats a time of day and a train's driving figures as short strings for display.
 */
#include "run/Rovu3GrafikText.h"

#include <cmath>
#include <cstdio>

#include "foundation/RovuRunden.h"
#include "run/Zug.h"

std::string UhrzeitText(double datumZeit) {
  // The modulo follows the rounding, so a fraction just below one day that rounds up to 86,400,000
  // ms gives 00:00:00 and not 24:00:00; 0.75 gives 18:00:00.
  const int64_t ms = RundenGanz64(std::abs(datumZeit - std::trunc(datumZeit)) * 86'400'000.0) % 86'400'000;
  char puffer[16];
  std::snprintf(puffer, sizeof puffer, "%02d:%02d:%02d", static_cast<int>(ms / 3'600'000),
                static_cast<int>(ms / 60'000 % 60), static_cast<int>(ms / 1000 % 60));
  return puffer;
}

std::string Schummelinfo(TZug& zug) {
  char puffer[160];
  // The factor 3.6 turns m/s into km/h: 25 m/s shows as 90.
  std::snprintf(puffer, sizeof puffer, "%.2f m/s^2   ist:%d km/h   km %.2f   max:%d km/h",
                static_cast<double>(zug.Beschleunigung), RundenGanz(zug.Geschwindigkeit * 3.6),
                static_cast<double>(zug.Km), RundenGanz(zug.Erlaubt * 3.6));
  std::string text = puffer;
  if (zug.Vorschau) text += zug.Vorschau->FahrhinweisText(zug.NaechsterHalt, zug.Laenge);
  return text;
}

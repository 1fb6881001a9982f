/*
 * Keeps the brightness of a cab picture and mixes colours channel by channel; the background
 * factor is calculated from both on each request.
 */
#include "cab/RovuFstGrafikEinstellungen.h"

#include <algorithm>
#include <cmath>

#include "engine3d/SzenenZugriff.h"
#include "foundation/RovuRunden.h"

bool TFstGrafikEinstellungen::HelligkeitSetzen(float helligkeit) {
  // The negated comparison also rejects NaN, which would otherwise be stored.
  if (!(std::fabs(helligkeit - FHelligkeit) > 0.01f)) return false;
  FHelligkeit = helligkeit;
  return true;
}

uint32_t TFstGrafikEinstellungen::Hintergrundfaktor() const { return FarbeMischen(FHelligkeit, 0xFFFFFFFFu, Dunkelfarbe); }

uint32_t FarbeMischen(float c, uint32_t a, uint32_t b) {
  // NaN counts as 0 because clamp would let it through. With c 0.25, channels 200 and 100 give
  // 125.
  const double k = std::isnan(c) ? 0.0 : std::clamp(static_cast<double>(c), 0.0, 1.0);
  uint32_t ergebnis = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double ka = (a >> shift) & 0xFF;
    const double kb = (b >> shift) & 0xFF;
    const int32_t kanal = std::clamp(RundenGanz(k * ka + (1.0 - k) * kb), 0, 255);
    ergebnis |= static_cast<uint32_t>(kanal) << shift;
  }
  return ergebnis;
}

platform::gfx::Device* FstDevice() { return SzenenDevice(); }

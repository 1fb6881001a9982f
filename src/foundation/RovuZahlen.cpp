/*
 * Stateless helpers for signs, texture sizes, single bits, padding and instrument angles. The
 * angle path runs from WinkelAusKomponenten, which normalises its two components, through
 * ArcSinTabelle into a table filled once and constant from then on.
 */
#include "foundation/RovuZahlen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// 2001 entries, entry i = arcsin((i - 1000) / 1000), filled at program start.
const std::array<float, 2001> kArcSin = [] {
  std::array<float, 2001> tabelle{};
  for (int i = 0; i <= 2000; ++i) tabelle[i] = static_cast<float>(std::asin((i - 1000) / 1000.0));
  return tabelle;
}();

}  // namespace

int Vorzeichen(double x) { return x >= 0 ? 1 : -1; }

std::pair<int32_t, int32_t> TexturGroesse(int32_t breite, int32_t hoehe) {
  const int32_t groesste = breite > hoehe ? breite : hoehe;
  // Doubling stops at 2^30, the largest power of two an int32_t holds; 600 x 300 gives 1024 x
  // 1024, and sizes of 0 or below give 1.
  int32_t seite = 1;
  while (seite < groesste && seite < (1 << 30)) seite *= 2;
  return {seite, seite};
}

std::string LinksAuffuellen(std::string_view text, size_t laenge) {
  std::string ergebnis(text);
  if (ergebnis.size() < laenge) ergebnis.insert(0, laenge - ergebnis.size(), ' ');
  return ergebnis;
}

// The range test comes first because shifting a 32-bit value by 32 or more is undefined.
bool BitGesetzt(uint32_t wert, int n) { return n >= 0 && n < 32 && ((wert >> n) & 1u) != 0; }

void BitSetzen(bool setzen, uint32_t& wert, int n) {
  if (n < 0 || n >= 32) return;
  if (setzen) {
    wert |= 1u << n;
  } else {
    wert &= ~(1u << n);
  }
}

char ErstesZeichen(std::string_view text) { return text.empty() ? ' ' : text.front(); }

float ArcSinTabelle(float x) {
  if (!(x >= -1.0f && x <= 1.0f)) return 0.0f;
  // Never negative here, so truncation is the floor (and needs no libm call).
  const int i = static_cast<int>(static_cast<double>(x) * 1000.0 + 1000.0);
  return kArcSin[static_cast<size_t>(i < 0 ? 0 : i > 2000 ? 2000 : i)];
}

float WinkelAusKomponenten(float s, float c) {
  const float t = s / std::sqrt(s * s + c * c);
  // The arcsine covers only the half with c > 0; the other half is mirrored at pi, so s = -1, c =
  // -1 gives pi + pi/4.
  if (c > 0) return ArcSinTabelle(t);
  if (c == 0) return s == 0 ? 0.0f : static_cast<float>(Vorzeichen(s)) * std::numbers::pi_v<float> / 2;
  return std::numbers::pi_v<float> - ArcSinTabelle(t);
}

float PT1Glied(float aktuell, float ziel, float dt, float T, float grenze) {
  // f is at least dt / 0.63, so one step covers at most 63% of the difference, however long dt is.
  const float f = std::max(T, dt / 0.63f);
  float d = ziel - aktuell;
  if (d > grenze) d = grenze;
  if (d < -grenze) d = -grenze;
  if (f > 0) return std::max(0.0f, aktuell + dt / f * d);
  return aktuell;
}

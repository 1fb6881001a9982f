#pragma once
// What a picture of the run shows of a signal, as a driver reads it: the
// colour drawn where each of its lamps lies. Its own aspect and the state of
// its 3D files say what the signal means to show; the picture also shows
// what stands in front of it (another signal on the same spot, say).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DObjekt.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "platform/gfx/Math.h"
#include "run/Rovu3Grafik.h"
#include "run/Zug.h"
#include "track/Rovu3StreckenElement.h"
#include "track/Signal.h"
#include "track/Streckenvorschau.h"

namespace testsupport {

enum class TGezeigt { Unbekannt, Halt, Fahrt };

inline const char* GezeigtText(TGezeigt g) {
  return g == TGezeigt::Fahrt ? "Fahrt" : g == TGezeigt::Halt ? "Halt" : "nicht zu sehen";
}

// A picture of the run's back buffer: its size and its pixels (ARGB).
struct TLaufbild {
  uint32_t Breite = 0, Hoehe = 0;
  std::function<uint32_t(uint32_t x, uint32_t y)> Pixel;
};

// A lamp lit red or green as the picture shows it, near or far (far off,
// the fog and its few pixels dim it): clearly coloured, unlike its dark
// lens and screen.
inline bool LampeRot(uint32_t p) {
  const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return r > 70 && r > g + 30 && r > b + 30;
}
inline bool LampeGruen(uint32_t p) {
  const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return g > 100 && g > r + 40 && g > b + 10;
}

// The signal the driver of `zug` has before him: the first main signal of
// its way ahead.
inline TSignal* SignalVoraus(TZug& zug) {
  TVorschaupunktEintrag* p = zug.Vorschau ? zug.Vorschau->NaechstesSignal() : nullptr;
  TInfoEineRichtung* info = p && p->Element ? p->Element->InfoRichtung(p->Richtung, false) : nullptr;
  return info ? info->Signal.get() : nullptr;
}

// How the last drawn frame of `grafik` shows the main signal `signal` in
// `bild`: proceed where green is drawn at its green lamp, stop where red is
// drawn at its red lamp and no green at the green one, and "unknown" where
// neither lamp lies in the scene's part of the picture drawn big enough to be
// seen (the signal far off, or out of sight). The lamps are the demo's main
// signal lamps, a file each ("Hs_rot", "Hs_gruen"); those of a distant signal
// on the same mast tell what the next signal shows and are not read.
inline TGezeigt SignalImBild(const TSignal& signal, const TRovu3Grafik& grafik, const TLaufbild& bild) {
  if (!signal.Frame || !grafik.Zentrale || !bild.Pixel) return TGezeigt::Unbekannt;
  const platform::gfx::Viewport& v = grafik.Szenenansicht;
  const TZentralObjekt& z = *grafik.Zentrale;
  bool rot = false, gruen = false;
  for (const auto& kind : signal.Frame->Kinder) {
    const bool istRot = kind && kind->Name.find("Hs_rot.") != std::string::npos;
    const bool istGruen = kind && kind->Name.find("Hs_gruen.") != std::string::npos;
    if (!istRot && !istGruen) continue;
    // Only a loaded file's object may be read here (the loader thread owns the others).
    const uint8_t zustand = kind->Zustand();
    if (zustand != TFrameZustand::Bereit && zustand != TFrameZustand::Rendern) continue;
    TRovu3DObjekt* o = kind->FObjekt.get();
    platform::gfx::Vector3 min, max;
    if (!o || o->BoundingBox(min, max) != kOK) continue;
    const platform::gfx::Vector3 mitte{(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
    const platform::gfx::Vector3 oben{mitte.x, mitte.y, max.z};
    const platform::gfx::Vector3 s = platform::gfx::project(mitte, v, z.ProjektionsMatrix, z.ViewMatrix, kind->WeltMatrix());
    const platform::gfx::Vector3 r = platform::gfx::project(oben, v, z.ProjektionsMatrix, z.ViewMatrix, kind->WeltMatrix());
    if (!(s.z > 0 && s.z < 1)) continue;
    // The lens's radius in the picture: one less than a pixel and a half
    // across is not read; within a bigger one, its middle.
    const float radius = std::hypot(r.x - s.x, r.y - s.y);
    if (radius < 0.75f) continue;
    const int32_t rand = static_cast<int32_t>(radius * 0.5f);
    bool leuchtet = false;
    for (int32_t dy = -rand; dy <= rand; ++dy) {
      for (int32_t dx = -rand; dx <= rand; ++dx) {
        const float x = s.x + static_cast<float>(dx), y = s.y + static_cast<float>(dy);
        if (x < static_cast<float>(v.x) || y < static_cast<float>(v.y) ||
            x >= static_cast<float>(v.x + v.width) || y >= static_cast<float>(v.y + v.height) ||
            x >= static_cast<float>(bild.Breite) || y >= static_cast<float>(bild.Hoehe)) {
          continue;
        }
        const uint32_t p = bild.Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        leuchtet = leuchtet || (istRot ? LampeRot(p) : LampeGruen(p));
      }
    }
    (istRot ? rot : gruen) = (istRot ? rot : gruen) || leuchtet;
  }
  if (gruen) return TGezeigt::Fahrt;
  return rot ? TGezeigt::Halt : TGezeigt::Unbekannt;
}

}  // namespace testsupport

#pragma once
// What the cab editor draws its picture on: the elements' preview bitmaps
// and the frame round the selected element, in window pixels (y down).
#include <cstdint>
#include <optional>

#include "platform/gfx/Image.h"

struct TFstEcke {
  float X = 0, Y = 0;
};

class TFstVorschauflaeche {
 public:
  virtual ~TFstVorschauflaeche() = default;
  // The part `links`..`unten` (bitmap pixels) of `bild` (A8R8G8B8) mapped
  // onto the parallelogram with the corners upper left, upper right and
  // lower left; pixels of the colour `schluessel` (0x00RRGGBB) are left out.
  virtual void BildZeichnen(const platform::gfx::Image& bild, float links, float oben, float rechts, float unten,
                            TFstEcke obenLinks, TFstEcke obenRechts, TFstEcke untenLinks,
                            std::optional<uint32_t> schluessel) = 0;
  // A frame one pixel wide on the rectangle's edges; `farbe` is 0x00RRGGBB.
  virtual void Rahmen(int32_t links, int32_t oben, int32_t rechts, int32_t unten, uint32_t farbe) = 0;
};

#pragma once
// The plainest sky: the background is cleared with the sky's current fog
// colour, which follows the daylight model of the base.
#include "models/RovuD3DSkyBasis.h"

class TRovuSkyEinfarbig : public TRovuSkyBasis {
 public:
  // Clears colour and depth of the rectangle (none: the viewport) with Nebelfarbe.
  uint32_t Render(const platform::gfx::Rect* rechteck) override;
};

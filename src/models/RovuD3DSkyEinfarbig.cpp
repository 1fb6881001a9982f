/*
 * Clears colour and depth to the fog colour last computed, drawing no geometry.
 */
#include "models/RovuD3DSkyEinfarbig.h"

#include "platform/gfx/DeviceTypes.h"

uint32_t TRovuSkyEinfarbig::Render(const platform::gfx::Rect* rechteck) {
  return Loeschen(rechteck, platform::gfx::ClearFlag::Target | platform::gfx::ClearFlag::ZBuffer, Nebelfarbe);
}

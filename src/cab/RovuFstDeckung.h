#pragma once
// Where the cab picture drawn over the 3D window hides the scene. The frame
// of the window is an axis-aligned textured quad drawn with the scene under
// it; where its texels are fully opaque and the device's states replace
// what lies below, the scene never shows, so it need not be drawn there.
// The answer is the bounding rectangle of the pixels that may show the
// scene; everything outside it is hidden.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::gfx {
class Device;
}

// How the quad lies on the window and on its texture.
struct TFstDeckflaeche {
  int32_t Links = 0, Oben = 0, Rechts = 0, Unten = 0;  // window pixels, right and bottom exclusive
  // The texture coordinate (in texels) at the centre of the quad's first
  // pixel, and its step from pixel to pixel.
  double TexelX0 = 0, TexelY0 = 0, TexelJePixelX = 0, TexelJePixelY = 0;
  // Whether an opaque texel nearest to a pixel's sample covers the pixel
  // (the alpha test passes with a quarter of full alpha); else all texels
  // that filtering mixes must be opaque.
  bool NaechstesGenuegt = false;
};

// An A8R8G8B8 texture's level as alpha opacity: 1 where alpha is 255.
struct TFstDeckmaske {
  uint32_t Breite = 0, Hoehe = 0;
  std::vector<uint8_t> Deckend;  // rows top first
  bool WiederholtX = true, WiederholtY = true;  // wrap addressing, else clamp to the edge
};

// The bounding rectangle {left, top, right, bottom} of the quad's pixels
// that the texture may leave uncovered: a texel that covers the pixel (the
// nearest, or each one bilinear filtering mixes; with a margin for rounding)
// is not opaque. Empty (right <= left) when the quad covers all of itself.
std::array<int32_t, 4> UnbedeckterAusschnitt(const TFstDeckflaeche& flaeche, const TFstDeckmaske& maske);

// Whether a draw with the device's current states replaces every pixel where
// the stage-0 texel is fully opaque: no blending, all colour channels
// written, and the alpha test passing for such a texel. Only the first
// stage may act on alpha; vertices carry no colour.
// `viertelGenuegt` tells whether a quarter of full alpha passes the test.
bool DecktOpakeTexel(const platform::gfx::Device& device, bool& viertelGenuegt);

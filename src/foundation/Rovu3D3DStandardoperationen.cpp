/*
 * Turns device types, display modes and pixel formats into texts and bit counts, and does small
 * vector, colour and angle arithmetic. Colours are unpacked into float channels, mixed there and
 * packed again by Byte; the two packing functions differ only in whether red or blue takes the low
 * byte. The functions share no state, and the list functions at the end append to the caller's
 * list without clearing it.
 */
#include "foundation/Rovu3D3DStandardoperationen.h"

#include <algorithm>
#include <cmath>

#include "foundation/RovuRunden.h"

using platform::gfx::Color;
using platform::gfx::ColorValue;
using platform::gfx::DeviceType;
using platform::gfx::DisplayMode;
using platform::gfx::Format;
using platform::gfx::Vector3;

std::string DeviceTypText(DeviceType typ) {
  switch (typ) {
    case DeviceType::Hal:
      return "HAL (Hardware Abstraction Layer)";
    case DeviceType::Reference:
      return "Reference Rasterizer";
    case DeviceType::Software:
      return "Software";
    default:
      return "Unknown devType";
  }
}

std::string DeviceTypAnzeige(DeviceType typ) { return typ == DeviceType::Hal ? "OpenGL" : DeviceTypText(typ); }

// A mode of 1920 by 1080 at 60 reads "1920 x 1080, 60 Hz".
std::string DisplayModusText(const DisplayMode* modus) {
  if (modus == nullptr) return "-";
  return std::to_string(modus->width) + " x " + std::to_string(modus->height) + ", " +
         std::to_string(modus->refreshRate) + " Hz";
}

// Where the colour channels differ in width the narrowest one counts: R5G6B5 gives 5 although
// green has 6 bits, and R3G3B2 gives 2. Formats not listed give 0.
int32_t FarbkanalBits(Format format) {
  switch (format) {
    case Format::R8G8B8:
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
      return 8;
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
      return 5;
    case Format::A4R4G4B4:
    case Format::X4R4G4B4:
      return 4;
    case Format::R3G3B2:
    case Format::A8R3G3B2:
      return 2;
    case Format::A2B10G10R10:
    case Format::A2R10G10B10:
      return 10;
    default:
      return 0;
  }
}

// The X formats land in the default: their spare bits are not alpha, so X8R8G8B8 gives 0.
int32_t AlphakanalBits(Format format) {
  switch (format) {
    case Format::A8R8G8B8:
    case Format::A8R3G3B2:
      return 8;
    case Format::A1R5G5B5:
      return 1;
    case Format::A4R4G4B4:
      return 4;
    case Format::A2B10G10R10:
    case Format::A2R10G10B10:
      return 2;
    default:
      return 0;
  }
}

// Counts the depth bits alone, without stencil or unused bits: D24S8 gives 24, not 32.
int32_t TiefenpufferBits(Format format) {
  switch (format) {
    case Format::D32:
      return 32;
    case Format::D15S1:
      return 15;
    case Format::D24S8:
    case Format::D24X8:
    case Format::D24X4S4:
      return 24;
    case Format::D16:
      return 16;
    default:
      return 0;
  }
}

float VektorAbstand(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Works per component, so the result may be neither input: (1, 5, 0) and (3, 2, 0) give (1, 2, 0).
// Together with VektorMaximum it yields the corners of the box around both points.
Vector3 VektorMinimum(const Vector3& a, const Vector3& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 VektorMaximum(const Vector3& a, const Vector3& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

namespace {

float Kanal(uint32_t farbe, int bit) { return static_cast<float>((farbe >> bit) & 0xFF) / 255.0f; }

// Channel x 255 to the nearest integer (halves to even), low 8 bits kept.
uint32_t Byte(float kanal) {
  // The product is formed in double: in float a value just above a half can
  // collapse onto the half and then round to even, one step too low.
  return static_cast<uint32_t>(RundenGanz64(static_cast<double>(kanal) * 255.0)) & 0xFF;
}

// The factor is the share of a: x = 1 gives a, x = 0 gives b. With x = 0.25, a channel of 255 in a
// and 0 in b becomes 63.75, which Byte rounds to 64.
ColorValue Mischen(Color a, Color b, float x) {
  const ColorValue fa = FarbeZuColorValue(a), fb = FarbeZuColorValue(b);
  const float y = 1.0f - x;
  return {x * fa.r + y * fb.r, x * fa.g + y * fb.g, x * fa.b + y * fb.b, x * fa.a + y * fb.a};
}

}  // namespace

ColorValue FarbeZuColorValue(Color argb) {
  return {Kanal(argb, 16), Kanal(argb, 8), Kanal(argb, 0), Kanal(argb, 24)};
}

ColorValue FarbeABGRZuColorValue(uint32_t abgr) {
  return {Kanal(abgr, 0), Kanal(abgr, 8), Kanal(abgr, 16), Kanal(abgr, 24)};
}

uint32_t ColorValueZuFarbeABGR(const ColorValue& farbe) {
  return (Byte(farbe.a) << 24) | (Byte(farbe.b) << 16) | (Byte(farbe.g) << 8) | Byte(farbe.r);
}

Color ColorValueZuFarbe(const ColorValue& farbe) {
  return (Byte(farbe.a) << 24) | (Byte(farbe.r) << 16) | (Byte(farbe.g) << 8) | Byte(farbe.b);
}

// Takes ARGB but returns ABGR, so the result must not be passed back in as a Color: opaque red
// 0xFFFF0000 with x = 1 comes out as 0xFF0000FF. Beyond 0..1 a channel can wrap instead of
// saturating: x = 2 with 255 in a and 0 in b gives 510, stored as 254.
uint32_t FarbeMischen(Color a, Color b, float x) { return ColorValueZuFarbeABGR(Mischen(a, b, x)); }

Color FarbeMischenBegrenzt(Color a, Color b, float x) {
  // The limit keeps each mixed channel between those of a and b, so Byte has nothing to cut off.
  return ColorValueZuFarbe(Mischen(a, b, std::clamp(x, 0.0f, 1.0f)));
}

float WinkelNormieren(float winkel) {
  // Infinity has to leave here, because fmod would turn it into NaN.
  if (!std::isfinite(winkel)) return winkel;
  constexpr long double kPi = 3.14159265358979323846264338327950288L;
  constexpr long double kZweiPi = 2.0L * kPi;
  // Reduced by remainder rather than by repeated steps of 2 pi, which would
  // never end for huge angles; in the usual range the result is the same.
  long double w = winkel;
  if (w > 0) {
    if (w > kPi) {
      w = std::fmod(w, kZweiPi);
      // The remainder lies in 0..2 pi, so one subtraction is enough: 4.0 becomes about -2.2832.
      // The float nearest to pi is slightly above kPi and therefore comes out close to -pi.
      if (w > kPi) w -= kZweiPi;
    }
  } else if (w < -kPi) {
    w = std::fmod(w, kZweiPi);
    if (w < -kPi) w += kZweiPi;
  }
  return static_cast<float>(w);
}

void TexturfilterListe(std::vector<std::string>& liste) {
  // The two "-" entries hold positions 4 and 5, so that in a list that was empty each name sits at
  // its Direct3D value, with D3DTEXF_PYRAMIDALQUAD at 6.
  liste.insert(liste.end(), {"D3DTEXF_NONE", "D3DTEXF_POINT", "D3DTEXF_LINEAR", "D3DTEXF_ANISOTROPIC", "-", "-",
                             "D3DTEXF_PYRAMIDALQUAD", "D3DTEXF_GAUSSIANQUAD"});
}

void BlendmodusListe(std::vector<std::string>& liste) {
  // Direct3D numbers its blend factors from 1, so in a list that was empty the value is the
  // position plus one: D3DBLEND_ZERO is at 0 and has the value 1.
  liste.insert(liste.end(),
               {"D3DBLEND_ZERO", "D3DBLEND_ONE", "D3DBLEND_SRCCOLOR", "D3DBLEND_INVSRCCOLOR", "D3DBLEND_SRCALPHA",
                "D3DBLEND_INVSRCALPHA", "D3DBLEND_DESTALPHA", "D3DBLEND_INVDESTALPHA", "D3DBLEND_DESTCOLOR",
                "D3DBLEND_INVDESTCOLOR", "D3DBLEND_SRCALPHASAT", "D3DBLEND_BOTHSRCALPHA", "D3DBLEND_BOTHINVSRCALPHA",
                "D3DBLEND_BLENDFACTOR", "D3DBLEND_INVBLENDFACTOR"});
}

void TransparenzmodusListe(std::vector<std::string>& liste) {
  liste.insert(liste.end(), {"Trans_Keine", "Trans_Farbe", "Trans_UntenLinks"});
}

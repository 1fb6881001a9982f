#pragma once
// The render-state block of a mesh subset, a font or a preset, as data files
// carry it. Every value is a Direct3D 9 render-state, filter, texture-
// operation or argument number.
#include <array>
#include <cstdint>

struct TTexturStufe {
  uint32_t MINFILTER = 0;
  uint32_t MAGFILTER = 0;
  uint32_t Texturfaktor = 0;  // a colour; not carried by files
  uint32_t COLOROP = 0;
  uint32_t ALPHAOP = 0;
  uint32_t COLORARG1 = 0;
  uint32_t COLORARG2 = 0;
  uint32_t COLORARG0 = 0;
  uint32_t ALPHAARG1 = 0;
  uint32_t ALPHAARG2 = 0;
  uint32_t ALPHAARG0 = 0;
  uint32_t RESULTARG = 0;
  bool operator==(const TTexturStufe&) const = default;
};

struct TMeshRenderFlags {
  uint32_t SHADEMODE = 0;
  uint32_t DESTBLEND = 0;
  uint32_t SRCBLEND = 0;
  bool ALPHABLENDENABLE = false;
  bool ALPHATESTENABLE = false;
  uint8_t ALPHAREF = 0;
  uint8_t TexVoreinstellung = 0;  // preset number; 0 = the block's own values apply
  std::array<TTexturStufe, 3> TexturStufen{};
  bool operator==(const TMeshRenderFlags&) const = default;
};

/*
 * Builds the numbered render-state presets from small helpers that return values: two give a
 * starting texture stage, one joins three stages with the blend and alpha-test states, and one
 * adds name and number. The table functions change copies of those stages where a preset differs.
 * Nothing is cached, so each call builds its table anew and takes the translated names as the
 * language table has them at that moment.
 */
#include "engine3d/RovuRenderVoreinstellungen.h"

#include "foundation/Mehrsprachigkeit.h"
#include "platform/gfx/DeviceTypes.h"

namespace {

namespace gfx = platform::gfx;
using gfx::Blend::InvSrcAlpha;
using gfx::Blend::SrcAlpha;
using gfx::Blend::SrcColor;
using gfx::Blend::Zero;
namespace Op = gfx::TextureOp;
namespace Arg = gfx::TextureArg;
namespace Filter = gfx::TextureFilter;
// Full value in all four channels, so multiplying by the texture factor changes nothing as long as
// it stays white.
constexpr uint32_t kWeiss = 0xFFFFFFFFu;

// A disabled colour operation ends Direct3D's stage chain, so the zero arguments are never read.
TTexturStufe StufeAus() {
  TTexturStufe s;
  s.MINFILTER = s.MAGFILTER = Filter::None;
  s.Texturfaktor = kWeiss;
  s.COLOROP = s.ALPHAOP = Op::Disable;
  s.RESULTARG = Arg::Current;
  return s;
}

// Stage 0 as most presets have it: anisotropic, white factor, texture times diffuse.
TTexturStufe Stufe0(uint32_t alphaop, uint32_t alphaarg1 = 0, uint32_t alphaarg2 = 0) {
  TTexturStufe s;
  s.MINFILTER = s.MAGFILTER = Filter::Anisotropic;
  s.Texturfaktor = kWeiss;
  s.COLOROP = Op::Modulate;
  s.COLORARG1 = Arg::Texture;
  s.COLORARG2 = Arg::Diffuse;
  // With Op::Disable the alpha arguments are not used, which is why they may be left at 0.
  s.ALPHAOP = alphaop;
  s.ALPHAARG1 = alphaarg1;
  s.ALPHAARG2 = alphaarg2;
  s.RESULTARG = Arg::Current;
  return s;
}

// shade, src and dest have the same type, so swapped arguments compile without complaint. Stages
// left out are off, and ref matters only when test is true.
TMeshRenderFlags Block(uint32_t shade, uint32_t src, uint32_t dest, bool blend, bool test, uint8_t ref,
                       TTexturStufe s0, TTexturStufe s1 = StufeAus(), TTexturStufe s2 = StufeAus()) {
  TMeshRenderFlags f;
  f.SHADEMODE = shade;
  f.SRCBLEND = src;
  f.DESTBLEND = dest;
  f.ALPHABLENDENABLE = blend;
  f.ALPHATESTENABLE = test;
  f.ALPHAREF = ref;
  f.TexturStufen = {s0, s1, s2};
  return f;
}

// f is a copy, so one block can serve several presets under different numbers, as volltransparenz
// does for 2 and 10.
TMeshRenderFlags_Voreinstellung Voreinstellung(const std::string& name, uint8_t nummer, TMeshRenderFlags f) {
  f.TexVoreinstellung = nummer;
  return {name, f};
}

std::string Text(const char* schluessel) { return Mehrsprachig.Text(schluessel); }

}  // namespace

// The numbers are written by hand and must match the position: preset n stands at index n - 1, and
// MeshVoreinstellungNamen relies on it.
std::array<TMeshRenderFlags_Voreinstellung, kAnzahlMeshVoreinstellungen> MeshVoreinstellungenErzeugen() {
  constexpr uint32_t G = gfx::Shade::Gouraud, F = gfx::Shade::Flat;
  // Takes alpha from the texture alone, so the diffuse alpha has no influence.
  const TTexturStufe transp = Stufe0(Op::SelectArg1, Arg::Texture);

  // Mixes two lit textures. Stage 0 goes to Temp, stage 1 to Current, and stage 2 blends them by
  // the alpha of stage 1: at 0.25 the result is a quarter of the second texture and three quarters
  // of the first.
  TTexturStufe zweiStufen0 = Stufe0(Op::Disable);
  zweiStufen0.RESULTARG = Arg::Temp;
  TTexturStufe zweiStufen1 = Stufe0(Op::SelectArg1, Arg::Texture);
  TTexturStufe zweiStufen2 = Stufe0(Op::Disable, Arg::Texture);
  zweiStufen2.COLOROP = Op::BlendCurrentAlpha;
  zweiStufen2.COLORARG1 = Arg::Current;
  zweiStufen2.COLORARG2 = Arg::Temp;

  // Lays the second texture over the lit first one by its own alpha, without multiplying by
  // diffuse. Where its alpha is 1 it shows at full brightness whatever the lighting; where it is 0
  // the lit stage 0 remains.
  TTexturStufe beleuchtet1 = Stufe0(Op::Disable);
  beleuchtet1.COLOROP = Op::BlendTextureAlpha;
  beleuchtet1.COLORARG1 = Arg::Texture;
  beleuchtet1.COLORARG2 = Arg::Current;
  TTexturStufe beleuchtet2 = StufeAus();
  beleuchtet2.MINFILTER = beleuchtet2.MAGFILTER = Filter::Anisotropic;

  // The factor may be 0 because no argument of this stage reads it.
  TTexturStufe nurZ = transp;
  nurZ.MINFILTER = nurZ.MAGFILTER = Filter::None;
  nurZ.Texturfaktor = 0;
  // Colour becomes texture times factor, so the text colour is set through Texturfaktor; point
  // filtering keeps the glyph edges unsmoothed.
  TTexturStufe schrift = transp;
  schrift.MINFILTER = schrift.MAGFILTER = Filter::Point;
  schrift.COLORARG2 = Arg::TFactor;

  // Blending is off, so the two blend factors have no effect and only the alpha test removes
  // pixels. Preset 4 is the same with blending on, and preset 8 also raises the reference from 1
  // to 100.
  const TMeshRenderFlags volltransparenz = Block(G, SrcAlpha, InvSrcAlpha, false, true, 1, transp);
  return {{
      Voreinstellung(Text("Rovu3DGlobal.MeshRenderFlags_Default"), 1,
                     Block(G, Zero, Zero, false, false, 0, Stufe0(Op::Disable))),
      Voreinstellung(Text("Rovu3DGlobal.MeshRenderFlags_DefaultTransp"), 2, volltransparenz),
      Voreinstellung(Text("Rovu3DGlobal.MeshRenderFlags_2StagesNormal"), 3,
                     Block(G, Zero, Zero, false, false, 0, zweiStufen0, zweiStufen1, zweiStufen2)),
      Voreinstellung(Text("Rovu3DGlobal.MeshRenderFlags_DefaultHalbtransp"), 4,
                     Block(G, SrcAlpha, InvSrcAlpha, true, true, 1, transp)),
      Voreinstellung(Text("Rovu3DGlobal.MeshRenderFlags_2StagesBeleuchtet"), 5,
                     Block(G, Zero, Zero, false, true, 1, transp, beleuchtet1, beleuchtet2)),
      Voreinstellung(Text("Rovu3DGlobal.MeshRenderFlags_Signalblende"), 6,
                     Block(G, InvSrcAlpha, SrcColor, true, true, 1, transp)),
      Voreinstellung(Text("Rovu3DGlobal.MeshRenderFlags_SignallampeDimmen"), 7,
                     Block(G, SrcAlpha, InvSrcAlpha, true, true, 1,
                           Stufe0(Op::BlendFactorAlpha, Arg::Texture, Arg::TFactor))),
      Voreinstellung(Text("Rovu3DGlobal.MeshRenderFlags_Baumtransp"), 8,
                     Block(G, SrcAlpha, InvSrcAlpha, true, true, 100, transp)),
      Voreinstellung(Text("Rovu3DGlobal.MeshRenderFlags_FensterDimmend"), 9,
                     Block(G, SrcAlpha, InvSrcAlpha, true, true, 1,
                           Stufe0(Op::Modulate, Arg::Texture, Arg::TFactor))),
      Voreinstellung(Text("Rovu3DGlobal.MeshRenderFlags_FensterAnAus"), 10, volltransparenz),
      Voreinstellung("(z-Buffer only)", 11, Block(F, Zero, Zero, false, true, 255, nurZ)),
      Voreinstellung("(Font)", 12, Block(F, SrcAlpha, InvSrcAlpha, true, true, 8, schrift)),
  }};
}

// Numbering starts again at 1, so a preset number is unique only within its own table.
std::array<TMeshRenderFlags_Voreinstellung, kAnzahlFstVoreinstellungen> FstVoreinstellungenErzeugen() {
  constexpr uint32_t F = gfx::Shade::Flat;
  // Colour and alpha come straight from the texture; the diffuse argument set by Stufe0 is
  // ignored, so lighting has no effect.
  TTexturStufe tag = Stufe0(Op::SelectArg1, Arg::Texture);
  tag.MINFILTER = tag.MAGFILTER = Filter::None;
  tag.COLOROP = Op::SelectArg1;
  // The day texture is multiplied by the factor, so a darker factor dims it.
  TTexturStufe tagNacht0 = tag;
  tagNacht0.COLOROP = Op::Modulate;
  tagNacht0.COLORARG2 = Arg::TFactor;
  TTexturStufe tagNacht1 = Stufe0(Op::Disable);
  tagNacht1.MINFILTER = tagNacht1.MAGFILTER = Filter::None;
  // AddSmooth computes a + b - a x b, so the second texture brightens the dimmed first one without
  // exceeding 1: 0.5 and 0.5 give 0.75.
  tagNacht1.COLOROP = Op::AddSmooth;
  tagNacht1.COLORARG1 = Arg::Texture;
  tagNacht1.COLORARG2 = Arg::Current;
  return {{
      Voreinstellung(Text("Rovu3DGlobal.MeshRenderFlags_Fst_Tag"), 1,
                     Block(F, SrcAlpha, InvSrcAlpha, true, true, 1, tag)),
      Voreinstellung(Text("Rovu3DGlobal.MeshRenderFlags_Fst_TagNacht"), 2,
                     Block(F, SrcAlpha, InvSrcAlpha, true, true, 1, tagNacht0, tagNacht1)),
  }};
}

std::array<std::string, 11> MeshVoreinstellungNamen() {
  std::array<std::string, 11> namen;
  namen[0] = Text("Rovu3DGlobal.MeshRenderFlags_Individuell");
  const auto voreinstellungen = MeshVoreinstellungenErzeugen();
  // Index i takes preset i, stored at i - 1, so the loop ends with preset 10 and leaves out the
  // z-buffer and font presets 11 and 12.
  for (size_t i = 1; i < namen.size(); ++i) namen[i] = voreinstellungen[i - 1].Name;
  return namen;
}

// Preparing a text into screen-space quads and drawing them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine3d/Rovu3DFont.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRunden.h"
#include "foundation/Zeichensatz.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/VertexBuffer.h"
#include "platform/gfx/VertexFormat.h"

namespace gfx = platform::gfx;

namespace {

constexpr float kSchriftZ = 0.9f;
// The preset "(Font)": blending by glyph coverage, the colour from the texture factor.
constexpr uint8_t kSchriftVoreinstellung = 12;

gfx::Device* AktuellesDevice() { return ZentralObjekt ? ZentralObjekt->D3Device.load() : nullptr; }

void BildgroesseHolen(gfx::Device& device, int32_t& breite, int32_t& hoehe) {
  if (ZentralObjekt && ZentralObjekt->Einstellungen) {
    ZentralObjekt->Einstellungen->Bildgroesse(breite, hoehe);
    return;
  }
  breite = static_cast<int32_t>(device.presentParameters().backBufferWidth);
  hoehe = static_cast<int32_t>(device.presentParameters().backBufferHeight);
}

double Runden(double x) { return double(RundenGanz64(x)); }

}  // namespace

// The code is unsigned, so letters above 127 index forwards: 'A' (65) is entry 33 when ZeichenVon
// is 32. The pointer holds only until Glyphen changes.
const TD3DRovuFont::TGlyphe* TD3DRovuFont::GlypheVon(unsigned char c) const {
  if (c < ZeichenVon || c >= ZeichenBis) return nullptr;
  const size_t i = size_t(c - ZeichenVon);
  // A code without a glyph (a control code, an entry a font file lacks) has an empty rectangle.
  return i < Glyphen.size() && Glyphen[i] != TGlyphe{} ? &Glyphen[i] : nullptr;
}

uint32_t TD3DRovuFont::TextSetzen(uint32_t x, uint32_t y, const std::string& text, uint32_t flags) {
  TextVorbereiten({static_cast<int32_t>(x), static_cast<int32_t>(y), 0, 0, 0, 0, 0, 0}, text, flags, false);
  return 0;
}

uint32_t TD3DRovuFont::TextSetzenImRahmen(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                          int32_t x3, int32_t y3, const std::string& text, uint32_t flags) {
  TextVorbereiten({x0, y0, x1, y1, x2, y2, x3, y3}, text, flags, true);
  return 0;
}

// Builds the quads in screen pixels, maps them into the frame if one is given, measures the result
// and copies it into Textpuffer for TextZeichnen. Textinhalt, Zeichenanzahl and Ecken remember the
// input for the next comparison.
void TD3DRovuFont::TextVorbereiten(const std::array<int32_t, 8>& e, const std::string& text, uint32_t flags,
                                   bool rahmen) {
  if (text.empty()) return;
  gfx::Device* device = AktuellesDevice();
  if (!device) {
    MeldungAusgeben("", "Schrift: Device nicht initialisiert", 0);
    return;
  }
  // The fourth corner (x2, y2) is derived, so it is not compared.
  const bool geaendert = e[0] != Ecken[0] || e[1] != Ecken[1] || e[2] != Ecken[2] || e[3] != Ecken[3] ||
                         e[6] != Ecken[6] || e[7] != Ecken[7];
  // After a release nothing is prepared any more, whatever the text.
  if (!geaendert && text == Textinhalt && Textpuffer) return;
  // A counter or clock in a fixed-advance font changes digits, not length.
  // One glyph per character: a UTF-8 text in the 8-bit code of the glyphs
  // (one that is not UTF-8 is taken as that code already).
  const std::string zeichen = IstUtf8(text) ? Utf8NachWindows1252(text) : text;
  // The buffer's size depends only on the number of characters, so a text of equal length is
  // written over the old one. This must be tested before Zeichenanzahl takes the new count.
  const bool behalten = !geaendert && zeichen.size() == size_t(std::max(Zeichenanzahl, 0)) &&
                        (FontFlags & SchriftFlag::FesterVorschub) != 0 && Textpuffer;
  // Each character, line breaks included, gets six vertices of 24 bytes: 10 characters need 1440.
  // The product is formed in 64 bits so that an overlong text is noticed instead of wrapping
  // round.
  const uint64_t laenge = uint64_t(zeichen.size()) * 6 * sizeof(TSchriftVertex);
  Zeichenanzahl = static_cast<int32_t>(std::min<size_t>(zeichen.size(), INT32_MAX));
  Textinhalt = text;
  if (!behalten) {
    Textpuffer.reset();
    const gfx::Result r = laenge > UINT32_MAX ? gfx::kOutOfMemory
                                              : device->createVertexBuffer(uint32_t(laenge), gfx::Usage::WriteOnly, 0,
                                                                           gfx::Pool::Managed, Textpuffer);
    if (gfx::failed(r)) {
      // With Textpuffer null the early return above does not apply, so the next call with the same
      // text tries again.
      Textpuffer.reset();
      DirectXFehlerMeldung(r, Mehrsprachig.Text("Rovu3DFont.CreateVertexBuffer"), 2);
      return;
    }
  }

  // A generated glyph's rectangle includes this margin on both sides. One 12 wide with a margin of
  // 1 moves the pen by 10, and neighbouring quads overlap.
  const double a = FontZeichenAbstand;
  const double faktor = FontSkalierungsfaktor > 0.0f ? FontSkalierungsfaktor : 1.0;
  // A font rendered smaller to fit the device is drawn enlarged: at a factor of 0.5 a texture of
  // 256 counts as 512, so 16 texels become 32 pixels.
  const double breite = double(TexturBreite) / faktor, hoehe = double(TexturHoehe) / faktor;
  const TGlyphe* leer = GlypheVon(' ');
  // The line advance is the blank's height in texels, not scaled.
  const double zeilenHoehe = leer ? double((*leer)[3] - (*leer)[1]) * TexturHoehe : 0.0;

  // Positions are kept signed: a centred line wider than the screen starts left of it.
  double x = e[0], y = e[1];
  // Only the first line is measured, and later ones start at the same x. On a picture 800 wide a
  // line of 100 starts at 350.
  if (flags & SchriftFlag::Waagerecht) {
    double summe = 0.0;
    for (const char c : zeichen) {
      if (c == '\n') break;
      if (const TGlyphe* g = GlypheVon(static_cast<unsigned char>(c))) summe += double((*g)[2] - (*g)[0]) * breite - 2 * a;
    }
    int32_t bildBreite = 0, bildHoehe = 0;
    BildgroesseHolen(*device, bildBreite, bildHoehe);
    x = Runden((bildBreite - summe) / 2);
  }
  if (flags & SchriftFlag::Senkrecht) {
    int32_t bildBreite = 0, bildHoehe = 0;
    BildgroesseHolen(*device, bildBreite, bildHoehe);
    y = Runden((bildHoehe - zeilenHoehe) / 2);
  }
  // The pen steps back by the margin, so that the glyph itself begins at x, but not where that
  // would reach the left edge: with a margin of 2, 100 becomes 98 and 2 stays 2.
  if (a < x) x -= a;
  const double zeilenAnfang = x;
  double gesamtBreite = 0.0, gesamtHoehe = 0.0;

  // Quad i belongs to character i. One that is never filled keeps rhw 0 and all six vertices on
  // one point, so it covers nothing when drawn.
  std::vector<TSchriftVertex> vertices(size_t(Zeichenanzahl) * 6, TSchriftVertex{});
  for (size_t i = 0; i < size_t(Zeichenanzahl); ++i) {
    const unsigned char c = static_cast<unsigned char>(zeichen[i]);
    if (c == '\n') {
      x = zeilenAnfang;
      y = Runden(y + zeilenHoehe);
      continue;
    }
    const TGlyphe* g = GlypheVon(c);
    if (!g) continue;
    const double w = double((*g)[2] - (*g)[0]) * breite;
    const double h = double((*g)[3] - (*g)[1]) * hoehe;
    gesamtBreite += w;
    gesamtHoehe = std::max(gesamtHoehe, h);
    if (c != ' ') {
      const float l = (*g)[0], o = (*g)[1], r = (*g)[2], u = (*g)[3];
      const float x0 = float(x), y0 = float(y), x1 = float(x + w), y1 = float(y + h);
      TSchriftVertex* v = &vertices[i * 6];
      // Two triangles without shared vertices: bottom-left, top-left, bottom-right, then
      // top-right, bottom-right, top-left. The rhw of 1 also marks the quad as filled for the
      // measuring below.
      v[0] = {x0, y1, kSchriftZ, 1.0f, l, u};
      v[1] = {x0, y0, kSchriftZ, 1.0f, l, o};
      v[2] = {x1, y1, kSchriftZ, 1.0f, r, u};
      v[3] = {x1, y0, kSchriftZ, 1.0f, r, o};
      v[4] = {x1, y1, kSchriftZ, 1.0f, r, u};
      v[5] = {x0, y0, kSchriftZ, 1.0f, l, o};
    }
    x = Runden(x + w - 2 * a);
  }

  Ecken = e;
  // Bottom-left plus top-right minus top-left: (100, 140), (300, 100) and (100, 100) give (300,
  // 140).
  Ecken[4] = e[2] + e[6] - e[0];
  Ecken[5] = e[3] + e[7] - e[1];

  // Into the parallelogram; a text without extent has nothing to map.
  if (rahmen && gesamtBreite > 0.0 && gesamtHoehe > 0.0) {
    const double x0 = e[0], y0 = e[1], x1 = e[2], y1 = e[3], x3 = e[6], y3 = e[7];
    for (TSchriftVertex& v : vertices) {
      // t and u are shares of the text's height and width. With top-left (100, 100), bottom-left
      // (100, 140), top-right (300, 100) and a text of 200 by 20, a vertex 50 right and 10 down
      // has u 0.25 and t 0.5 and lands at (149.5, 119.5).
      const double t = (v.y - y0) / gesamtHoehe;
      const double u = (v.x - x0) / gesamtBreite;
      v.x = float(x0 + u * (x3 - x0) + t * (x1 - x0) - 0.5);
      v.y = float(y0 + t * (y1 - y0) + u * (y3 - y0) - 0.5);
    }
  }

  // Blanks and characters without a glyph leave their quads empty.
  Textgrenzen = {0, 0, 0, 0};
  bool erstes = true;
  for (size_t i = 0; i < size_t(Zeichenanzahl); ++i) {
    const TSchriftVertex* v = &vertices[i * 6];
    // Unfilled quads would otherwise pull the bounds to their own point, such as (0, 0).
    if (v[0].rhw == 0.0f) continue;
    for (int k = 0; k < 6; ++k) {
      if (erstes) Textgrenzen = {v[k].x, v[k].y, v[k].x, v[k].y};
      erstes = false;
      Textgrenzen = {std::min(Textgrenzen[0], v[k].x), std::min(Textgrenzen[1], v[k].y),
                     std::max(Textgrenzen[2], v[k].x), std::max(Textgrenzen[3], v[k].y)};
    }
  }

  void* ziel = nullptr;
  if (gfx::succeeded(Textpuffer->lock(0, 0, &ziel, 0))) {
    std::memcpy(ziel, vertices.data(), vertices.size() * sizeof(TSchriftVertex));
    Textpuffer->unlock();
  }
}

uint32_t TD3DRovuFont::TextZeichnen(uint32_t farbe) {
  gfx::Device* device = AktuellesDevice();
  // A device also proves that ZentralObjekt exists, which RenderFlagsSetzen below relies on.
  // Textpuffer is null before the first text and after a release.
  if (!Textpuffer || !device) return platform::kFail;
  device->setTexture(0, Glyphentextur);
  device->setTexture(1, nullptr);
  TMeshRenderFlags schrift;
  schrift.TexVoreinstellung = kSchriftVoreinstellung;
  // The preset goes first, so that the single states set after it have the last word.
  ZentralObjekt->RenderFlagsSetzen(schrift);
  device->setRenderState(gfx::RenderState::FillMode, gfx::Fill::Solid);
  // A frame may mirror the text and so reverse its triangles; without culling they still show.
  device->setRenderState(gfx::RenderState::CullMode, gfx::Cull::None);
  device->setRenderState(gfx::RenderState::ZEnable, 0);
  device->setRenderState(gfx::RenderState::FogEnable, 0);
  device->setRenderState(gfx::RenderState::TextureFactor, farbe);
  gfx::Result r = device->setFVF(gfx::Fvf::RhwTex1);
  if (gfx::failed(r)) {
    DirectXFehlerMeldung(r, Mehrsprachig.Text("Rovu3DFont.SetFVF"), 1);
    return r;
  }
  r = device->setStreamSource(0, Textpuffer, 0, sizeof(TSchriftVertex));
  if (gfx::failed(r)) {
    DirectXFehlerMeldung(r, Mehrsprachig.Text("Rovu3DFont.SetStreamSource"), 1);
    return r;
  }
  if (FontFlags & SchriftFlag::Linear) {
    device->setSamplerState(0, gfx::SamplerState::MinFilter, gfx::TextureFilter::Linear);
    device->setSamplerState(0, gfx::SamplerState::MagFilter, gfx::TextureFilter::Linear);
  }
  r = device->drawPrimitive(gfx::PrimitiveType::TriangleList, 0, uint32_t(Zeichenanzahl) * 2);
  if (gfx::failed(r)) DirectXFehlerMeldung(r, Mehrsprachig.Text("Rovu3DFont.DrawPrimitive"), 1);
  return r;
}

// Rounds outwards to whole pixels, so 149.5 to 180.2 becomes 149 to 181. The bounds outlive a
// release, hence the look at Textpuffer before they are used.
std::array<int32_t, 4> TD3DRovuFont::Textrechteck() const {
  if (!Textpuffer || Textgrenzen[2] <= Textgrenzen[0] || Textgrenzen[3] <= Textgrenzen[1]) return {0, 0, 0, 0};
  return {static_cast<int32_t>(std::floor(Textgrenzen[0])), static_cast<int32_t>(std::floor(Textgrenzen[1])),
          static_cast<int32_t>(std::ceil(Textgrenzen[2])), static_cast<int32_t>(std::ceil(Textgrenzen[3]))};
}

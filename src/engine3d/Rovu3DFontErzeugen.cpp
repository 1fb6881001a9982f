// Generating a font's glyph texture from an installed face.
#include <cmath>

#include "engine3d/Rovu3DFont.h"
#include "engine3d/Rovu3DFontMeldung.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "platform/text/GlyphRasterizer.h"

namespace gfx = platform::gfx;
namespace text = platform::text;

namespace {

// The layout did not fit the texture size tried.
constexpr uint32_t kMehrDaten = 0x88760867u;
// Texture sizes beyond this are not tried: no device holds them, and the
// scaling step takes over long before.
constexpr uint32_t kGroessteProbe = 1u << 20;
// The glyphs run from the blank through the Latin-1 letters, so the
// program's German texts (Abkürzung, Nächster Halt) are drawn as written.
constexpr int kLetztesZeichen = 255;
// Logical pixels per inch of the screen, by which points become pixels.
constexpr int32_t kPixelProZoll = 96;

// The face name cut to 79 characters, never inside a UTF-8 sequence.
std::string NameKuerzen(const std::string& name) {
  size_t n = 0, zeichen = 0;
  while (n < name.size() && zeichen < 79) {
    ++n;
    while (n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) ++n;
    ++zeichen;
  }
  return name.substr(0, n);
}

struct TSchriftZiel {
  uint32_t* Pixel = nullptr;  // null: measure only
  uint32_t Breite = 0;
  uint32_t Hoehe = 0;
};

// The em height the window system gives a font of `punkte` points at the
// scaled resolution: MulDiv rounding, as the platform's conversion does.
uint32_t PixelHoehe(uint32_t punkte, float faktor) {
  const int64_t dpi = static_cast<int64_t>(std::trunc(double(kPixelProZoll) * faktor));
  return static_cast<uint32_t>((int64_t(punkte) * dpi + 36) / 72);
}

std::unique_ptr<text::GlyphRasterizer> SchriftOeffnen(const std::string& name, uint32_t punkte, uint32_t flags,
                                                      float faktor) {
  std::string fehler;
  text::FontRequest anfrage{name, PixelHoehe(punkte, faktor), (flags & SchriftFlag::Fett) != 0,
                            (flags & SchriftFlag::Kursiv) != 0};
  auto schrift = text::GlyphRasterizer::open(anfrage, fehler);
  if (!schrift) {
    MeldungAusgeben(fehler, SchriftMeldungFuellen(Mehrsprachig.Text("Rovu3DFont.CreateGDIFont"), {name}), 2);
  }
  return schrift;
}

// Lays the alphabet out row by row at the texture size, recording each
// glyph's rectangle; draws it when the target has pixels.
uint32_t AlphabetLegen(text::GlyphRasterizer& schrift, TD3DRovuFont& font, const TSchriftZiel& ziel) {
  std::string fehler;
  text::TextExtent x;
  if (!schrift.measure("x", x, fehler)) x = {7, 17};
  const uint32_t a = static_cast<uint32_t>(std::ceil(double(x.height) * 0.05));
  font.FontZeichenAbstand = a;
  font.Glyphen.assign(size_t(kLetztesZeichen + 1 - 32), TD3DRovuFont::TGlyphe{});
  auto messfehler = [&] {
    MeldungAusgeben(fehler, SchriftMeldungFuellen(Mehrsprachig.Text("Rovu3DFont.GetTextExtentPoint32"), {font.FontName}), 2);
    return platform::kFail;
  };
  text::TextExtent fest;
  const bool fester = (font.FontFlags & SchriftFlag::FesterVorschub) != 0;
  if (fester && !schrift.measure("0", fest, fehler)) return messfehler();
  const double breite = font.TexturBreite, hoehe = font.TexturHoehe;
  int64_t px = a, py = 0;
  for (int c = 32; c <= kLetztesZeichen; ++c) {
    if (c >= 128 && c < 160) continue;  // control codes: no glyph
    const char zeichen = static_cast<char>(c);
    text::TextExtent g = fest;
    if (!fester && !schrift.measure(std::string_view(&zeichen, 1), g, fehler)) return messfehler();
    if (px + g.width + a > int64_t(font.TexturBreite)) {
      px = a;
      py += g.height + 1;
    }
    if (py + g.height > int64_t(font.TexturHoehe)) return kMehrDaten;
    if (ziel.Pixel) {
      if (!schrift.draw(std::string_view(&zeichen, 1), int32_t(px), int32_t(py), ziel.Pixel, ziel.Breite,
                        ziel.Hoehe, fehler)) {
        MeldungAusgeben(fehler, SchriftMeldungFuellen(Mehrsprachig.Text("Rovu3DFont.ExtTextOut"), {font.FontName}), 2);
        return platform::kFail;
      }
      font.Glyphen[size_t(c - 32)] = {float(double(px - a) / breite), float(double(py) / hoehe),
                                      float(double(px + g.width + a) / breite),
                                      float(double(py + g.height) / hoehe)};
    }
    px += g.width + 2 * int64_t(a);
  }
  return gfx::kOk;
}

// White texels with the coverage's upper four bits as alpha.
gfx::Result TexturFuellen(gfx::Texture& textur, const std::vector<uint32_t>& bild, uint32_t breite, uint32_t hoehe) {
  gfx::LockedRect gesperrt;
  const gfx::Result r = textur.lockRect(0, gesperrt);
  if (gfx::failed(r)) return r;
  for (uint32_t y = 0; y < hoehe; ++y) {
    auto* zeile = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(gesperrt.bits) + size_t(y) * uint32_t(gesperrt.pitch));
    for (uint32_t x = 0; x < breite; ++x) {
      const uint32_t n = (bild[size_t(y) * breite + x] >> 4) & 15;
      zeile[x] = static_cast<uint16_t>(n != 0 ? n * 4096 + 0x0FFF : 0);
    }
  }
  return textur.unlockRect(0);
}

}  // namespace

uint32_t TD3DRovuFont::SchriftErzeugen(const std::string& name, uint32_t groesse, uint32_t flags) {
  gfx::Device* device = ZentralObjekt ? ZentralObjekt->D3Device.load() : nullptr;
  if (!device) {
    MeldungAusgeben("", "Schrift: Device nicht initialisiert", 0);
    return platform::kFail;
  }
  const uint32_t maxBreite = device->caps().maxTextureWidth;
  FontName = NameKuerzen(name);
  FontHoehe = groesse;
  FontFlags = flags;
  FontSkalierungsfaktor = 1.0f;

  auto schrift = SchriftOeffnen(FontName, FontHoehe, FontFlags, FontSkalierungsfaktor);
  if (!schrift) return platform::kFail;
  TexturBreite = TexturHoehe = 128;
  uint32_t r = AlphabetLegen(*schrift, *this, {});
  while (r == kMehrDaten && TexturBreite < kGroessteProbe) {
    TexturBreite *= 2;
    TexturHoehe *= 2;
    r = AlphabetLegen(*schrift, *this, {});
  }
  if (maxBreite > 0 && (maxBreite < TexturBreite || r == kMehrDaten)) {
    // Too big for the device: render smaller and draw enlarged by the same factor.
    FontSkalierungsfaktor = float(maxBreite) / float(TexturBreite);
    TexturBreite = TexturHoehe = maxBreite;
    for (bool erster = true;; erster = false) {
      if (!erster) FontSkalierungsfaktor *= 0.9f;
      const uint32_t hoehe = PixelHoehe(FontHoehe, FontSkalierungsfaktor);
      schrift = SchriftOeffnen(FontName, FontHoehe, FontFlags, FontSkalierungsfaktor);
      if (!schrift) return platform::kFail;
      r = AlphabetLegen(*schrift, *this, {});
      // A font of one pixel that still does not fit would never fit.
      if (r != kMehrDaten || hoehe <= 1) break;
    }
  }
  if (r == kMehrDaten) {
    MeldungAusgeben("", SchriftMeldungFuellen(Mehrsprachig.Text("Rovu3DFont.CreateTexture"), {FontName}), 1);
  }
  if (r != gfx::kOk) return r;

  MeldungAusgeben("", SchriftMeldungFuellen(Mehrsprachig.Text("Rovu3DFont.InfoCreateTexture"),
                                 {FontName, std::to_string(TexturBreite), std::to_string(TexturHoehe)}),
                  5);
  Glyphentextur.reset();
  r = device->createTexture(TexturBreite, TexturHoehe, 1, 0, gfx::Format::A4R4G4B4, gfx::Pool::Managed,
                            Glyphentextur);
  if (gfx::failed(r)) {
    DirectXFehlerMeldung(r, SchriftMeldungFuellen(Mehrsprachig.Text("Rovu3DFont.CreateTexture"), {FontName}), 1);
    return r;
  }
  std::vector<uint32_t> bild(size_t(TexturBreite) * TexturHoehe, 0);
  r = AlphabetLegen(*schrift, *this, {bild.data(), TexturBreite, TexturHoehe});
  if (r != gfx::kOk) return r;
  return TexturFuellen(*Glyphentextur, bild, TexturBreite, TexturHoehe);
}

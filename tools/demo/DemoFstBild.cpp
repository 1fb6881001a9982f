/*
 * Draws simple pictures into an in-memory pixel array and writes them out as image files. The
 * shapes pass down to one clipped pixel write: text is built from small rectangles, and a dial
 * from circles, lines and text. Later drawing overwrites earlier drawing without blending, so
 * callers work from background to foreground and save last. The glyph table serves both for
 * drawing text and for telling callers which characters can be drawn.
 */
#include "DemoFstBild.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/RovuVerzeichnisse.h"
#include "platform/fs/DataPath.h"
#include "platform/gfx/TextureFile.h"

namespace {

// 5 x 7 glyphs, one row per byte (bit 4 = left column).
struct TGlyphe {
  char Zeichen;
  uint8_t Zeilen[7];
};
// Searched from the front, so the first entry wins if a character appears twice. The order also
// sets the cell order of the clock font, because Schrift numbers its cells through Zeichenvorrat.
// Schrift has 80 cells including the space and indexes 96 entries by character minus 32, so new
// characters must lie between 32 and 127.
constexpr TGlyphe kGlyphen[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'k', {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12}}, {'m', {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}},
    {'h', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11}}, {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {'b', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E}}, {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}},
    {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'g', {0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x0E}}, {'v', {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'o', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}}, {'c', {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E}},
    {'l', {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'n', {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'d', {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F}}, {'i', {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}},
    {'f', {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}}, {'u', {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}},
    {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'t', {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06}},
    {'s', {0x00, 0x00, 0x0F, 0x10, 0x0E, 0x01, 0x1E}}, {'w', {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
};

// Returns nullptr for a character without a glyph, the space among them; Text then leaves a blank
// cell.
const TGlyphe* GlypheVon(char c) {
  for (const TGlyphe& g : kGlyphen) {
    if (g.Zeichen == c) return &g;
  }
  return nullptr;
}

// Scale colours: face, ticks and figures.
constexpr uint32_t kZifferblatt = 0x00E8E6DC;
constexpr uint32_t kRand = 0x00202428;
constexpr uint32_t kStrich = 0x00181818;

}  // namespace

// The width is widened to size_t before multiplying, so the product is not formed in 32 bits.
TDemoBild::TDemoBild(uint32_t breite, uint32_t hoehe, uint32_t farbe)
    : Breite(breite), Hoehe(hoehe), Pixel(size_t(breite) * hoehe, farbe) {}

void TDemoBild::Punkt(int32_t x, int32_t y, uint32_t farbe) {
  // Shapes rely on this clipping: they compute their bounds without regard to the picture's edges.
  if (x < 0 || y < 0 || x >= int32_t(Breite) || y >= int32_t(Hoehe)) return;
  Pixel[size_t(y) * Breite + size_t(x)] = farbe;
}

void TDemoBild::Rechteck(int32_t l, int32_t o, int32_t r, int32_t u, uint32_t farbe) {
  for (int32_t y = o; y < u; ++y) {
    for (int32_t x = l; x < r; ++x) Punkt(x, y, farbe);
  }
}

void TDemoBild::Kreis(double mx, double my, double radius, uint32_t farbe) {
  for (int32_t y = int32_t(std::floor(my - radius)); y <= int32_t(std::ceil(my + radius)); ++y) {
    for (int32_t x = int32_t(std::floor(mx - radius)); x <= int32_t(std::ceil(mx + radius)); ++x) {
      // Distances are measured from the pixel's centre. With centre (8, 8) and radius 7.5, pixel
      // (0, 0) gives 56.25 + 56.25 = 112.5, more than 56.25, so a lamp's corner keeps the key
      // colour.
      const double dx = x + 0.5 - mx, dy = y + 0.5 - my;
      if (dx * dx + dy * dy <= radius * radius) Punkt(x, y, farbe);
    }
  }
}

void TDemoBild::Linie(double x0, double y0, double x1, double y1, double dicke, uint32_t farbe) {
  const double lx = x1 - x0, ly = y1 - y0;
  const double l2 = lx * lx + ly * ly;
  const double r = dicke / 2;
  for (int32_t y = int32_t(std::floor(std::min(y0, y1) - r)); y <= int32_t(std::ceil(std::max(y0, y1) + r)); ++y) {
    for (int32_t x = int32_t(std::floor(std::min(x0, x1) - r)); x <= int32_t(std::ceil(std::max(x0, x1) + r)); ++x) {
      const double px = x + 0.5 - x0, py = y + 0.5 - y0;
      // Position of the nearest point on the segment, from 0 at the start to 1 at the end.
      // Clamping gives the line round ends, and a line of zero length becomes a dot instead of
      // dividing by zero.
      const double t = l2 > 0 ? std::clamp((px * lx + py * ly) / l2, 0.0, 1.0) : 0.0;
      const double dx = px - t * lx, dy = py - t * ly;
      if (dx * dx + dy * dy <= r * r) Punkt(x, y, farbe);
    }
  }
}

void TDemoBild::Text(const std::string& text, int32_t mx, int32_t my, int32_t groesse, uint32_t farbe) {
  // Each character takes five columns and a gap, and the last gap is dropped: "160" at size 1 is 3
  // * 6 - 1 = 17 pixels wide and starts at mx - 8. Bytes are counted, so a multi-byte character
  // would take several cells.
  const int32_t breite = int32_t(text.size()) * 6 * groesse - groesse;
  int32_t x = mx - breite / 2;
  const int32_t y = my - 7 * groesse / 2;
  for (char c : text) {
    if (const TGlyphe* g = GlypheVon(c)) {
      for (int32_t zeile = 0; zeile < 7; ++zeile) {
        for (int32_t spalte = 0; spalte < 5; ++spalte) {
          if (g->Zeilen[zeile] & (0x10 >> spalte)) {
            Rechteck(x + spalte * groesse, y + zeile * groesse, x + (spalte + 1) * groesse, y + (zeile + 1) * groesse,
                     farbe);
          }
        }
      }
    }
    // Advances for unknown characters too, matching the width computed above, so the text stays
    // centred.
    x += 6 * groesse;
  }
}

// `maximum` and `zahlSchritt` must not be zero, and `schritt` must be positive or the loop does
// not end. Figures appear only on ticks, so `zahlSchritt` should be a multiple of `schritt`.
void TDemoBild::Skala(double mx, double my, double radius, int32_t maximum, int32_t schritt, int32_t zahlSchritt,
                      const std::string& beschriftung) {
  // The larger disc comes first; the face covers all but a ring three pixels wide.
  Kreis(mx, my, radius + 3, kRand);
  Kreis(mx, my, radius, kZifferblatt);
  for (int32_t v = 0; v <= maximum; v += schritt) {
    // Rundinstrument uses the same two constants, which keeps needles aligned with these ticks.
    // For 80 of 160 the angle is pi / 4 + 3 pi / 4 = pi, giving the direction (0, -1): straight
    // up, as y grows downwards.
    const double phi = kSkalaStart + kSkalaBereich * v / maximum;
    const double dx = -std::sin(phi), dy = std::cos(phi);
    const bool gross = v % zahlSchritt == 0;
    const double innen = radius - (gross ? 10 : 6);
    Linie(mx + dx * innen, my + dy * innen, mx + dx * (radius - 2), my + dy * (radius - 2), gross ? 2.0 : 1.2, kStrich);
    if (gross) {
      const double r = radius - 19;
      Text(std::to_string(v), int32_t(std::lround(mx + dx * r)), int32_t(std::lround(my + dy * r)), 1, kStrich);
    }
  }
  Text(beschriftung, int32_t(std::lround(mx)), int32_t(std::lround(my + radius * 0.55)), 1, kStrich);
}

bool TDemoBild::Speichern(const std::string& ordner, const std::string& name, bool mitAlpha) const {
  platform::gfx::Image bild;
  bild.width = Breite;
  bild.height = Hoehe;
  // The alpha byte counts only with `mitAlpha`; colours written as 0x00RRGGBB would then be fully
  // transparent.
  bild.format = mitAlpha ? platform::gfx::Format::A8R8G8B8 : platform::gfx::Format::X8R8G8B8;
  bild.levels.emplace_back(Pixel.size() * 4);
  for (size_t i = 0; i < Pixel.size(); ++i) {
    const uint32_t p = Pixel[i];
    // Stores the lowest byte first whatever the host's byte order: 0x00FF3020 becomes 20, 30, FF,
    // 00, that is blue, green, red, alpha.
    for (int k = 0; k < 4; ++k) bild.levels[0][i * 4 + size_t(k)] = uint8_t((p >> (8 * k)) & 0xFF);
  }
  const std::filesystem::path pfad = platform::resolveDataPath(name, ordner);
  VerzeichnisseAnlegen(pfad.string());
  const auto art = mitAlpha ? platform::gfx::ImageFileFormat::Png : platform::gfx::ImageFileFormat::Bmp;
  if (platform::gfx::failed(platform::gfx::saveTextureFile(pfad, art, bild))) {
    std::fprintf(stderr, "rovu_demo_gen: %s nicht geschrieben\n", pfad.c_str());
    return false;
  }
  return true;
}

const std::string& TDemoBild::Zeichenvorrat() {
  static const std::string zeichen = [] {
    // The space has no glyph but needs a cell in the clock font, so it is put first and takes cell
    // 0. The string is built once, on the first call, and the returned reference stays valid
    // afterwards.
    std::string z = " ";
    for (const TGlyphe& g : kGlyphen) z += g.Zeichen;
    return z;
  }();
  return zeichen;
}

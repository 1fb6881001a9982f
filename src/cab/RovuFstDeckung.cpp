#include "cab/RovuFstDeckung.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Device.h"

namespace gfx = platform::gfx;

namespace {

// Texels that decide a pixel: its sample point lies at `x0 + pixel *
// jePixel` texels; GL's bilinear filter mixes the texels around it, the
// nearest of which has a quarter of the weight at least. A margin takes
// the rounding of the rasteriser and of the coordinates.
void Texelbereich(double x0, double jePixel, int32_t pixel, bool naechstes, int64_t& von, int64_t& bis) {
  constexpr double kRand = 1.0 / 16;
  const double t = x0 + pixel * jePixel;
  if (naechstes) {
    von = static_cast<int64_t>(std::floor(t - kRand));
    bis = static_cast<int64_t>(std::floor(t + kRand));
  } else {
    von = static_cast<int64_t>(std::floor(t - 0.5 - kRand));
    bis = static_cast<int64_t>(std::floor(t - 0.5 + kRand)) + 1;
  }
}

// The texel a coordinate addresses, by wrapping or by clamping to the edge.
uint32_t Adresse(int64_t t, uint32_t n, bool wiederholt) {
  if (wiederholt) return static_cast<uint32_t>(((t % n) + n) % n);
  return static_cast<uint32_t>(std::clamp<int64_t>(t, 0, n - 1));
}

}  // namespace

std::array<int32_t, 4> UnbedeckterAusschnitt(const TFstDeckflaeche& f, const TFstDeckmaske& m) {
  const int32_t breite = f.Rechts - f.Links, hoehe = f.Unten - f.Oben;
  std::array<int32_t, 4> ganz{f.Links, f.Oben, f.Rechts, f.Unten};
  if (breite <= 0 || hoehe <= 0) return {0, 0, 0, 0};
  if (m.Breite == 0 || m.Hoehe == 0 || m.Deckend.size() != size_t(m.Breite) * m.Hoehe) return ganz;
  // The texel window of the whole quad, each cell addressed on the texture;
  // a summed table of the cells that are not opaque answers each pixel.
  int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0, a = 0, b = 0;
  Texelbereich(f.TexelX0, f.TexelJePixelX, 0, f.NaechstesGenuegt, x0, b);
  Texelbereich(f.TexelX0, f.TexelJePixelX, breite - 1, f.NaechstesGenuegt, a, x1);
  x0 = std::min(x0, a), x1 = std::max(x1, b);
  Texelbereich(f.TexelY0, f.TexelJePixelY, 0, f.NaechstesGenuegt, y0, b);
  Texelbereich(f.TexelY0, f.TexelJePixelY, hoehe - 1, f.NaechstesGenuegt, a, y1);
  y0 = std::min(y0, a), y1 = std::max(y1, b);
  const int64_t nx = x1 - x0 + 1, ny = y1 - y0 + 1;
  if (nx <= 0 || ny <= 0 || nx * ny > (int64_t(1) << 26)) return ganz;
  std::vector<uint32_t> summe(size_t((nx + 1) * (ny + 1)), 0);
  const auto zelle = [&](int64_t x, int64_t y) -> uint32_t& { return summe[size_t(y * (nx + 1) + x)]; };
  for (int64_t y = 0; y < ny; ++y) {
    const uint32_t ty = Adresse(y0 + y, m.Hoehe, m.WiederholtY);
    uint32_t zeile = 0;
    for (int64_t x = 0; x < nx; ++x) {
      const uint32_t tx = Adresse(x0 + x, m.Breite, m.WiederholtX);
      zeile += m.Deckend[size_t(ty) * m.Breite + tx] ? 0 : 1;
      zelle(x + 1, y + 1) = zelle(x + 1, y) + zeile;
    }
  }
  const auto offen = [&](int64_t ax, int64_t bx, int64_t ay, int64_t by) {
    ax -= x0, bx -= x0 - 1, ay -= y0, by -= y0 - 1;
    return zelle(bx, by) - zelle(ax, by) - zelle(bx, ay) + zelle(ax, ay) != 0;
  };
  std::vector<int64_t> spalteVon(static_cast<size_t>(breite)), spalteBis(static_cast<size_t>(breite));
  for (int32_t x = 0; x < breite; ++x)
    Texelbereich(f.TexelX0, f.TexelJePixelX, x, f.NaechstesGenuegt, spalteVon[size_t(x)], spalteBis[size_t(x)]);
  int32_t links = breite, rechts = -1, oben = hoehe, unten = -1;
  for (int32_t y = 0; y < hoehe; ++y) {
    int64_t ay = 0, by = 0;
    Texelbereich(f.TexelY0, f.TexelJePixelY, y, f.NaechstesGenuegt, ay, by);
    // Only the row's first and last open pixel widen the rectangle.
    int32_t erstes = -1;
    for (int32_t x = 0; x < breite; ++x) {
      if (offen(spalteVon[size_t(x)], spalteBis[size_t(x)], ay, by)) {
        erstes = x;
        break;
      }
    }
    if (erstes < 0) continue;
    int32_t letztes = erstes;
    for (int32_t x = breite - 1; x > erstes; --x) {
      if (offen(spalteVon[size_t(x)], spalteBis[size_t(x)], ay, by)) {
        letztes = x;
        break;
      }
    }
    links = std::min(links, erstes);
    rechts = std::max(rechts, letztes);
    oben = std::min(oben, y);
    unten = std::max(unten, y);
  }
  if (rechts < links) return {f.Links, f.Oben, f.Links, f.Oben};
  return {f.Links + links, f.Oben + oben, f.Links + rechts + 1, f.Oben + unten + 1};
}

namespace {

// The alpha a stage argument gives for an opaque texel, if known.
std::optional<uint32_t> ArgumentAlpha(uint32_t arg, uint32_t faktor) {
  switch (arg) {
    case gfx::TextureArg::Texture:
    case gfx::TextureArg::Diffuse:  // vertices without colour: white
    case gfx::TextureArg::Current:  // on the first stage the diffuse colour
      return 255u;
    case gfx::TextureArg::TFactor:
      return faktor >> 24;
    default:
      return std::nullopt;
  }
}

bool Vergleich(uint32_t funktion, uint32_t wert, uint32_t bezug) {
  switch (funktion) {
    case gfx::Cmp::Never:
      return false;
    case gfx::Cmp::Less:
      return wert < bezug;
    case gfx::Cmp::Equal:
      return wert == bezug;
    case gfx::Cmp::LessEqual:
      return wert <= bezug;
    case gfx::Cmp::Greater:
      return wert > bezug;
    case gfx::Cmp::NotEqual:
      return wert != bezug;
    case gfx::Cmp::GreaterEqual:
      return wert >= bezug;
    default:
      return true;
  }
}

}  // namespace

bool DecktOpakeTexel(const gfx::Device& d, bool& viertelGenuegt) {
  viertelGenuegt = false;
  using R = gfx::RenderState;
  using S = gfx::TextureStageState;
  uint32_t mischen = 1, maske = 0, test = 0, funktion = 0, bezug = 0, faktor = 0;
  d.getRenderState(R::AlphaBlendEnable, mischen);
  d.getRenderState(R::ColorWriteEnable, maske);
  d.getRenderState(R::AlphaTestEnable, test);
  d.getRenderState(R::AlphaFunc, funktion);
  d.getRenderState(R::AlphaRef, bezug);
  d.getRenderState(R::TextureFactor, faktor);
  if (mischen != 0 || (maske & 7) != 7) return false;
  uint32_t farbe1 = 0, alpha1 = 0;
  d.getTextureStageState(1, S::ColorOp, farbe1);
  d.getTextureStageState(1, S::AlphaOp, alpha1);
  if (farbe1 != gfx::TextureOp::Disable && alpha1 != gfx::TextureOp::Disable) return false;
  if (test == 0) {
    viertelGenuegt = true;
    return true;
  }
  uint32_t op = 0, arg1 = 0, arg2 = 0;
  d.getTextureStageState(0, S::AlphaOp, op);
  d.getTextureStageState(0, S::AlphaArg1, arg1);
  d.getTextureStageState(0, S::AlphaArg2, arg2);
  std::optional<uint32_t> alpha;
  if (op == gfx::TextureOp::Disable) {
    alpha = 255u;
  } else if (op == gfx::TextureOp::SelectArg1) {
    alpha = ArgumentAlpha(arg1, faktor);
  } else if (op == gfx::TextureOp::SelectArg2) {
    alpha = ArgumentAlpha(arg2, faktor);
  } else if (op == gfx::TextureOp::Modulate) {
    const auto a = ArgumentAlpha(arg1, faktor), b = ArgumentAlpha(arg2, faktor);
    // Opaque only where a product of whole values stays whole.
    if (a && b && (*a == 255 || *b == 255)) alpha = *a * *b / 255;
  }
  if (!alpha || !Vergleich(funktion, *alpha, bezug & 0xFF)) return false;
  // A quarter of a whole texel's alpha, in the test's steps, rounded down.
  const uint32_t viertel = *alpha / 4;
  viertelGenuegt = (funktion == gfx::Cmp::GreaterEqual && viertel >= (bezug & 0xFF)) ||
                   (funktion == gfx::Cmp::Greater && viertel > (bezug & 0xFF)) || funktion == gfx::Cmp::Always;
  return true;
}

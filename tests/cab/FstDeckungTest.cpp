#include "cab/RovuFstDeckung.h"

#include <gtest/gtest.h>

#include "FstGrafikTestLauf.h"

namespace {

namespace gfx = platform::gfx;

// A 16 x 16 texture, opaque but for a hole of texels x 6..9, y 5..8; drawn
// on a 64 x 64 quad at (100, 50), four pixels a texel.
TFstDeckmaske Maske(bool loch) {
  TFstDeckmaske m;
  m.Breite = m.Hoehe = 16;
  m.Deckend.assign(256, 1);
  if (loch)
    for (uint32_t y = 5; y <= 8; ++y)
      for (uint32_t x = 6; x <= 9; ++x) m.Deckend[y * 16 + x] = 0;
  return m;
}

TFstDeckflaeche Flaeche() {
  TFstDeckflaeche f;
  f.Links = 100, f.Oben = 50, f.Rechts = 164, f.Unten = 114;
  f.TexelJePixelX = f.TexelJePixelY = 0.25;
  f.TexelX0 = f.TexelY0 = 0.125;  // the first pixel's centre
  return f;
}

TEST(FstDeckung, TheSceneShowsAroundTheHoleOnlyWithTheFilterMargin) {
  // The hole's pixels are x 124..139, y 70..85; filtering and
  // rounding may take a few pixels more on each side, never the whole quad.
  const auto r = UnbedeckterAusschnitt(Flaeche(), Maske(true));
  EXPECT_LE(r[0], 124);
  EXPECT_LE(r[1], 70);
  EXPECT_GE(r[2], 140);
  EXPECT_GE(r[3], 86);
  EXPECT_GE(r[0], 124 - 12);
  EXPECT_GE(r[1], 70 - 12);
  EXPECT_LE(r[2], 140 + 12);
  EXPECT_LE(r[3], 86 + 12);
  // All opaque: nothing shows.
  const auto leer = UnbedeckterAusschnitt(Flaeche(), Maske(false));
  EXPECT_LE(leer[2], leer[0]);
  // A hole in the last texel column reaches the quad's left edge when the
  // texture wraps, not when it is clamped to its edge.
  TFstDeckmaske rand = Maske(false);
  for (uint32_t y = 0; y < 16; ++y) rand.Deckend[y * 16 + 15] = 0;
  EXPECT_EQ(UnbedeckterAusschnitt(Flaeche(), rand)[0], 100);
  rand.WiederholtX = false;
  EXPECT_GT(UnbedeckterAusschnitt(Flaeche(), rand)[0], 140);
  // Where the alpha test passes with a quarter of full alpha, the nearest
  // texel decides: the margin shrinks, the hole stays.
  TFstDeckflaeche naechstes = Flaeche();
  naechstes.NaechstesGenuegt = true;
  const auto n = UnbedeckterAusschnitt(naechstes, Maske(true));
  EXPECT_EQ(n, (std::array<int32_t, 4>{124, 70, 140, 86}));
  // A texture that cannot be read leaves the whole quad.
  EXPECT_EQ(UnbedeckterAusschnitt(Flaeche(), TFstDeckmaske{}), (std::array<int32_t, 4>{100, 50, 164, 114}));
}

// Which device states let an opaque texel replace what lies below.
TEST(FstDeckung, OnlyStatesThatReplaceThePixelCountAsCovering) {
  fsttest::TFstGrafikTestLauf lauf(16, 16);
  ASSERT_TRUE(lauf.Device);
  gfx::Device& d = *lauf.Device;
  using R = gfx::RenderState;
  using S = gfx::TextureStageState;
  const auto grund = [&] {
    d.setRenderState(R::AlphaBlendEnable, 0);
    d.setRenderState(R::ColorWriteEnable, 0xF);
    d.setRenderState(R::AlphaTestEnable, 1);
    d.setRenderState(R::AlphaFunc, gfx::Cmp::GreaterEqual);
    d.setRenderState(R::AlphaRef, 1);
    d.setRenderState(R::TextureFactor, 0xFFFFFFFFu);
    d.setTextureStageState(0, S::AlphaOp, gfx::TextureOp::Modulate);
    d.setTextureStageState(0, S::AlphaArg1, gfx::TextureArg::Texture);
    d.setTextureStageState(0, S::AlphaArg2, gfx::TextureArg::TFactor);
    d.setTextureStageState(1, S::ColorOp, gfx::TextureOp::Disable);
    d.setTextureStageState(1, S::AlphaOp, gfx::TextureOp::Disable);
  };
  struct Fall {
    const char* name;
    std::function<void()> aendern;
    bool deckt, viertel;
  };
  const Fall faelle[] = {
      {"alpha test on the texel", [] {}, true, true},
      {"blending mixes the scene in", [&] { d.setRenderState(R::AlphaBlendEnable, 1); }, false, false},
      {"a colour channel not written", [&] { d.setRenderState(R::ColorWriteEnable, 0xB); }, false, false},
      {"a translucent factor still passing the test", [&] { d.setRenderState(R::TextureFactor, 0x80FFFFFFu); }, true,
       true},
      {"a translucent factor failing the test",
       [&] {
         d.setRenderState(R::TextureFactor, 0x80FFFFFFu);
         d.setRenderState(R::AlphaRef, 200);
       },
       false, false},
      {"the test wants all 255", [&] { d.setRenderState(R::AlphaRef, 255); }, true, false},
      {"the test passes lesser alpha only", [&] { d.setRenderState(R::AlphaFunc, gfx::Cmp::Less); }, false, false},
      {"no alpha test", [&] { d.setRenderState(R::AlphaTestEnable, 0); }, true, true},
      {"a second stage acting on alpha",
       [&] {
         d.setTextureStageState(1, S::ColorOp, gfx::TextureOp::Modulate);
         d.setTextureStageState(1, S::AlphaOp, gfx::TextureOp::Modulate);
       },
       false, false},
      {"an alpha op of unknown effect",
       [&] { d.setTextureStageState(0, S::AlphaOp, gfx::TextureOp::Subtract); }, false, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    grund();
    f.aendern();
    bool viertel = false;
    EXPECT_EQ(DecktOpakeTexel(d, viertel), f.deckt);
    EXPECT_EQ(viertel, f.viertel);
  }
}

}  // namespace

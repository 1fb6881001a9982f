// The emulated fixed-function pipeline against its formulas, computed by
// hand for known inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "GfxFixture.h"

namespace gfxtest {
namespace {

// Checks the emulated pipeline end to end: each test sets device state, draws quads, reads pixels
// back and compares them with colours worked out on the CPU. The vertex structs are handed to the
// device as raw memory, so their member order must match the vertex format set before the draw and
// their size serves as the stride. Device state persists between draws within a test, so later
// parts build on earlier settings and change only what differs. The table-driven tests loop over
// named cases, and the last one resets the device before each case to keep them independent.
struct PosNormalTex2 {
  float x, y, z, nx, ny, nz, u, v, u2, v2;
};
// Ten floats without padding. The size is passed as the stride, so an extra member would shift
// every vertex after the first.
static_assert(sizeof(PosNormalTex2) == 40);

// One position, a packed 32-bit colour and two coordinate sets: 12 + 4 + 16 = 32 bytes. The second
// set lets a stage be switched between sets without changing the vertices.
struct PosDiffuseTex2 {
  float x, y, z;
  Color diffuse;
  float u, v, u2, v2;
};
static_assert(sizeof(PosDiffuseTex2) == 32);

// Has no texture coordinates, so it covers the 16-byte stride where the colour is the last member.
struct PosDiffuse {
  float x, y, z;
  Color diffuse;
};
static_assert(sizeof(PosDiffuse) == 16);

// Has no vertex colour. The expected pure texel colours therefore depend on the missing diffuse
// value counting as white.
struct PosTex {
  float x, y, z, u, v;
};
static_assert(sizeof(PosTex) == 20);

// Runs lighting, texturing and vertex fog in a single draw, so a wrong order of the stages shows
// as well as a wrong formula. Fog has to come last: it blends the colour that is already lit and
// textured.
TEST_F(GfxTest, LitFoggedTexturedQuadFollowsTheFormulas) {
  device_->setRenderState(RenderState::Lighting, 1);
  device_->setRenderState(RenderState::Ambient, argb(0, 64, 64, 64));
  device_->setRenderState(RenderState::FogEnable, 1);
  device_->setRenderState(RenderState::FogVertexMode, FogMode::Exp);
  // Render states hold 32-bit integers, so the float travels as its bit pattern. A plain
  // conversion of 0.05 to an integer would give density 0 and no fog.
  device_->setRenderState(RenderState::FogDensity, floatBits(0.05f));
  // Blue fog over a mostly red surface separates the two shares: red and green show only the
  // attenuated surface, while blue also gains the fog's part.
  device_->setRenderState(RenderState::FogColor, argb(0, 0, 0, 255));
  // The camera looks along +z; depth 10 maps to 0.1 of the depth range.
  Matrix projection;
  // Fog is expected from the view depth 10, not from the projected depth 0.1. With 0.1 the factor
  // would be exp(-0.005), about 0.995, and the fog would all but vanish.
  projection.m[2][2] = 0.01f;
  device_->setTransform(TransformType::Projection, projection);
  Material material;
  material.diffuse = {0.8f, 0.6f, 0.4f, 1.0f};
  material.ambient = {0.2f, 0.2f, 0.2f, 1.0f};
  device_->setMaterial(material);
  Light light;
  light.type = LightType::Directional;
  light.diffuse = {1, 1, 1, 1};
  light.ambient = {0.1f, 0.1f, 0.1f, 1};
  // Unit length, since 0.36 + 0.64 = 1. It points from the light into the scene, so N . L uses its
  // negation: (0, 0, -1) . (0, -0.6, -0.8) = 0.8.
  light.direction = {0.0f, 0.6f, 0.8f};
  // Uses slot 3 while slots 0 to 2 are not set here, so lights must be found by their own index
  // and not by how many are enabled.
  device_->setLight(3, light);
  device_->lightEnable(3, true);
  device_->setTexture(0, solidTexture(argb(255, 255, 128, 64)));
  device_->clear(ClearFlag::Target | ClearFlag::ZBuffer, 0xFF000000u, 1.0f, 0);

  const float z = 10;
  const PosNormalTex2 quad[4] = {{-1, -1, z, 0, 0, -1, 0, 1, 0, 0},
                                 {-1, 1, z, 0, 0, -1, 0, 0, 0, 0},
                                 {1, -1, z, 0, 0, -1, 1, 1, 0, 0},
                                 {1, 1, z, 0, 0, -1, 1, 0, 0, 0}};
  device_->setFVF(Fvf::PosNormalTex2);
  ASSERT_EQ(device_->drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(PosNormalTex2)), kOk);

  // colour = emissive + ambient * (global + light ambient) + diffuse * light * (N . L)
  const float ndotl = 0.8f, ambient = 64.0f / 255 + 0.1f;
  // The global ambient is 64 / 255 = 0.251, which with the light's 0.1 makes 0.351. Red is then
  // 0.2 * 0.351 + 0.8 * 0.8 = 0.710, green 0.550 and blue 0.390. None of them reaches 1, so
  // clamping plays no part.
  const float lit[3] = {0.2f * ambient + 0.8f * ndotl, 0.2f * ambient + 0.6f * ndotl, 0.2f * ambient + 0.4f * ndotl};
  const float tex[3] = {1.0f, 128.0f / 255, 64.0f / 255};
  // The share of the surface colour that survives the fog: exp(-0.5) is about 0.607, leaving 0.393
  // for the fog colour.
  const float f = std::exp(-0.05f * z);
  const float fog[3] = {0, 0, 1};
  float expected[3];
  for (int i = 0; i < 3; ++i) expected[i] = f * lit[i] * tex[i] + (1 - f) * fog[i];
  // Works out at roughly 110, 43 and 115. The tolerance of 3 absorbs the rounding that adds up
  // over lighting, texturing and fog.
  EXPECT_RGB_NEAR(pixel(16, 16), to8(expected[0]), to8(expected[1]), to8(expected[2]), 3);
}

TEST_F(GfxTest, LightingOffUsesVertexColourAndMaterialSources) {
  device_->clear(ClearFlag::Target, 0xFF000000u, 1.0f, 0);
  drawFullQuad(argb(255, 12, 34, 56));
  EXPECT_RGB_NEAR(pixel(5, 5), 12, 34, 56, 1);
  // Lit without lights: emissive plus ambient only; the vertex colour feeds the diffuse part.
  device_->setRenderState(RenderState::Lighting, 1);
  // Full global ambient makes the ambient term equal to the material's ambient, so the expected
  // bytes follow straight from the material: 0.25 gives 64 and 0.5 gives 128.
  device_->setRenderState(RenderState::Ambient, argb(0, 255, 255, 255));
  Material m;
  m.ambient = {0.25f, 0.5f, 0.0f, 1.0f};
  m.emissive = {0.0f, 0.0f, 0.5f, 0.0f};
  device_->setMaterial(m);
  // White vertices make a mixed-up colour source visible. If the ambient term came from the vertex
  // instead of the material, red would be 255 rather than 64.
  drawFullQuad(argb(255, 255, 255, 255));
  EXPECT_RGB_NEAR(pixel(5, 5), 64, 128, 128, 2);
}

// One texture-stage operation on a 2x2 texture and a known diffuse colour.
struct StageCase {
  const char* name;
  uint32_t op, arg1, arg2;
  // Evaluates one channel with inputs scaled to 0..1. The three alphas are passed for every
  // channel because the blend operations weight colour by alpha. A plain function pointer is
  // enough, as the lambdas in the table capture nothing.
  float (*expect)(float tex, float diffuse, float factor, float texAlpha, float diffuseAlpha, float factorAlpha);
};

TEST_F(GfxTest, EachTextureStageOperation) {
  // The three alphas differ so that the blend operations can be told apart. For red, 200 over 40
  // gives about 120 with the texture alpha, 80 with the factor alpha and 160 with the diffuse
  // alpha.
  const Color texColor = argb(128, 200, 100, 50), diffuse = argb(192, 40, 80, 160), factor = argb(64, 255, 0, 128);
  const float ta = 128 / 255.0f, da = 192 / 255.0f, fa = 64 / 255.0f;
  // In stage 0 CURRENT is still the diffuse colour, which is why BLENDCURRENTALPHA takes the
  // diffuse alpha and SELECTARG1 CURRENT expects the diffuse value. ADD leaves the range in alpha,
  // 128 + 192 = 320, and so also exercises saturation at 255.
  const StageCase cases[] = {
      {"SELECTARG1", TextureOp::SelectArg1, TextureArg::Texture, TextureArg::Diffuse,
       [](float t, float, float, float, float, float) { return t; }},
      {"SELECTARG2", TextureOp::SelectArg2, TextureArg::Texture, TextureArg::Diffuse,
       [](float, float d, float, float, float, float) { return d; }},
      {"MODULATE", TextureOp::Modulate, TextureArg::Texture, TextureArg::Diffuse,
       [](float t, float d, float, float, float, float) { return t * d; }},
      {"MODULATE2X", TextureOp::Modulate2X, TextureArg::Texture, TextureArg::Diffuse,
       [](float t, float d, float, float, float, float) { return 2 * t * d; }},
      {"ADD", TextureOp::Add, TextureArg::Texture, TextureArg::Diffuse,
       [](float t, float d, float, float, float, float) { return t + d; }},
      {"ADDSMOOTH", TextureOp::AddSmooth, TextureArg::Texture, TextureArg::Diffuse,
       [](float t, float d, float, float, float, float) { return t + d - t * d; }},
      {"BLENDTEXTUREALPHA", TextureOp::BlendTextureAlpha, TextureArg::Texture, TextureArg::Diffuse,
       [](float t, float d, float, float a, float, float) { return t * a + d * (1 - a); }},
      {"BLENDFACTORALPHA", TextureOp::BlendFactorAlpha, TextureArg::Texture, TextureArg::Diffuse,
       [](float t, float d, float, float, float, float a) { return t * a + d * (1 - a); }},
      {"BLENDCURRENTALPHA", TextureOp::BlendCurrentAlpha, TextureArg::Texture, TextureArg::Diffuse,
       [](float t, float d, float, float, float a, float) { return t * a + d * (1 - a); }},
      {"MODULATE TFACTOR", TextureOp::Modulate, TextureArg::Texture, TextureArg::TFactor,
       [](float t, float, float f, float, float, float) { return t * f; }},
      {"SELECTARG1 CURRENT", TextureOp::SelectArg1, TextureArg::Current, TextureArg::Texture,
       [](float, float d, float, float, float, float) { return d; }},
  };
  device_->setTexture(0, solidTexture(texColor));
  device_->setRenderState(RenderState::TextureFactor, factor);
  const Rgba t = rgba(texColor), d = rgba(diffuse), f = rgba(factor);
  for (const StageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Colour and alpha are set to the same operation and arguments, so one formula predicts all
    // four channels. All six states are written in each round because the previous case's values
    // would otherwise remain.
    device_->setTextureStageState(0, TextureStageState::ColorOp, c.op);
    device_->setTextureStageState(0, TextureStageState::ColorArg1, c.arg1);
    device_->setTextureStageState(0, TextureStageState::ColorArg2, c.arg2);
    device_->setTextureStageState(0, TextureStageState::AlphaOp, c.op);
    device_->setTextureStageState(0, TextureStageState::AlphaArg1, c.arg1);
    device_->setTextureStageState(0, TextureStageState::AlphaArg2, c.arg2);
    device_->clear(ClearFlag::Target, 0, 1.0f, 0);
    drawFullQuad(diffuse);
    const Color got = pixel(10, 10);
    // Takes the channel's bytes, scales them to 0..1, applies the case's formula and converts back
    // to a byte. The alphas stay the same for all channels.
    auto channel = [&](int tc, int dc, int fc) {
      const auto anteil = [](int x) { return static_cast<float>(x) / 255.0f; };
      return to8(c.expect(anteil(tc), anteil(dc), anteil(fc), ta, da, fa));
    };
    EXPECT_RGB_NEAR(got, channel(t.r, d.r, f.r), channel(t.g, d.g, f.g), channel(t.b, d.b, f.b), 2);
    // For alpha, the operands themselves are the alpha values, so BLENDTEXTUREALPHA becomes ta *
    // ta + da * (1 - ta).
    EXPECT_NEAR(rgba(got).a, channel(t.a, d.a, f.a), 2) << "alpha";
  }
}

TEST_F(GfxTest, DisabledStageEndsTheCascadeAndTempCarriesAcrossStages) {
  const Color texColor = argb(255, 200, 100, 50), diffuse = argb(255, 128, 64, 255);
  device_->setTexture(0, solidTexture(texColor));
  // Stage 0 puts the texture into TEMP; stage 1 takes the diffuse colour;
  // stage 2 multiplies CURRENT with TEMP.
  device_->setTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
  device_->setTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
  // With the result sent to TEMP, CURRENT keeps its starting value, the diffuse colour. The last
  // check of this test depends on that.
  device_->setTextureStageState(0, TextureStageState::ResultArg, TextureArg::Temp);
  device_->setTextureStageState(1, TextureStageState::ColorOp, TextureOp::SelectArg1);
  device_->setTextureStageState(1, TextureStageState::ColorArg1, TextureArg::Diffuse);
  device_->setTextureStageState(1, TextureStageState::AlphaOp, TextureOp::SelectArg1);
  device_->setTextureStageState(1, TextureStageState::AlphaArg1, TextureArg::Diffuse);
  device_->setTextureStageState(2, TextureStageState::ColorOp, TextureOp::Modulate);
  device_->setTextureStageState(2, TextureStageState::ColorArg1, TextureArg::Current);
  device_->setTextureStageState(2, TextureStageState::ColorArg2, TextureArg::Temp);
  device_->clear(ClearFlag::Target, 0, 1.0f, 0);
  drawFullQuad(diffuse);
  // Both factors are bytes, so the product is divided by 255 * 255 = 65025 to get back to 0..1.
  // Red is 200 * 128 / 65025 = 0.394, about 100.
  EXPECT_RGB_NEAR(pixel(4, 4), to8(200 * 128 / 65025.0f), to8(100 * 64 / 65025.0f), to8(50 * 255 / 65025.0f), 2);

  // Stage 1 disabled: stage 2 no longer runs, and TEMP never reaches CURRENT.
  device_->setTextureStageState(1, TextureStageState::ColorOp, TextureOp::Disable);
  drawFullQuad(diffuse);
  EXPECT_RGB_NEAR(pixel(4, 4), 128, 64, 255, 1);
}

TEST_F(GfxTest, AlphaBlendingOverBackgroundAndAlphaTestCutOff) {
  device_->setTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
  device_->setTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Diffuse);
  device_->setTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Diffuse);
  device_->setRenderState(RenderState::AlphaBlendEnable, 1);
  device_->setRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
  device_->setRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
  device_->clear(ClearFlag::Target, argb(255, 0, 0, 255), 1.0f, 0);
  drawFullQuad(argb(128, 255, 0, 0));
  const float a = 128 / 255.0f;
  // Source alpha 128 / 255 is 0.502, so the red quad contributes about 128 and the blue background
  // keeps about 127.
  EXPECT_RGB_NEAR(pixel(7, 7), to8(a), 0, to8(1 - a), 1);

  device_->setRenderState(RenderState::AlphaTestEnable, 1);
  device_->setRenderState(RenderState::AlphaFunc, Cmp::GreaterEqual);
  struct Case {
    uint32_t ref;
    bool drawn;
  };
  // The quad's alpha is 128, so the references lie just below, at and just above it. The equal
  // case is what separates GreaterEqual from Greater.
  for (const Case c : {Case{127, true}, Case{128, true}, Case{129, false}}) {
    device_->setRenderState(RenderState::AlphaRef, c.ref);
    device_->clear(ClearFlag::Target, argb(255, 0, 0, 255), 1.0f, 0);
    drawFullQuad(argb(128, 255, 0, 0));
    // Any change from the background counts as drawn, since blending still applies and the exact
    // colour was checked before.
    EXPECT_EQ(pixel(7, 7) != argb(255, 0, 0, 255), c.drawn) << "reference " << c.ref;
  }

  // Other factors: ONE/ONE adds, SRCCOLOR/ZERO squares.
  device_->setRenderState(RenderState::AlphaTestEnable, 0);
  // The alpha test had to be switched off first: its reference is still 129 and would reject these
  // quads, whose alpha is 128.
  device_->setRenderState(RenderState::SrcBlend, Blend::One);
  device_->setRenderState(RenderState::DestBlend, Blend::One);
  device_->clear(ClearFlag::Target, argb(255, 0, 100, 0), 1.0f, 0);
  drawFullQuad(argb(128, 50, 100, 0));
  EXPECT_RGB_NEAR(pixel(7, 7), 50, 200, 0, 1);
  device_->setRenderState(RenderState::SrcBlend, Blend::SrcColor);
  device_->setRenderState(RenderState::DestBlend, Blend::Zero);
  // No clear is needed because the Zero factor drops the old pixel. The earlier draw left green at
  // 200, so the expected 0 proves that it was dropped. Red squares to 128 * 128 / 255, about 64.
  drawFullQuad(argb(128, 128, 0, 255));
  EXPECT_RGB_NEAR(pixel(7, 7), 64, 0, 255, 1);
}

TEST_F(GfxTest, SamplerAddressingAndFilters) {
  // A 2x2 texture: left column red, right column green.
  std::shared_ptr<Texture> t;
  ASSERT_EQ(device_->createTexture(2, 2, 1, 0, Format::A8R8G8B8, Pool::Managed, t), kOk);
  LockedRect locked;
  ASSERT_EQ(t->lockRect(0, locked), kOk);
  for (int y = 0; y < 2; ++y) {
    // Rows are stepped by the pitch in bytes, which may exceed the 8 bytes of two texels, so the
    // cast to Color comes after the offset.
    auto* row = reinterpret_cast<Color*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
    row[0] = argb(255, 255, 0, 0);
    row[1] = argb(255, 0, 255, 0);
  }
  t->unlockRect(0);
  device_->setTexture(0, t);
  device_->setTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
  // u runs 0..2 across the screen: wrap repeats the texture, clamp holds the
  // edge, border shows the border colour.
  auto drawWide = [&] {
    const PosDiffuseTex quad[4] = {{-1, -1, 0.5f, 0xFFFFFFFFu, 0, 1},
                                   {-1, 1, 0.5f, 0xFFFFFFFFu, 0, 0},
                                   {1, -1, 0.5f, 0xFFFFFFFFu, 2, 1},
                                   {1, 1, 0.5f, 0xFFFFFFFFu, 2, 0}};
    device_->setFVF(Fvf::PosDiffuseTex1);
    device_->drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(PosDiffuseTex));
    return readBack();
  };
  std::vector<Color> p = drawWide();
  EXPECT_EQ(p[16 * kSize + 2], argb(255, 255, 0, 0));
  // Pixel 18 of 32 has u of about 1.1. Wrapped, that is about 0.1 and lands in the red column;
  // clamped, it stays at the right edge and gives green.
  EXPECT_EQ(p[16 * kSize + 18], argb(255, 255, 0, 0)) << "wrap";
  device_->setSamplerState(0, SamplerState::AddressU, TextureAddress::Clamp);
  p = drawWide();
  EXPECT_EQ(p[16 * kSize + 18], argb(255, 0, 255, 0)) << "clamp";
  device_->setSamplerState(0, SamplerState::AddressU, TextureAddress::Border);
  device_->setSamplerState(0, SamplerState::BorderColor, argb(255, 0, 0, 255));
  p = drawWide();
  // Pixel 24 has u of about 1.5, well outside the texture, so only the border colour can appear.
  EXPECT_EQ(p[16 * kSize + 24], argb(255, 0, 0, 255)) << "border";
  // Linear filtering mixes the two columns in the middle of the texture.
  device_->setSamplerState(0, SamplerState::AddressU, TextureAddress::Clamp);
  device_->setSamplerState(0, SamplerState::MagFilter, TextureFilter::Linear);
  device_->setSamplerState(0, SamplerState::MinFilter, TextureFilter::Linear);
  p = drawWide();
  // Pixel 8 has u of about 0.5, halfway between the texel centres at 0.25 and 0.75. Point sampling
  // would leave one of the two channels at 0; the loose bound of 40 leaves room for differences in
  // filter precision.
  const Rgba mid = rgba(p[16 * kSize + 8]);
  EXPECT_GT(mid.r, 40);
  EXPECT_GT(mid.g, 40);
}

// What reaches the screen under one state or vertex layout: a few pixels
// that tell the intended picture from the likely wrong ones.
struct Probe {
  uint32_t x, y;
  Color expected;
};
// The draw callback sets its own state, texture and vertex format. Clearing and reading back are
// left to the loop that runs the cases.
struct PictureCase {
  const char* name;
  std::function<void()> draw;
  std::vector<Probe> probes;
};

TEST_F(GfxTest, TexCoordIndexFillModeMipLevelAndVertexLayoutsShapeThePicture) {
  const Color red = argb(255, 255, 0, 0), green = argb(255, 0, 255, 0), blue = argb(255, 0, 0, 255),
              white = 0xFFFFFFFFu, black = 0xFF000000u;
  // 2x2: left column red, right column green.
  std::shared_ptr<Texture> halves;
  ASSERT_EQ(device_->createTexture(2, 2, 1, 0, Format::A8R8G8B8, Pool::Managed, halves), kOk);
  // 16x16 with its whole chain, each level in its own colour.
  const Color levelColors[5] = {red, green, blue, argb(255, 255, 255, 0), argb(255, 255, 0, 255)};
  std::shared_ptr<Texture> mips;
  // A level count of 0 asks for the full chain, 16, 8, 4, 2 and 1 texels wide, hence the five
  // levels and five colours.
  ASSERT_EQ(device_->createTexture(16, 16, 0, 0, Format::A8R8G8B8, Pool::Managed, mips), kOk);
  ASSERT_EQ(mips->levelCount(), 5u);
  // Writes one level, with the colour chosen by column. The size comes from the level's
  // description because it halves from level to level. A failed ASSERT leaves only this lambda,
  // not the test.
  auto fill = [](Texture& t, uint32_t level, const std::function<Color(uint32_t x)>& color) {
    SurfaceDesc desc;
    ASSERT_EQ(t.levelDesc(level, desc), kOk);
    LockedRect locked;
    ASSERT_EQ(t.lockRect(level, locked), kOk);
    for (uint32_t y = 0; y < desc.height; ++y) {
      auto* row = reinterpret_cast<Color*>(static_cast<uint8_t*>(locked.bits) + y * uint32_t(locked.pitch));
      for (uint32_t x = 0; x < desc.width; ++x) row[x] = color(x);
    }
    ASSERT_EQ(t.unlockRect(level), kOk);
  };
  fill(*halves, 0, [&](uint32_t x) { return x == 0 ? red : green; });
  for (uint32_t level = 0; level < 5; ++level) fill(*mips, level, [&](uint32_t) { return levelColors[level]; });

  // Set 0 samples the left column, set 1 the right one.
  auto twoSets = [&](uint32_t index) {
    // The index is captured by value because the returned closure runs after twoSets has returned.
    // The reference captures are to locals of the test, which outlive the case table.
    return [&, index] {
      // All corners carry the same coordinates, so the whole screen samples one texel centre, u =
      // 0.25 or 0.75, and the probed colour directly names the set in use.
      const PosDiffuseTex2 quad[4] = {{-1, -1, 0.5f, white, 0.25f, 0.5f, 0.75f, 0.5f},
                                      {-1, 1, 0.5f, white, 0.25f, 0.5f, 0.75f, 0.5f},
                                      {1, -1, 0.5f, white, 0.25f, 0.5f, 0.75f, 0.5f},
                                      {1, 1, 0.5f, white, 0.25f, 0.5f, 0.75f, 0.5f}};
      device_->setTexture(0, halves);
      device_->setTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
      device_->setTextureStageState(0, TextureStageState::TexCoordIndex, index);
      device_->setFVF(Fvf::Xyz | Fvf::Diffuse | Fvf::tex(2));
      EXPECT_EQ(device_->drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof quad[0]), kOk);
    };
  };
  // Pixels 8..23 square, corners on pixel centres, drawn as a fan of two
  // triangles whose shared edge runs from (8, 8) to (23, 23).
  auto square = [&](uint32_t fillMode) {
    return [&, fillMode] {
      // Positions are already in pixels with a reciprocal w of 1, so no transform applies. No
      // colour or texture is supplied, and the white expected by the probes is the default
      // diffuse.
      const RhwVertex quad[4] = {{8, 8, 0, 1, 0, 0}, {23, 8, 0, 1, 0, 0}, {23, 23, 0, 1, 0, 0}, {8, 23, 0, 1, 0, 0}};
      device_->setRenderState(RenderState::FillMode, fillMode);
      device_->setFVF(Fvf::RhwTex1);
      EXPECT_EQ(device_->drawPrimitiveUP(PrimitiveType::TriangleFan, 2, quad, sizeof quad[0]), kOk);
    };
  };
  // The 16-texel texture repeated `repeats` times over the 32 pixels.
  auto mipped = [&](uint32_t mipFilter, float repeats) {
    // Eight repeats squeeze 8 * 16 = 128 texels into 32 pixels, 4 per pixel, and log2(4) = 2
    // selects level 2. One repeat gives half a texel per pixel, a level of -1, which is held at 0.
    return [&, mipFilter, repeats] {
      const float r = repeats;
      const PosDiffuseTex quad[4] = {{-1, -1, 0.5f, white, 0, r},
                                     {-1, 1, 0.5f, white, 0, 0},
                                     {1, -1, 0.5f, white, r, r},
                                     {1, 1, 0.5f, white, r, 0}};
      device_->setTexture(0, mips);
      device_->setSamplerState(0, SamplerState::MipFilter, mipFilter);
      device_->setFVF(Fvf::PosDiffuseTex1);
      EXPECT_EQ(device_->drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof quad[0]), kOk);
    };
  };

  // For the square, (19, 12) and (12, 19) lie inside one triangle each and (16, 16) lies on their
  // shared edge. Solid fill needs all three white, wireframe only the edge. The linear mip case
  // expects pure blue because its level is exactly 2, with nothing mixed in from a neighbour.
  const PictureCase cases[] = {
      {"texture coordinates from set 0", twoSets(0), {{4, 16, red}, {28, 16, red}}},
      {"texture coordinates from set 1", twoSets(1), {{4, 16, green}, {28, 16, green}}},
      {"solid fill",
       square(Fill::Solid),
       {{16, 16, white}, {19, 12, white}, {12, 19, white}, {24, 16, black}, {16, 4, black}}},
      {"wireframe fill",
       square(Fill::Wireframe),
       {{16, 8, white}, {8, 16, white}, {16, 16, white}, {19, 12, black}, {12, 19, black}, {24, 16, black}}},
      {"point fill", square(Fill::Point), {{8, 8, white}, {23, 23, white}, {16, 8, black}, {19, 12, black}}},
      {"no mip filter: level 0 though shrunk", mipped(TextureFilter::None, 8), {{5, 5, red}, {26, 20, red}}},
      {"point mip filter: shrunk 4x picks level 2", mipped(TextureFilter::Point, 8), {{5, 5, blue}, {26, 20, blue}}},
      {"linear mip filter: shrunk 4x stays on level 2", mipped(TextureFilter::Linear, 8), {{5, 5, blue}}},
      {"point mip filter: enlarged stays on level 0", mipped(TextureFilter::Point, 1), {{5, 5, red}, {26, 20, red}}},
      {"position and diffuse, 16 bytes",
       [&] {
         const Color c = argb(255, 12, 34, 56);
         const PosDiffuse quad[4] = {{-1, -1, 0.5f, c}, {-1, 1, 0.5f, c}, {1, -1, 0.5f, c}, {1, 1, 0.5f, c}};
         device_->setFVF(Fvf::PosDiffuse);
         EXPECT_EQ(device_->drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof quad[0]), kOk);
       },
       {{4, 4, argb(255, 12, 34, 56)}, {28, 28, argb(255, 12, 34, 56)}}},
      {"position and texture, 20 bytes",
       [&] {
         const PosTex quad[4] = {{-1, -1, 0.5f, 0, 1}, {-1, 1, 0.5f, 0, 0}, {1, -1, 0.5f, 1, 1}, {1, 1, 0.5f, 1, 0}};
         device_->setTexture(0, halves);
         device_->setFVF(Fvf::PosTex1);
         EXPECT_EQ(device_->drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof quad[0]), kOk);
       },
       {{4, 16, red}, {28, 16, green}}},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the fill mode, sampler states and bound texture of the previous case. The square cases
    // need this, as they bind no texture and expect plain white. The textures are in the managed
    // pool, so they stay usable after the reset.
    ASSERT_EQ(device_->reset(device_->presentParameters()), kOk);
    // Set again after each reset, which restores the defaults. Culling could drop quads by their
    // winding, and lighting would darken vertices that have no normals.
    device_->setRenderState(RenderState::CullMode, Cull::None);
    device_->setRenderState(RenderState::Lighting, 0);
    device_->setRenderState(RenderState::ZEnable, 0);
    device_->clear(ClearFlag::Target, black, 1.0f, 0);
    c.draw();
    const std::vector<Color> p = readBack();
    for (const Probe& probe : c.probes)
      EXPECT_EQ(p[probe.y * kSize + probe.x], probe.expected) << "at " << probe.x << "," << probe.y;
  }
}

}  // namespace
}  // namespace gfxtest

// The emulated fixed-function pipeline against its formulas, computed by
// hand for known inputs.
#include <gtest/gtest.h>

#include <cmath>

#include "GfxFixture.h"

namespace gfxtest {
namespace {

struct PosNormalTex2 {
  float x, y, z, nx, ny, nz, u, v, u2, v2;
};
static_assert(sizeof(PosNormalTex2) == 40);

TEST_F(GfxTest, LitFoggedTexturedQuadFollowsTheFormulas) {
  device_->setRenderState(RenderState::Lighting, 1);
  device_->setRenderState(RenderState::Ambient, argb(0, 64, 64, 64));
  device_->setRenderState(RenderState::FogEnable, 1);
  device_->setRenderState(RenderState::FogVertexMode, FogMode::Exp);
  device_->setRenderState(RenderState::FogDensity, floatBits(0.05f));
  device_->setRenderState(RenderState::FogColor, argb(0, 0, 0, 255));
  // The camera looks along +z; depth 10 maps to 0.1 of the depth range.
  Matrix projection;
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
  light.direction = {0.0f, 0.6f, 0.8f};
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
  const float lit[3] = {0.2f * ambient + 0.8f * ndotl, 0.2f * ambient + 0.6f * ndotl, 0.2f * ambient + 0.4f * ndotl};
  const float tex[3] = {1.0f, 128.0f / 255, 64.0f / 255};
  const float f = std::exp(-0.05f * z);
  const float fog[3] = {0, 0, 1};
  float expected[3];
  for (int i = 0; i < 3; ++i) expected[i] = f * lit[i] * tex[i] + (1 - f) * fog[i];
  EXPECT_RGB_NEAR(pixel(16, 16), to8(expected[0]), to8(expected[1]), to8(expected[2]), 3);
}

TEST_F(GfxTest, LightingOffUsesVertexColourAndMaterialSources) {
  device_->clear(ClearFlag::Target, 0xFF000000u, 1.0f, 0);
  drawFullQuad(argb(255, 12, 34, 56));
  EXPECT_RGB_NEAR(pixel(5, 5), 12, 34, 56, 1);
  // Lit without lights: emissive plus ambient only; the vertex colour feeds the diffuse part.
  device_->setRenderState(RenderState::Lighting, 1);
  device_->setRenderState(RenderState::Ambient, argb(0, 255, 255, 255));
  Material m;
  m.ambient = {0.25f, 0.5f, 0.0f, 1.0f};
  m.emissive = {0.0f, 0.0f, 0.5f, 0.0f};
  device_->setMaterial(m);
  drawFullQuad(argb(255, 255, 255, 255));
  EXPECT_RGB_NEAR(pixel(5, 5), 64, 128, 128, 2);
}

// One texture-stage operation on a 2x2 texture and a known diffuse colour.
struct StageCase {
  const char* name;
  uint32_t op, arg1, arg2;
  float (*expect)(float tex, float diffuse, float factor, float texAlpha, float diffuseAlpha, float factorAlpha);
};

TEST_F(GfxTest, EachTextureStageOperation) {
  const Color texColor = argb(128, 200, 100, 50), diffuse = argb(192, 40, 80, 160), factor = argb(64, 255, 0, 128);
  const float ta = 128 / 255.0f, da = 192 / 255.0f, fa = 64 / 255.0f;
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
    device_->setTextureStageState(0, TextureStageState::ColorOp, c.op);
    device_->setTextureStageState(0, TextureStageState::ColorArg1, c.arg1);
    device_->setTextureStageState(0, TextureStageState::ColorArg2, c.arg2);
    device_->setTextureStageState(0, TextureStageState::AlphaOp, c.op);
    device_->setTextureStageState(0, TextureStageState::AlphaArg1, c.arg1);
    device_->setTextureStageState(0, TextureStageState::AlphaArg2, c.arg2);
    device_->clear(ClearFlag::Target, 0, 1.0f, 0);
    drawFullQuad(diffuse);
    const Color got = pixel(10, 10);
    auto channel = [&](int tc, int dc, int fc) {
      return to8(c.expect(tc / 255.0f, dc / 255.0f, fc / 255.0f, ta, da, fa));
    };
    EXPECT_RGB_NEAR(got, channel(t.r, d.r, f.r), channel(t.g, d.g, f.g), channel(t.b, d.b, f.b), 2);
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
  EXPECT_RGB_NEAR(pixel(7, 7), to8(a), 0, to8(1 - a), 1);

  device_->setRenderState(RenderState::AlphaTestEnable, 1);
  device_->setRenderState(RenderState::AlphaFunc, Cmp::GreaterEqual);
  struct Case {
    uint32_t ref;
    bool drawn;
  };
  for (const Case c : {Case{127, true}, Case{128, true}, Case{129, false}}) {
    device_->setRenderState(RenderState::AlphaRef, c.ref);
    device_->clear(ClearFlag::Target, argb(255, 0, 0, 255), 1.0f, 0);
    drawFullQuad(argb(128, 255, 0, 0));
    EXPECT_EQ(pixel(7, 7) != argb(255, 0, 0, 255), c.drawn) << "reference " << c.ref;
  }

  // Other factors: ONE/ONE adds, SRCCOLOR/ZERO squares.
  device_->setRenderState(RenderState::AlphaTestEnable, 0);
  device_->setRenderState(RenderState::SrcBlend, Blend::One);
  device_->setRenderState(RenderState::DestBlend, Blend::One);
  device_->clear(ClearFlag::Target, argb(255, 0, 100, 0), 1.0f, 0);
  drawFullQuad(argb(128, 50, 100, 0));
  EXPECT_RGB_NEAR(pixel(7, 7), 50, 200, 0, 1);
  device_->setRenderState(RenderState::SrcBlend, Blend::SrcColor);
  device_->setRenderState(RenderState::DestBlend, Blend::Zero);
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
  EXPECT_EQ(p[16 * kSize + 18], argb(255, 255, 0, 0)) << "wrap";
  device_->setSamplerState(0, SamplerState::AddressU, TextureAddress::Clamp);
  p = drawWide();
  EXPECT_EQ(p[16 * kSize + 18], argb(255, 0, 255, 0)) << "clamp";
  device_->setSamplerState(0, SamplerState::AddressU, TextureAddress::Border);
  device_->setSamplerState(0, SamplerState::BorderColor, argb(255, 0, 0, 255));
  p = drawWide();
  EXPECT_EQ(p[16 * kSize + 24], argb(255, 0, 0, 255)) << "border";
  // Linear filtering mixes the two columns in the middle of the texture.
  device_->setSamplerState(0, SamplerState::AddressU, TextureAddress::Clamp);
  device_->setSamplerState(0, SamplerState::MagFilter, TextureFilter::Linear);
  device_->setSamplerState(0, SamplerState::MinFilter, TextureFilter::Linear);
  p = drawWide();
  const Rgba mid = rgba(p[16 * kSize + 8]);
  EXPECT_GT(mid.r, 40);
  EXPECT_GT(mid.g, 40);
}

}  // namespace
}  // namespace gfxtest

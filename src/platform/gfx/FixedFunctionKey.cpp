/*
 * Condenses the device state, the vertex layout and the set of bound textures into the key that
 * selects a generated shader. Fields that cannot matter are left at the zero the key's constructor
 * wrote, and odd values are folded together, so states that draw alike tend to share one program.
 * Equality and hash both work on the raw bytes, which makes that zeroing essential.
 */
#include "platform/gfx/FixedFunctionKey.h"

#include "platform/gfx/DeviceState.h"

namespace platform::gfx {

// Mixes in one byte at a time by xor and multiply, so the order of bytes counts. It covers the
// same bytes as operator==, hence equal keys have equal hashes.
size_t FixedFunctionKeyHash::operator()(const FixedFunctionKey& key) const {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&key);
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < sizeof(key); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return static_cast<size_t>(h);
}

namespace {
uint32_t rsFixedFunctionKey(const DeviceState& s, RenderState r) { return s.renderStates[static_cast<uint32_t>(r)]; }
uint32_t ts(const DeviceState& s, uint32_t stage, TextureStageState t) {
  return s.stages[stage][static_cast<uint32_t>(t)];
}
// Keeps the source selector (0x0F), Complement (0x10) and AlphaReplicate (0x20); higher bits would
// only split equal keys.
uint8_t arg(uint32_t v) { return static_cast<uint8_t>(v & 0x3F); }
}  // namespace

FixedFunctionKey makeFixedFunctionKey(const DeviceState& s, const VertexLayout& layout, uint32_t textured,
                                      const uint8_t* enabledLightTypes, uint32_t enabledLightCount) {
  FixedFunctionKey k;
  k.pretransformed = layout.pretransformed;
  k.hasNormal = layout.normal >= 0;
  k.hasDiffuse = layout.diffuse >= 0;
  k.hasSpecular = layout.specular >= 0;
  k.texSets = static_cast<uint8_t>(layout.texSets);
  for (uint32_t i = 0; i < layout.texSets; ++i) k.texComponents[i] = layout.texComponents[i];
  // Pretransformed vertices are never lit, whatever the Lighting state says.
  k.lighting = !layout.pretransformed && rsFixedFunctionKey(s, RenderState::Lighting) != 0;
  k.specularEnable = rsFixedFunctionKey(s, RenderState::SpecularEnable) != 0;
  if (k.lighting) {
    // lightTypes has eight entries, as do the shader's light arrays; lights beyond those are
    // ignored.
    k.lightCount = static_cast<uint8_t>(enabledLightCount > 8 ? 8 : enabledLightCount);
    for (uint32_t i = 0; i < k.lightCount; ++i) k.lightTypes[i] = enabledLightTypes[i];
    k.localViewer = rsFixedFunctionKey(s, RenderState::LocalViewer) != 0;
    k.normalizeNormals = rsFixedFunctionKey(s, RenderState::NormalizeNormals) != 0;
    k.colorVertex = rsFixedFunctionKey(s, RenderState::ColorVertex) != 0;
    k.diffuseSource = static_cast<uint8_t>(rsFixedFunctionKey(s, RenderState::DiffuseMaterialSource) & 3);
    k.specularSource = static_cast<uint8_t>(rsFixedFunctionKey(s, RenderState::SpecularMaterialSource) & 3);
    k.ambientSource = static_cast<uint8_t>(rsFixedFunctionKey(s, RenderState::AmbientMaterialSource) & 3);
    k.emissiveSource = static_cast<uint8_t>(rsFixedFunctionKey(s, RenderState::EmissiveMaterialSource) & 3);
  }
  if (rsFixedFunctionKey(s, RenderState::FogEnable)) {
    const uint32_t table = rsFixedFunctionKey(s, RenderState::FogTableMode), vertex = rsFixedFunctionKey(s, RenderState::FogVertexMode);
    // Table fog wins over vertex fog when both are set. Pretransformed vertices have no eye-space
    // depth, so they can only take fog from the specular alpha; without a specular colour the key
    // keeps FogSource::None although fog is enabled.
    if (table >= FogMode::Exp && table <= FogMode::Linear && !layout.pretransformed) {
      k.fog = FogSource::Table;
      k.fogMode = static_cast<uint8_t>(table);
    } else if (vertex >= FogMode::Exp && vertex <= FogMode::Linear && !layout.pretransformed) {
      k.fog = FogSource::Vertex;
      k.fogMode = static_cast<uint8_t>(vertex);
    } else if (layout.specular >= 0) {
      k.fog = FogSource::SpecularAlpha;
    }
  }
  k.flat = rsFixedFunctionKey(s, RenderState::ShadeMode) == Shade::Flat;
  k.alphaFunc = rsFixedFunctionKey(s, RenderState::AlphaTestEnable) ? static_cast<uint8_t>(rsFixedFunctionKey(s, RenderState::AlphaFunc) & 0xF)
                                                     : static_cast<uint8_t>(Cmp::Always);
  // A stored 0, or 9 to 15 after masking, counts as Always, so the shader gets no alpha test.
  if (k.alphaFunc < Cmp::Never || k.alphaFunc > Cmp::Always) k.alphaFunc = Cmp::Always;
  for (uint32_t i = 0; i < kMaxTextureStages; ++i) {
    const uint32_t colorOp = ts(s, i, TextureStageState::ColorOp);
    // The first stage that is off ends the chain, even if later ones are set: Modulate in stage 0
    // and Disable in stage 1 give a stageCount of 1.
    if (colorOp == TextureOp::Disable || colorOp == 0 || colorOp > TextureOp::Lerp) break;
    StageKey& st = k.stages[i];
    st.colorOp = static_cast<uint8_t>(colorOp);
    st.colorArg0 = arg(ts(s, i, TextureStageState::ColorArg0));
    st.colorArg1 = arg(ts(s, i, TextureStageState::ColorArg1));
    st.colorArg2 = arg(ts(s, i, TextureStageState::ColorArg2));
    const uint32_t alphaOp = ts(s, i, TextureStageState::AlphaOp);
    // Unknown alpha operations become Disable, which passes the previous alpha through.
    st.alphaOp = static_cast<uint8_t>(alphaOp > TextureOp::Lerp ? TextureOp::Disable : alphaOp);
    st.alphaArg0 = arg(ts(s, i, TextureStageState::AlphaArg0));
    st.alphaArg1 = arg(ts(s, i, TextureStageState::AlphaArg1));
    st.alphaArg2 = arg(ts(s, i, TextureStageState::AlphaArg2));
    st.resultTemp = (ts(s, i, TextureStageState::ResultArg) & TextureArg::SelectMask) == TextureArg::Temp;
    // Only the low 16 bits are the set number. With one set in the layout, index 0 is kept and
    // index 1 becomes 0xFF, for which the shader samples at the origin.
    const uint32_t set = ts(s, i, TextureStageState::TexCoordIndex) & 0xFFFF;
    st.texSet = set < layout.texSets ? static_cast<uint8_t>(set) : 0xFF;
    st.textured = (textured >> i) & 1;
    k.stageCount = static_cast<uint8_t>(i + 1);
  }
  return k;
}

}  // namespace platform::gfx

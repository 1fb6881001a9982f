/*
 * Gives DeviceState its starting values and sorts render states by what a change to them affects.
 * The Device runs setDefaults() when it is made and after each successful reset, once the back
 * buffer size is known. When a render state gets a new value, the Device notes the bit from
 * renderStateDirtyBits(). Render states are stored as uint32_t, so float ones go in through
 * floatBits(), and bitsFloat() turns them back.
 */
#include "platform/gfx/DeviceState.h"

#include <cstring>

#include "platform/gfx/Backend.h"

namespace platform::gfx {

// The group follows from how the shader or GL uses the state: AlphaFunc is part of the shader key,
// while AlphaRef is only a number handed to the shader. A state in the wrong group would mark the
// wrong thing as changed.
uint32_t renderStateDirtyBits(RenderState state) {
  switch (state) {
    // What the fixed-function key is made of.
    case RenderState::Lighting:
    case RenderState::SpecularEnable:
    case RenderState::LocalViewer:
    case RenderState::NormalizeNormals:
    case RenderState::ColorVertex:
    case RenderState::DiffuseMaterialSource:
    case RenderState::SpecularMaterialSource:
    case RenderState::AmbientMaterialSource:
    case RenderState::EmissiveMaterialSource:
    case RenderState::FogEnable:
    case RenderState::FogTableMode:
    case RenderState::FogVertexMode:
    case RenderState::ShadeMode:
    case RenderState::AlphaTestEnable:
    case RenderState::AlphaFunc:
      return Dirty::ShaderStates;
    // Uniforms of the shader.
    case RenderState::TextureFactor:
    case RenderState::FogColor:
    case RenderState::Ambient:
    case RenderState::FogStart:
    case RenderState::FogEnd:
    case RenderState::FogDensity:
    case RenderState::AlphaRef:
    case RenderState::DepthBias:
      return Dirty::StateValues;
    // GL's own state.
    case RenderState::ZEnable:
    case RenderState::ZFunc:
    case RenderState::ZWriteEnable:
    case RenderState::AlphaBlendEnable:
    case RenderState::SrcBlend:
    case RenderState::DestBlend:
    case RenderState::BlendOp:
    case RenderState::SeparateAlphaBlendEnable:
    case RenderState::SrcBlendAlpha:
    case RenderState::DestBlendAlpha:
    case RenderState::BlendOpAlpha:
    case RenderState::BlendFactor:
    case RenderState::CullMode:
    case RenderState::FillMode:
    case RenderState::ColorWriteEnable:
    case RenderState::SlopeScaleDepthBias:
    case RenderState::PointSize:
    case RenderState::ScissorTestEnable:
      return Dirty::RasterStates;
    // States in no group, such as LastPixel and Clipping, end here, as does a new one until it is
    // listed. Unknown values must get an answer too, since setRenderState() calls this for them as
    // well.
    default:
      return Dirty::RenderStates;
  }
}

// Keeps the bit pattern: 1.0f becomes 0x3F800000, where a plain conversion would store 1. Copying
// the bytes avoids the undefined behaviour of reading a float through a uint32_t pointer.
uint32_t floatBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return bits;
}

float bitsFloat(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

// The assignment drops textures, buffers and lights of the old state. States not named below keep
// what a fresh DeviceState holds.
void DeviceState::setDefaults(const PresentParameters& params, uint32_t width, uint32_t height) {
  *this = DeviceState{};
  // Writes straight to the slot and not through the device's store(), so no dirty bits are noted
  // here.
  auto rs = [this](RenderState s, uint32_t v) { renderStates[static_cast<uint32_t>(s)] = v; };
  rs(RenderState::ZEnable, params.enableAutoDepthStencil ? 1 : 0);
  rs(RenderState::FillMode, Fill::Solid);
  rs(RenderState::ShadeMode, Shade::Gouraud);
  rs(RenderState::ZWriteEnable, 1);
  rs(RenderState::LastPixel, 1);
  rs(RenderState::SrcBlend, Blend::One);
  rs(RenderState::DestBlend, Blend::Zero);
  rs(RenderState::CullMode, Cull::CounterClockwise);
  rs(RenderState::ZFunc, Cmp::LessEqual);
  rs(RenderState::AlphaFunc, Cmp::Always);
  rs(RenderState::FogEnd, floatBits(1.0f));
  rs(RenderState::FogDensity, floatBits(1.0f));
  rs(RenderState::TextureFactor, 0xFFFFFFFFu);
  rs(RenderState::Clipping, 1);
  rs(RenderState::Lighting, 1);
  rs(RenderState::ColorVertex, 1);
  rs(RenderState::LocalViewer, 1);
  rs(RenderState::DiffuseMaterialSource, MaterialSource::Color1);
  rs(RenderState::SpecularMaterialSource, MaterialSource::Color2);
  rs(RenderState::PointSize, floatBits(1.0f));
  rs(RenderState::ColorWriteEnable, 0xF);
  rs(RenderState::BlendOp, BlendOperation::Add);
  rs(RenderState::BlendFactor, 0xFFFFFFFFu);
  rs(RenderState::SrcBlendAlpha, Blend::One);
  rs(RenderState::DestBlendAlpha, Blend::Zero);
  rs(RenderState::BlendOpAlpha, BlendOperation::Add);
  for (uint32_t i = 0; i < kMaxTextureStages; ++i) {
    uint32_t* st = stages[i];
    // Only stage 0 starts switched on: its colour is texture times current colour, its alpha the
    // texture's alone.
    st[uint32_t(TextureStageState::ColorOp)] = i == 0 ? TextureOp::Modulate : TextureOp::Disable;
    st[uint32_t(TextureStageState::ColorArg1)] = TextureArg::Texture;
    st[uint32_t(TextureStageState::ColorArg2)] = TextureArg::Current;
    st[uint32_t(TextureStageState::AlphaOp)] = i == 0 ? TextureOp::SelectArg1 : TextureOp::Disable;
    st[uint32_t(TextureStageState::AlphaArg1)] = TextureArg::Texture;
    st[uint32_t(TextureStageState::AlphaArg2)] = TextureArg::Current;
    // Each stage starts with the coordinate set of its own number, so stage 2 uses set 2.
    st[uint32_t(TextureStageState::TexCoordIndex)] = i;
    st[uint32_t(TextureStageState::ColorArg0)] = TextureArg::Current;
    st[uint32_t(TextureStageState::AlphaArg0)] = TextureArg::Current;
    st[uint32_t(TextureStageState::ResultArg)] = TextureArg::Current;
    uint32_t* sm = samplers[i];
    sm[uint32_t(SamplerState::AddressU)] = TextureAddress::Wrap;
    sm[uint32_t(SamplerState::AddressV)] = TextureAddress::Wrap;
    sm[uint32_t(SamplerState::AddressW)] = TextureAddress::Wrap;
    sm[uint32_t(SamplerState::MagFilter)] = TextureFilter::Point;
    sm[uint32_t(SamplerState::MinFilter)] = TextureFilter::Point;
    sm[uint32_t(SamplerState::MipFilter)] = TextureFilter::None;
    sm[uint32_t(SamplerState::MaxAnisotropy)] = 1;
  }
  // For a back buffer of 1280 by 720 both cover 0, 0 to 1280, 720, and the viewport's depth range
  // is 0 to 1.
  viewport = Viewport{0, 0, width, height, 0.0f, 1.0f};
  scissor = Rect{0, 0, int32_t(width), int32_t(height)};
}

}  // namespace platform::gfx

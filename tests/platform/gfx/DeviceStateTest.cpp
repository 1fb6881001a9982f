// A render state the device treats as raster state or uniform value must not
// decide the shader: a change of it picks no new program.
#include <gtest/gtest.h>

#include "platform/gfx/Backend.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/FixedFunctionKey.h"
#include "platform/gfx/VertexFormat.h"

namespace {

using namespace platform::gfx;

TEST(DeviceState, OnlyShaderStatesChangeTheFixedFunctionKey) {
  DeviceState base;
  base.setDefaults(PresentParameters{}, 32, 32);
  // Lighting, fog and the alpha test on, so the key reads every state it can.
  base.renderStates[uint32_t(RenderState::Lighting)] = 1;
  base.renderStates[uint32_t(RenderState::FogEnable)] = 1;
  base.renderStates[uint32_t(RenderState::AlphaTestEnable)] = 1;
  base.stages[0][uint32_t(TextureStageState::ColorOp)] = TextureOp::Modulate;
  VertexLayout layout;
  ASSERT_TRUE(decodeVertexFormat(Fvf::Xyz | Fvf::Normal | Fvf::Diffuse | Fvf::Specular | Fvf::tex(1), layout));
  const uint8_t lights[1] = {uint8_t(LightType::Point)};
  const FixedFunctionKey key = makeFixedFunctionKey(base, layout, 1, lights, 1);
  for (uint32_t s = 0; s < kRenderStateCount; ++s) {
    const uint32_t bits = renderStateDirtyBits(RenderState(s));
    if (bits & Dirty::ShaderStates) continue;
    for (uint32_t value : {0u, 1u, 2u, 3u, 4u, 8u, 0x3F800000u, 0xFFFFFFFFu}) {
      DeviceState changed = base;
      changed.renderStates[s] = value;
      EXPECT_TRUE(makeFixedFunctionKey(changed, layout, 1, lights, 1) == key) << "state " << s << " value " << value;
    }
  }
}

}  // namespace

#pragma once
// Everything a device draws with: the settable state of the fixed-function
// pipeline and the bound sources. State blocks hold one too.
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/gfx/Device.h"

namespace platform::gfx {

struct LightSlot {
  Light light;
  bool enabled = false;
};

struct DeviceState {
  uint32_t renderStates[kRenderStateCount] = {};
  uint32_t stages[kMaxTextureStages][kTextureStageStateCount] = {};
  uint32_t samplers[kMaxTextureStages][kSamplerStateCount] = {};
  std::shared_ptr<Texture> textures[kMaxTextureStages];
  Matrix world, view, projection;
  Material material;
  std::map<uint32_t, LightSlot> lights;
  Viewport viewport;
  Rect scissor;
  uint32_t fvf = 0;
  std::shared_ptr<VertexBuffer> stream;
  uint32_t streamOffset = 0;
  uint32_t streamStride = 0;
  std::shared_ptr<IndexBuffer> indices;
  uint32_t dirty = ~0u;  // Dirty:: bits, cleared by the backend as it applies them

  // Default states of a fresh or reset device with the given back buffer.
  void setDefaults(const PresentParameters& params, uint32_t width, uint32_t height);
};

}  // namespace platform::gfx

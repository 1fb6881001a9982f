#pragma once
// A recorded set of device states: apply sets them on the device again,
// capture takes the device's current values of the same states. Release is
// dropping the block. A block belongs to its device and must not outlive it.
#include <bitset>
#include <memory>
#include <set>

#include "platform/gfx/Device.h"

namespace platform::gfx {

class StateBlock {
 public:
  explicit StateBlock(Device& device);
  ~StateBlock();

  Result apply();
  Result capture();

  // Recording (used by the device while a block is being recorded).
  DeviceState& values() { return *values_; }
  void markRenderState(uint32_t s) { renderStates_.set(s); }
  void markStageState(uint32_t stage, uint32_t s) { stageStates_[stage].set(s); }
  void markSamplerState(uint32_t sampler, uint32_t s) { samplerStates_[sampler].set(s); }
  void markTexture(uint32_t stage) { textures_.set(stage); }
  void markTransform(TransformType t);
  void markLight(uint32_t index) { lights_.insert(index); }
  void markLightEnable(uint32_t index) { lightEnables_.insert(index); }
  void markMaterial() { material_ = true; }
  void markViewport() { viewport_ = true; }
  void markFvf() { fvf_ = true; }
  void markStream() { stream_ = true; }
  void markIndices() { indices_ = true; }

  // Marks the states a block of this type covers.
  void markType(StateBlockType type);

 private:
  Device& device_;
  std::unique_ptr<DeviceState> values_;
  std::bitset<kRenderStateCount> renderStates_;
  std::bitset<kTextureStageStateCount> stageStates_[kMaxTextureStages];
  std::bitset<kSamplerStateCount> samplerStates_[kMaxTextureStages];
  std::bitset<kMaxTextureStages> textures_;
  bool world_ = false, view_ = false, projection_ = false;
  std::set<uint32_t> lights_, lightEnables_;
  bool material_ = false, viewport_ = false, fvf_ = false, stream_ = false, indices_ = false;
};

}  // namespace platform::gfx

/*
 * Saves a chosen part of a device's state and puts it back later. Marks say which states belong to
 * the block, and a separate DeviceState holds their values. markType or the single mark methods
 * set the marks, capture copies each marked state from the device into the values, and apply sends
 * each marked value back through the device's setters. Marking stores no value, so a capture, or a
 * write through values(), has to come between marking and apply.
 */
#include "platform/gfx/StateBlock.h"

#include <initializer_list>

#include "platform/gfx/DeviceState.h"

namespace platform::gfx {

StateBlock::StateBlock(Device& device) : device_(device), values_(std::make_unique<DeviceState>()) {}

// Defined here, where DeviceState.h is included, because unique_ptr needs the complete type to
// delete it.
StateBlock::~StateBlock() = default;

void StateBlock::markTransform(TransformType t) {
  if (t == TransformType::World) world_ = true;
  if (t == TransformType::View) view_ = true;
  if (t == TransformType::Projection) projection_ = true;
}

// Only adds marks and clears none, so marks set earlier stay. A type that is neither All nor
// PixelState is handled as VertexState.
void StateBlock::markType(StateBlockType type) {
  // Which render states count as pixel and which as vertex states.
  static constexpr std::initializer_list<RenderState> kVertexStates = {
      RenderState::ShadeMode, RenderState::CullMode, RenderState::FogEnable, RenderState::SpecularEnable,
      RenderState::FogColor, RenderState::FogTableMode, RenderState::FogStart, RenderState::FogEnd,
      RenderState::FogDensity, RenderState::RangeFogEnable, RenderState::Clipping, RenderState::Lighting,
      RenderState::Ambient, RenderState::FogVertexMode, RenderState::ColorVertex, RenderState::LocalViewer,
      RenderState::NormalizeNormals, RenderState::DiffuseMaterialSource, RenderState::SpecularMaterialSource,
      RenderState::AmbientMaterialSource, RenderState::EmissiveMaterialSource, RenderState::PointSize};
  std::bitset<kRenderStateCount> vertex;
  for (RenderState s : kVertexStates) vertex.set(static_cast<uint32_t>(s));
  const bool pixel = type == StateBlockType::All || type == StateBlockType::PixelState;
  const bool vert = type == StateBlockType::All || type == StateBlockType::VertexState;
  if (type == StateBlockType::All) {
    renderStates_.set();
  } else if (pixel) {
    // Every state number outside the list counts as pixel state, so the two kinds split the render
    // states with no overlap and no gap. A state added to the enum falls on the pixel side until
    // it is listed above.
    renderStates_ |= ~vertex;
  } else {
    renderStates_ |= vertex;
  }
  for (uint32_t i = 0; i < kMaxTextureStages; ++i) {
    if (pixel) {
      stageStates_[i].set();
      samplerStates_[i].set();
    } else {
      // A vertex block takes just these two states of each stage and no sampler states; the pixel
      // branch marks the whole stage.
      stageStates_[i].set(static_cast<uint32_t>(TextureStageState::TexCoordIndex));
      stageStates_[i].set(static_cast<uint32_t>(TextureStageState::TextureTransformFlags));
    }
  }
  if (vert) {
    // Takes the lights the device knows at this moment. A light first set after this call is not
    // part of the block, and a later capture does not add it.
    for (const auto& [index, slot] : device_.state().lights) {
      lights_.insert(index);
      lightEnables_.insert(index);
    }
    fvf_ = true;
  }
  if (type == StateBlockType::All) {
    // Textures, transforms, material, viewport, stream and indices belong to neither smaller type,
    // so a pixel or vertex block leaves them alone on apply.
    textures_.set();
    world_ = view_ = projection_ = true;
    material_ = viewport_ = stream_ = indices_ = true;
  }
}

Result StateBlock::capture() {
  const DeviceState& now = device_.state();
  DeviceState& v = *values_;
  for (uint32_t s = 0; s < kRenderStateCount; ++s)
    if (renderStates_[s]) v.renderStates[s] = now.renderStates[s];
  for (uint32_t i = 0; i < kMaxTextureStages; ++i) {
    for (uint32_t s = 0; s < kTextureStageStateCount; ++s)
      if (stageStates_[i][s]) v.stages[i][s] = now.stages[i][s];
    for (uint32_t s = 0; s < kSamplerStateCount; ++s)
      if (samplerStates_[i][s]) v.samplers[i][s] = now.samplers[i][s];
    if (textures_[i]) v.textures[i] = now.textures[i];
  }
  if (world_) v.world = now.world;
  if (view_) v.view = now.view;
  if (projection_) v.projection = now.projection;
  for (uint32_t index : lights_) {
    auto it = now.lights.find(index);
    // The operator[] creates the entry if needed, so after a capture the at() calls in apply find
    // every marked index. A light the device does not know is stored as a default Light and, in
    // the next loop, as disabled.
    v.lights[index].light = it != now.lights.end() ? it->second.light : Light{};
  }
  for (uint32_t index : lightEnables_) {
    auto it = now.lights.find(index);
    v.lights[index].enabled = it != now.lights.end() && it->second.enabled;
  }
  if (material_) v.material = now.material;
  if (viewport_) v.viewport = now.viewport;
  if (fvf_) v.fvf = now.fvf;
  if (stream_) {
    v.stream = now.stream;
    v.streamOffset = now.streamOffset;
    v.streamStride = now.streamStride;
  }
  if (indices_) v.indices = now.indices;
  return kOk;
}

Result StateBlock::apply() {
  const DeviceState& v = *values_;
  for (uint32_t s = 0; s < kRenderStateCount; ++s)
    if (renderStates_[s]) device_.setRenderState(static_cast<RenderState>(s), v.renderStates[s]);
  for (uint32_t i = 0; i < kMaxTextureStages; ++i) {
    for (uint32_t s = 0; s < kTextureStageStateCount; ++s)
      if (stageStates_[i][s]) device_.setTextureStageState(i, static_cast<TextureStageState>(s), v.stages[i][s]);
    for (uint32_t s = 0; s < kSamplerStateCount; ++s)
      if (samplerStates_[i][s]) device_.setSamplerState(i, static_cast<SamplerState>(s), v.samplers[i][s]);
    if (textures_[i]) device_.setTexture(i, v.textures[i]);
  }
  if (world_) device_.setTransform(TransformType::World, v.world);
  if (view_) device_.setTransform(TransformType::View, v.view);
  if (projection_) device_.setTransform(TransformType::Projection, v.projection);
  // Light values and enable flags are marked separately, so a block may restore one without the
  // other. at() throws if a marked index has no stored entry.
  for (uint32_t index : lights_) device_.setLight(index, v.lights.at(index).light);
  for (uint32_t index : lightEnables_) device_.lightEnable(index, v.lights.at(index).enabled);
  if (material_) device_.setMaterial(v.material);
  if (viewport_) device_.setViewport(v.viewport);
  if (fvf_) device_.setFVF(v.fvf);
  if (stream_) device_.setStreamSource(0, v.stream, v.streamOffset, v.streamStride);
  if (indices_) device_.setIndices(v.indices);
  return kOk;
}

}  // namespace platform::gfx

/*
 * Checks calls, keeps the pipeline state and hands clears, draws and presents to a Backend.
 * Setters write through target(), which is the device's own DeviceState or, between
 * beginStateBlock() and endStateBlock(), the values of the block being recorded; getters and draws
 * read the device's own state. Changes are noted as dirty bits, which reach the backend inside the
 * state passed to clear and draw. The public draw calls fill a DrawSource and meet in draw(). Once
 * lost_ is set, valid clears and draws succeed without reaching the backend until reset() clears
 * the flag.
 */
#include "platform/gfx/Device.h"

#include "platform/Diagnostics.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/StateBlock.h"
#include "platform/gfx/VertexFormat.h"

namespace platform::gfx {

// The body has to use backend_, because the parameter is empty after the move. The backend is
// asked for the back buffer size since the default viewport and scissor rectangle cover all of it.
Device::Device(std::unique_ptr<Backend> backend, const PresentParameters& params)
    : state_(std::make_unique<DeviceState>()), backend_(std::move(backend)), params_(params) {
  uint32_t w = 0, h = 0;
  backend_->backBufferSize(params, w, h);
  state_->setDefaults(params, w, h);
}

// Defined here, where Backend, DeviceState and StateBlock are complete types: the header only
// declares them, and the unique_ptr members need the full types to delete.
Device::~Device() = default;

const Caps& Device::caps() const { return backend_->caps(); }
const PresentParameters& Device::presentParameters() const { return params_; }
const DeviceState& Device::state() const { return *state_; }
// Beginning or ending a block changes the answer, so the reference must not be kept beyond one
// call.
DeviceState& Device::target() { return recording_ ? recording_->values() : *state_; }

Result Device::testCooperativeLevel() const { return lost_ ? kDeviceNotReset : kOk; }

void Device::simulateLoss() { lost_ = true; }

// Refused while a block is recorded. The parameters and the state are replaced only after the
// backend has succeeded, so a failed reset keeps the old ones and leaves the device lost, ready
// for another try.
Result Device::reset(const PresentParameters& params) {
  if (recording_) return kInvalidCall;
  const Result r = backend_->reset(params);
  if (failed(r)) {
    lost_ = true;
    return r;
  }
  params_ = params;
  uint32_t w = 0, h = 0;
  backend_->backBufferSize(params, w, h);
  // Bound textures, stream and indices are dropped here, so the caller has to set them again.
  // checkedFvf_ can stay, as the stride it stands for depends on the format alone.
  state_->setDefaults(params, w, h);
  lost_ = false;
  inScene_ = false;
  return kOk;
}

Result Device::beginScene() {
  if (inScene_) return kInvalidCall;
  // A lost device still opens the scene, so a frame loop with its matching endScene() runs on and
  // learns of the loss from present().
  if (lost_) {
    inScene_ = true;
    return kOk;
  }
  const Result r = backend_->beginScene();
  if (r == kDeviceLost) {
    // The surface's context is gone: nothing may reach GL until a reset, so
    // the clears and draws that follow are skipped like on any lost device.
    lost_ = true;
    return r;
  }
  inScene_ = succeeded(r);
  return r;
}

// Only the flag changes; the backend is not told. This works on a lost device too, so a scene can
// be closed after a loss in the middle of it.
Result Device::endScene() {
  if (!inScene_) return kInvalidCall;
  inScene_ = false;
  return kOk;
}

Result Device::present() {
  if (lost_) return kDeviceLost;
  const Result r = backend_->present();
  if (r == kDeviceLost) lost_ = true;
  return r;
}

Result Device::clear(uint32_t flags, Color color, float z, uint32_t stencil, const Rect* rects, uint32_t rectCount) {
  // Null `rects` are fine with a count of 0. The arguments are checked before lost_, so a wrong
  // call fails the same way on a lost device.
  if ((rectCount != 0 && !rects) || (flags & (ClearFlag::Target | ClearFlag::ZBuffer | ClearFlag::Stencil)) == 0)
    return kInvalidCall;
  if (lost_) return kOk;
  return backend_->clear(*state_, flags, color, z, stencil, rects, rectCount);
}

Result Device::setViewport(const Viewport& viewport) {
  if (viewport.width == 0 || viewport.height == 0) return kInvalidCall;
  target().viewport = viewport;
  if (recording_) {
    recording_->markViewport();
  } else {
    // Only the device's own state needs the dirty bit; a recorded block gets a mark instead, which
    // says that the value was set in it.
    state_->dirty |= Dirty::Viewport;
  }
  return kOk;
}

Result Device::getViewport(Viewport& viewport) const {
  viewport = state_->viewport;
  return kOk;
}

Result Device::setScissorRect(const Rect& rect) {
  // An empty rectangle passes, such as left 10 and right 10; only swapped edges, such as left 10
  // and right 9, are refused.
  if (rect.right < rect.left || rect.bottom < rect.top) return kInvalidCall;
  DeviceState& t = target();
  t.scissor = rect;
  // The scissor rectangle has no bit of its own and shares the one that renderStateDirtyBits()
  // gives for ScissorTestEnable.
  if (!recording_) state_->dirty |= Dirty::RasterStates;
  return kOk;
}

Result Device::getScissorRect(Rect& rect) const {
  rect = state_->scissor;
  return kOk;
}

Result Device::createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                             Pool pool, std::shared_ptr<Texture>& out) {
  // Checked here because Texture::create is not given the caps. A size equal to the limit passes.
  // `out` is emptied so that the caller does not go on with an older texture.
  if (width > caps().maxTextureWidth || height > caps().maxTextureHeight) {
    out.reset();
    return kInvalidCall;
  }
  return Texture::create(width, height, levels, usage, format, pool, out);
}

Result Device::createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                  std::shared_ptr<VertexBuffer>& out) {
  return VertexBuffer::create(length, usage, fvf, pool, out);
}

Result Device::createIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                 std::shared_ptr<IndexBuffer>& out) {
  return IndexBuffer::create(length, usage, format, pool, out);
}

namespace {

// The slot of a state in a state set, or null for a state the device does not have.
uint32_t* renderSlot(DeviceState& s, RenderState state) {
  const auto i = static_cast<uint32_t>(state);
  return i < kRenderStateCount ? &s.renderStates[i] : nullptr;
}
// Both indices are tested before the array is touched, so stage 8 or an unknown state gives null,
// which store() and loadDevice() turn into kInvalidCall.
uint32_t* stageSlot(DeviceState& s, uint32_t stage, TextureStageState state) {
  const auto i = static_cast<uint32_t>(state);
  return stage < kMaxTextureStages && i < kTextureStageStateCount ? &s.stages[stage][i] : nullptr;
}
uint32_t* samplerSlot(DeviceState& s, uint32_t sampler, SamplerState state) {
  const auto i = static_cast<uint32_t>(state);
  return sampler < kMaxTextureStages && i < kSamplerStateCount ? &s.samplers[sampler][i] : nullptr;
}

// Stores a value, noting a change for the backend (the note is ignored in a recorded block).
Result store(DeviceState& target, uint32_t* slot, uint32_t value, uint32_t dirtyBit) {
  if (!slot) return kInvalidCall;
  // Writing the value already held notes no change.
  if (*slot != value) target.dirty |= dirtyBit;
  *slot = value;
  return kOk;
}

Result loadDevice(const uint32_t* slot, uint32_t& value) {
  if (!slot) return kInvalidCall;
  value = *slot;
  return kOk;
}

}  // namespace

Result Device::setRenderState(RenderState state, uint32_t value) {
  const Result r = store(target(), renderSlot(target(), state), value, renderStateDirtyBits(state));
  // Marked even when the value stayed the same, since the block holds a state because it was set,
  // not because it differs. A refused call leaves no mark, so the index is in range here.
  if (recording_ && succeeded(r)) recording_->markRenderState(static_cast<uint32_t>(state));
  return r;
}

Result Device::getRenderState(RenderState state, uint32_t& value) const {
  // state_ is a unique_ptr, so this const method still gets a non-const DeviceState from it and
  // can share renderSlot() with the setter.
  return loadDevice(renderSlot(*state_, state), value);
}

Result Device::setTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) {
  const Result r = store(target(), stageSlot(target(), stage, state), value, Dirty::StageStates);
  if (recording_ && succeeded(r)) recording_->markStageState(stage, static_cast<uint32_t>(state));
  return r;
}

Result Device::getTextureStageState(uint32_t stage, TextureStageState state, uint32_t& value) const {
  return loadDevice(stageSlot(*state_, stage, state), value);
}

Result Device::setSamplerState(uint32_t sampler, SamplerState state, uint32_t value) {
  const Result r = store(target(), samplerSlot(target(), sampler, state), value, Dirty::Samplers);
  if (recording_ && succeeded(r)) recording_->markSamplerState(sampler, static_cast<uint32_t>(state));
  return r;
}

Result Device::getSamplerState(uint32_t sampler, SamplerState state, uint32_t& value) const {
  return loadDevice(samplerSlot(*state_, sampler, state), value);
}

Result Device::setTexture(uint32_t stage, std::shared_ptr<Texture> texture) {
  if (stage >= kMaxTextureStages) return kInvalidCall;
  DeviceState& t = target();
  if (recording_) {
    recording_->markTexture(stage);
  } else {
    // Set without a comparison, so setting the same texture again also counts as a change.
    t.dirty |= Dirty::Textures;
  }
  t.textures[stage] = std::move(texture);
  return kOk;
}

Result Device::getTexture(uint32_t stage, std::shared_ptr<Texture>& texture) const {
  if (stage >= kMaxTextureStages) return kInvalidCall;
  texture = state_->textures[stage];
  return kOk;
}

namespace {
Matrix* transformSlot(DeviceState& s, TransformType type) {
  switch (type) {
    case TransformType::World:
      return &s.world;
    case TransformType::View:
      return &s.view;
    case TransformType::Projection:
      return &s.projection;
    default:
      return nullptr;
  }
}
}  // namespace

Result Device::setTransform(TransformType type, const Matrix& matrix) {
  Matrix* slot = transformSlot(target(), type);
  if (!slot) return kInvalidCall;
  *slot = matrix;
  if (recording_) {
    recording_->markTransform(type);
  } else {
    // World has its own bit, while view and projection share one, so a new world matrix does not
    // mark the other two as changed.
    state_->dirty |= type == TransformType::World ? Dirty::World : Dirty::ViewProjection;
  }
  return kOk;
}

Result Device::getTransform(TransformType type, Matrix& matrix) const {
  const Matrix* slot = transformSlot(*state_, type);
  if (!slot) return kInvalidCall;
  matrix = *slot;
  return kOk;
}

Result Device::setLight(uint32_t index, const Light& light) {
  if (light.type != LightType::Directional && light.type != LightType::Point && light.type != LightType::Spot)
    return kInvalidCall;
  // A new index gets its entry here. Only the light part is replaced, so a light that is on stays
  // on with its new values.
  target().lights[index].light = light;
  if (recording_) {
    recording_->markLight(index);
  } else {
    state_->dirty |= Dirty::Lights;
  }
  return kOk;
}

Result Device::getLight(uint32_t index, Light& light) const {
  // Uses find and not the index operator, so that asking for an unknown light does not add it.
  auto it = state_->lights.find(index);
  if (it == state_->lights.end()) return kInvalidCall;
  light = it->second.light;
  return kOk;
}

// Switching off adds an entry too: after lightEnable(3, false) outside a recording, getLight(3)
// succeeds.
Result Device::lightEnable(uint32_t index, bool enable) {
  // Enabling a light that was never set gives it the default light.
  target().lights[index].enabled = enable;
  if (recording_) {
    recording_->markLightEnable(index);
  } else {
    state_->dirty |= Dirty::Lights;
  }
  return kOk;
}

Result Device::getLightEnable(uint32_t index, bool& enable) const {
  auto it = state_->lights.find(index);
  if (it == state_->lights.end()) return kInvalidCall;
  enable = it->second.enabled;
  return kOk;
}

Result Device::setMaterial(const Material& material) {
  target().material = material;
  if (recording_) {
    recording_->markMaterial();
  } else {
    state_->dirty |= Dirty::Material;
  }
  return kOk;
}

Result Device::getMaterial(Material& material) const {
  material = state_->material;
  return kOk;
}

Result Device::setFVF(uint32_t fvf) {
  // No dirty bit is noted: draw() sees a new format by comparing it with checkedFvf_. An
  // unsupported format is accepted here and refused when drawing.
  target().fvf = fvf;
  if (recording_) recording_->markFvf();
  return kOk;
}

Result Device::getFVF(uint32_t& fvf) const {
  fvf = state_->fvf;
  return kOk;
}

Result Device::setStreamSource(uint32_t stream, const std::shared_ptr<VertexBuffer>& buffer, uint32_t offset,
                               uint32_t stride) {
  // Stream 0 is the only one. Offset and stride are not checked here, because whether they fit
  // depends on the vertices a draw asks for.
  if (stream != 0) return kInvalidCall;
  DeviceState& t = target();
  // Taken by reference and kept only when it changes: no count traffic per draw.
  if (t.stream != buffer) t.stream = buffer;
  t.streamOffset = offset;
  t.streamStride = stride;
  if (recording_) recording_->markStream();
  return kOk;
}

Result Device::setIndices(const std::shared_ptr<IndexBuffer>& indices) {
  DeviceState& t = target();
  if (t.indices != indices) t.indices = indices;
  if (recording_) recording_->markIndices();
  return kOk;
}

namespace {
// Vertices or indices a call of that many primitives reads; 0 when invalid.
uint32_t elementCount(PrimitiveType type, uint32_t primitives) {
  // Without this test a strip of 0 primitives would count 2 vertices and be drawn. For 4
  // primitives the results are 8 for a line list, 5 for a line strip, 12 for a triangle list and 6
  // for a triangle strip or fan.
  if (primitives == 0) return 0;
  switch (type) {
    case PrimitiveType::PointList:
      return primitives;
    case PrimitiveType::LineList:
      return primitives * 2;
    case PrimitiveType::LineStrip:
      return primitives + 1;
    case PrimitiveType::TriangleList:
      return primitives * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan:
      return primitives + 2;
  }
  return 0;
}
}  // namespace

Result Device::draw(PrimitiveType type, uint32_t primitiveCount, const DrawSource& source) {
  if (primitiveCount > caps().maxPrimitiveCount) return kInvalidCall;
  DrawSource s = source;
  s.elementCount = elementCount(type, primitiveCount);
  if (s.elementCount == 0) return kInvalidCall;
  // The stride of the last good format is kept, so draws that share a format decode it once. A bad
  // format is not kept, so each draw that gets this far with it reports and fails again.
  if (state_->fvf != checkedFvf_) {
    VertexLayout layout;
    if (!decodeVertexFormat(state_->fvf, layout)) {
      report(Severity::Error, "gfx.Device.draw", "unsupported vertex format " + std::to_string(state_->fvf));
      return kInvalidCall;
    }
    checkedFvf_ = state_->fvf;
    checkedStride_ = layout.stride;
  }
  // A larger stride only leaves unused bytes between vertices. With a smaller one the last vertex
  // would reach past the range the callers have checked.
  if (s.stride < checkedStride_) return kInvalidCall;
  if (lost_) return kOk;
  return backend_->draw(*state_, type, s);
}

Result Device::drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
  const VertexBuffer* vb = state_->stream.get();
  if (!vb) return kInvalidCall;
  DrawSource s;
  s.vertexBuffer = vb;
  s.stride = state_->streamStride;
  s.vertexOffset = state_->streamOffset;
  s.baseVertex = static_cast<int32_t>(startVertex);
  s.vertexCount = elementCount(type, primitiveCount);
  // Summed in 64 bits, since 0x10000000 vertices of 16 bytes would wrap to 0 in 32. With offset 0,
  // start vertex 4, two listed triangles and stride 20, (4 + 6) * 20 = 200 bytes are needed, so a
  // buffer of 200 passes and one of 199 does not.
  if (s.stride == 0 ||
      uint64_t(s.vertexOffset) + (uint64_t(startVertex) + s.vertexCount) * s.stride > vb->length())
    return kInvalidCall;
  return draw(type, primitiveCount, s);
}

Result Device::drawIndexedPrimitive(PrimitiveType type, int32_t baseVertexIndex, uint32_t minIndex,
                                    uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount) {
  const VertexBuffer* vb = state_->stream.get();
  const IndexBuffer* ib = state_->indices.get();
  // A negative base has to be refused before the sum below, where the cast to uint64_t would make
  // -1 a huge number.
  if (!vb || !ib || baseVertexIndex < 0) return kInvalidCall;
  DrawSource s;
  s.vertexBuffer = vb;
  s.stride = state_->streamStride;
  s.vertexOffset = state_->streamOffset;
  s.baseVertex = baseVertexIndex;
  s.minIndex = minIndex;
  s.vertexCount = numVertices;
  s.indexed = true;
  s.indexBuffer = ib;
  s.indexFormat = ib->format();
  s.startIndex = startIndex;
  const uint32_t indexSize = ib->format() == Format::Index32 ? 4 : 2;
  // Two listed triangles from index 6 with 16-bit indices need (6 + 6) * 2 = 24 bytes. The vertex
  // range ends at base + minIndex + numVertices, so 10, 0 and 4 need 14 vertices after the offset.
  if (s.stride == 0 || (uint64_t(startIndex) + elementCount(type, primitiveCount)) * indexSize > ib->length() ||
      s.vertexOffset + (uint64_t(baseVertexIndex) + minIndex + numVertices) * s.stride > vb->length())
    return kInvalidCall;
  return draw(type, primitiveCount, s);
}

Result Device::drawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
  if (!vertices || stride == 0) return kInvalidCall;
  DrawSource s;
  s.userVertices = vertices;
  s.stride = stride;
  s.vertexCount = elementCount(type, primitiveCount);
  const Result r = draw(type, primitiveCount, s);
  // Unset even when the draw failed, but not after the early return above. drawPrimitive() then
  // returns kInvalidCall until a stream is set again.
  state_->stream.reset();
  state_->streamOffset = state_->streamStride = 0;
  state_->indices.reset();
  return r;
}

Result Device::drawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices,
                                      uint32_t primitiveCount, const void* indices, Format indexFormat,
                                      const void* vertices, uint32_t stride) {
  if (!indices || !vertices || stride == 0 || (indexFormat != Format::Index16 && indexFormat != Format::Index32))
    return kInvalidCall;
  DrawSource s;
  s.userVertices = vertices;
  s.stride = stride;
  s.minIndex = minIndex;
  s.vertexCount = numVertices;
  s.indexed = true;
  s.userIndices = indices;
  s.indexFormat = indexFormat;
  const Result r = draw(type, primitiveCount, s);
  state_->stream.reset();
  state_->streamOffset = state_->streamStride = 0;
  state_->indices.reset();
  return r;
}

Result Device::beginStateBlock() {
  if (recording_) return kInvalidCall;
  // recordingOwned_ owns the block; recording_ is the switch that target() and the setters look
  // at. Both are set and cleared together.
  recordingOwned_ = std::make_unique<StateBlock>(*this);
  recording_ = recordingOwned_.get();
  return kOk;
}

Result Device::endStateBlock(std::unique_ptr<StateBlock>& out) {
  if (!recording_) {
    out.reset();
    return kInvalidCall;
  }
  // Cleared as the block is handed over, so that later setters do not write into a block the
  // caller owns.
  recording_ = nullptr;
  out = std::move(recordingOwned_);
  return kOk;
}

Result Device::createStateBlock(StateBlockType type, std::unique_ptr<StateBlock>& out) {
  out.reset();
  if (recording_ || (type != StateBlockType::All && type != StateBlockType::PixelState &&
                     type != StateBlockType::VertexState))
    return kInvalidCall;
  auto block = std::make_unique<StateBlock>(*this);
  // The marks choose what the block covers, so they are set before the capture.
  block->markType(type);
  block->capture();
  out = std::move(block);
  return kOk;
}

Result Device::readBackBuffer(uint32_t& width, uint32_t& height, std::vector<Color>& pixels) const {
  return backend_->readBackBuffer(width, height, pixels);
}

}  // namespace platform::gfx

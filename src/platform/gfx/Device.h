#pragma once
// The drawing device: back and depth buffer on a surface, render, sampler and
// texture-stage states, transforms, lights, material, vertex and index
// sources, draw calls, state blocks, clear, present, lost state and reset.
// The fixed-function pipeline it emulates is drawn by OpenGL shaders made for
// each combination of states; no GL header is needed to use it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/Caps.h"
#include "platform/gfx/DeviceTypes.h"
#include "platform/gfx/IndexBuffer.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/VertexBuffer.h"

namespace platform::gfx {

class Surface;
class StateBlock;
struct DeviceState;
class Backend;

inline constexpr uint32_t kMaxTextureStages = 8;
inline constexpr uint32_t kMaxActiveLights = 8;

class Device {
 public:
  // A device that draws with the surface's GL context on the calling thread,
  // which becomes the drawing thread. The surface must outlive the device.
  static Result create(Surface& surface, const PresentParameters& params, std::unique_ptr<Device>& out);
  // A device that keeps every state and resource but draws nothing, for
  // headless simulation runs and benchmarks.
  static Result createNull(const PresentParameters& params, std::unique_ptr<Device>& out);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  const Caps& caps() const;
  const PresentParameters& presentParameters() const;

  // kOk, or kDeviceNotReset after the device was lost: then only reset helps.
  Result testCooperativeLevel() const;
  // Rebuilds what the device owns (back buffer, depth buffer, GL objects) and
  // sets every state to its default. Managed resources stay valid and are
  // uploaded again when drawn.
  Result reset(const PresentParameters& params);
  // Marks the device lost, as when the display takes it away; for tests and
  // for a surface that reports its context gone.
  void simulateLoss();

  Result beginScene();
  Result endScene();
  // Shows the back buffer; its content stays for the next frame.
  Result present();
  // Clears target (colour), depth and stencil inside the viewport, or inside
  // each given rectangle (clipped to the viewport), and with the scissor test
  // on only inside the scissor rectangle.
  Result clear(uint32_t flags, Color color, float z, uint32_t stencil, const Rect* rects = nullptr,
               uint32_t rectCount = 0);
  Result setViewport(const Viewport& viewport);
  Result getViewport(Viewport& viewport) const;
  // The rectangle (back buffer pixels, top left origin) outside which nothing
  // is drawn or cleared while the render state ScissorTestEnable is on. A
  // fresh or reset device has the whole back buffer.
  Result setScissorRect(const Rect& rect);
  Result getScissorRect(Rect& rect) const;

  // Resources (managed pool: memory copy, uploaded on first use; any thread).
  Result createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                       std::shared_ptr<Texture>& out);
  Result createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                            std::shared_ptr<VertexBuffer>& out);
  Result createIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                           std::shared_ptr<IndexBuffer>& out);

  Result setRenderState(RenderState state, uint32_t value);
  Result getRenderState(RenderState state, uint32_t& value) const;
  Result setTextureStageState(uint32_t stage, TextureStageState state, uint32_t value);
  Result getTextureStageState(uint32_t stage, TextureStageState state, uint32_t& value) const;
  Result setSamplerState(uint32_t sampler, SamplerState state, uint32_t value);
  Result getSamplerState(uint32_t sampler, SamplerState state, uint32_t& value) const;
  Result setTexture(uint32_t stage, std::shared_ptr<Texture> texture);
  Result getTexture(uint32_t stage, std::shared_ptr<Texture>& texture) const;
  Result setTransform(TransformType type, const Matrix& matrix);
  Result getTransform(TransformType type, Matrix& matrix) const;
  Result setLight(uint32_t index, const Light& light);
  Result getLight(uint32_t index, Light& light) const;
  Result lightEnable(uint32_t index, bool enable);
  Result getLightEnable(uint32_t index, bool& enable) const;
  Result setMaterial(const Material& material);
  Result getMaterial(Material& material) const;
  Result setFVF(uint32_t fvf);
  Result getFVF(uint32_t& fvf) const;
  Result setStreamSource(uint32_t stream, const std::shared_ptr<VertexBuffer>& buffer, uint32_t offset,
                         uint32_t stride);
  Result setIndices(const std::shared_ptr<IndexBuffer>& indices);

  Result drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
  Result drawIndexedPrimitive(PrimitiveType type, int32_t baseVertexIndex, uint32_t minIndex, uint32_t numVertices,
                              uint32_t startIndex, uint32_t primitiveCount);
  // Draws from memory of the caller; stream 0 and the indices are unset afterwards.
  Result drawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride);
  Result drawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices, uint32_t primitiveCount,
                                const void* indices, Format indexFormat, const void* vertices, uint32_t stride);

  // Between begin and end, state calls are recorded into the block instead
  // of changing the device.
  Result beginStateBlock();
  Result endStateBlock(std::unique_ptr<StateBlock>& out);
  Result createStateBlock(StateBlockType type, std::unique_ptr<StateBlock>& out);

  // The back buffer as A8R8G8B8 colours, top row first (screenshots).
  Result readBackBuffer(uint32_t& width, uint32_t& height, std::vector<Color>& pixels) const;

  // For state blocks: the device's current state.
  const DeviceState& state() const;

 private:
  Device(std::unique_ptr<Backend> backend, const PresentParameters& params);
  DeviceState& target();
  Result draw(PrimitiveType type, uint32_t primitiveCount, const struct DrawSource& source);

  std::unique_ptr<DeviceState> state_;
  std::unique_ptr<Backend> backend_;
  StateBlock* recording_ = nullptr;
  std::unique_ptr<StateBlock> recordingOwned_;
  PresentParameters params_;
  bool lost_ = false;
  bool inScene_ = false;
  // The vertex format last checked by a draw and the least stride it needs.
  uint32_t checkedFvf_ = ~0u;
  uint32_t checkedStride_ = 0;
};

}  // namespace platform::gfx

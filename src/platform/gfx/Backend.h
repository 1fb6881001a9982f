#pragma once
// What a device needs of the machinery that draws: the GL implementation, or
// the null one that only answers.
#include <cstdint>
#include <vector>

#include "platform/gfx/Caps.h"
#include "platform/gfx/DeviceTypes.h"

namespace platform::gfx {

struct DeviceState;
class VertexBuffer;
class IndexBuffer;

// Bits of DeviceState::dirty: what changed since the last draw. A render
// state is one of three kinds: applied to GL's raster state, part of the
// shader's key, or a value the shader reads; changing a value (the texture
// factor between draws, say) picks no new shader and touches no GL state.
namespace Dirty {
inline constexpr uint32_t RasterStates = 1, StageStates = 2, Samplers = 4, Textures = 8, World = 16, Lights = 32,
                          Material = 64, Viewport = 128, ShaderStates = 256, StateValues = 512,
                          ViewProjection = 1024;
inline constexpr uint32_t RenderStates = RasterStates | ShaderStates | StateValues;
inline constexpr uint32_t Transforms = World | ViewProjection;
inline constexpr uint32_t All = 0x7FF;
}  // namespace Dirty

// The Dirty bits a change of the render state sets; one the device does not
// sort sets all three kinds.
uint32_t renderStateDirtyBits(RenderState state);

// Where the vertices and indices of one draw call come from.
struct DrawSource {
  const VertexBuffer* vertexBuffer = nullptr;  // or user memory:
  const void* userVertices = nullptr;
  uint32_t stride = 0;
  uint32_t vertexOffset = 0;  // bytes into the buffer
  int32_t baseVertex = 0;     // added to every index, or the first vertex of an unindexed draw
  uint32_t vertexCount = 0;   // vertices the call may read from baseVertex + minIndex on
  uint32_t minIndex = 0;
  bool indexed = false;
  const IndexBuffer* indexBuffer = nullptr;  // or user memory:
  const void* userIndices = nullptr;
  Format indexFormat = Format::Index16;
  uint32_t startIndex = 0;
  uint32_t elementCount = 0;  // vertices or indices drawn
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const Caps& caps() const = 0;
  // Back buffer size for the parameters (0 takes the surface's size).
  virtual void backBufferSize(const PresentParameters& params, uint32_t& width, uint32_t& height) const = 0;
  virtual Result reset(const PresentParameters& params) = 0;
  virtual Result beginScene() = 0;
  virtual Result clear(DeviceState& state, uint32_t flags, Color color, float z, uint32_t stencil, const Rect* rects,
                       uint32_t rectCount) = 0;
  virtual Result draw(DeviceState& state, PrimitiveType type, const DrawSource& source) = 0;
  virtual Result present() = 0;
  virtual Result readBackBuffer(uint32_t& width, uint32_t& height, std::vector<Color>& pixels) = 0;
};

}  // namespace platform::gfx

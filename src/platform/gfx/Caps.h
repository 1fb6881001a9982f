#pragma once
// What a device can do, answered from the GL context behind it. Bit values
// are the ones the program tests for.
#include <cstdint>

#include "platform/gfx/Types.h"

namespace platform::gfx {

namespace DevCaps {
inline constexpr uint32_t HwTransformAndLight = 0x10000, PureDevice = 0x100000;
}
namespace PrimitiveMiscCaps {
inline constexpr uint32_t CullNone = 0x10, CullCW = 0x20, CullCCW = 0x40, ColorWriteEnable = 0x80,
                          TssArgTemp = 0x400, BlendOp = 0x800, SeparateAlphaBlend = 0x20000;
}
namespace CmpCaps {
inline constexpr uint32_t Never = 0x1, Less = 0x2, Equal = 0x4, LessEqual = 0x8, Greater = 0x10, NotEqual = 0x20,
                          GreaterEqual = 0x40, Always = 0x80, All = 0xFF;
}
namespace FilterCaps {
inline constexpr uint32_t MinPoint = 0x100, MinLinear = 0x200, MinAnisotropic = 0x400, MipPoint = 0x10000,
                          MipLinear = 0x20000, MagPoint = 0x1000000, MagLinear = 0x2000000,
                          MagAnisotropic = 0x4000000;
}
namespace RasterCaps {
inline constexpr uint32_t FogVertex = 0x80, FogTable = 0x100, Anisotropy = 0x20000, DepthBias = 0x4000000,
                          SlopeScaleDepthBias = 0x2000000;
}

struct Caps {
  DeviceType deviceType = DeviceType::Hal;
  uint32_t adapterOrdinal = 0;
  uint32_t devCaps = 0;
  uint32_t primitiveMiscCaps = 0;
  uint32_t rasterCaps = 0;
  uint32_t zCmpCaps = 0;
  uint32_t alphaCmpCaps = 0;
  uint32_t textureFilterCaps = 0;
  uint32_t maxTextureWidth = 0;
  uint32_t maxTextureHeight = 0;
  uint32_t maxAnisotropy = 1;
  uint32_t maxTextureBlendStages = 0;
  uint32_t maxSimultaneousTextures = 0;
  uint32_t maxActiveLights = 0;
  uint32_t maxStreams = 1;
  uint32_t maxPrimitiveCount = 0;
  uint32_t maxVertexIndex = 0;
  uint32_t maxMultiSampleType = 0;  // highest multisample type (samples per pixel) of the back buffer
  bool textureCompression = false;  // DXT textures are drawn compressed (else decoded on upload)
};

}  // namespace platform::gfx

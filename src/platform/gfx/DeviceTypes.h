/*
 * Supplies the numbers the device layer shares. Enumerators of render, stage and sampler states
 * name slots, and DeviceState keeps one plain 32-bit value per slot; constants in the small
 * namespaces are values that go into such slots. The key builder reads a slot by casting its
 * enumerator to an index, and the shader generator switches on the stored operations and
 * arguments. The records at the end describe locked memory, surfaces and the back buffer.
 */
#pragma once
// Enumerations and records of the device interface. Numeric values are the
// ones the program's data files and settings hold (render-flag blocks store
// blend factors, texture operations and arguments as plain numbers), so they
// are fixed here and passed through unchanged.
#include <cstdint>

#include "platform/gfx/Types.h"

namespace platform::gfx {

// Each enumerator is an index into DeviceState::renderStates. The numbering is sparse, so slots
// such as 0 to 6 exist in the array but have no name here.
enum class RenderState : uint32_t {
  ZEnable = 7,
  FillMode = 8,
  ShadeMode = 9,
  ZWriteEnable = 14,
  AlphaTestEnable = 15,
  LastPixel = 16,
  SrcBlend = 19,
  DestBlend = 20,
  CullMode = 22,
  ZFunc = 23,
  AlphaRef = 24,
  AlphaFunc = 25,
  DitherEnable = 26,
  AlphaBlendEnable = 27,
  FogEnable = 28,
  SpecularEnable = 29,
  FogColor = 34,
  FogTableMode = 35,
  FogStart = 36,
  FogEnd = 37,
  FogDensity = 38,
  RangeFogEnable = 48,
  StencilEnable = 52,
  TextureFactor = 60,
  Clipping = 136,
  Lighting = 137,
  Ambient = 139,
  FogVertexMode = 140,
  ColorVertex = 141,
  LocalViewer = 142,
  NormalizeNormals = 143,
  DiffuseMaterialSource = 145,
  SpecularMaterialSource = 146,
  AmbientMaterialSource = 147,
  EmissiveMaterialSource = 148,
  PointSize = 154,
  ColorWriteEnable = 168,
  BlendOp = 171,
  ScissorTestEnable = 174,
  SlopeScaleDepthBias = 175,
  BlendFactor = 193,
  DepthBias = 195,
  SeparateAlphaBlendEnable = 206,
  SrcBlendAlpha = 207,
  DestBlendAlpha = 208,
  BlendOpAlpha = 209,
};
// One more than the highest enumerator, BlendOpAlpha = 209. A new state above 209 needs this
// raised too, or casting it to an index runs past the end of the array.
inline constexpr uint32_t kRenderStateCount = 210;

// Float-valued render states (fog start/end/density, depth bias ...) carry the
// bits of a 32-bit float.
uint32_t floatBits(float value);
// A stored 1.0 is 0x3F800000, so reading such a state as an integer gives 1065353216 instead of 1.
float bitsFloat(uint32_t bits);

enum class TextureStageState : uint32_t {
  ColorOp = 1,
  ColorArg1 = 2,
  ColorArg2 = 3,
  AlphaOp = 4,
  AlphaArg1 = 5,
  AlphaArg2 = 6,
  TexCoordIndex = 11,
  TextureTransformFlags = 24,
  ColorArg0 = 26,
  AlphaArg0 = 27,
  ResultArg = 28,
  Constant = 32,
};
// One past Constant = 32; it sizes the second dimension of DeviceState::stages.
inline constexpr uint32_t kTextureStageStateCount = 33;

enum class SamplerState : uint32_t {
  AddressU = 1,
  AddressV = 2,
  AddressW = 3,
  BorderColor = 4,
  MagFilter = 5,
  MinFilter = 6,
  MipFilter = 7,
  MipMapLodBias = 8,
  MaxMipLevel = 9,
  MaxAnisotropy = 10,
};
inline constexpr uint32_t kSamplerStateCount = 14;

// Not array indices: World is 256, and DeviceState keeps the world, view and projection matrices
// as separate members.
enum class TransformType : uint32_t { View = 2, Projection = 3, Texture0 = 16, World = 256 };

// For n primitives a triangle list takes 3n vertices, a triangle strip or fan n + 2, a line list
// 2n and a line strip n + 1.
enum class PrimitiveType : uint32_t {
  PointList = 1,
  LineList = 2,
  LineStrip = 3,
  TriangleList = 4,
  TriangleStrip = 5,
  TriangleFan = 6,
};

enum class Pool : uint32_t { Default = 0, Managed = 1, SystemMem = 2, Scratch = 3 };

// Texture-stage operations.
namespace TextureOp {
// A colour operation of Disable, 0 or anything above Lerp ends the chain of stages in
// makeFixedFunctionKey, so Lerp has to stay the highest value.
inline constexpr uint32_t Disable = 1, SelectArg1 = 2, SelectArg2 = 3, Modulate = 4, Modulate2X = 5,
                          Modulate4X = 6, Add = 7, AddSigned = 8, AddSigned2X = 9, Subtract = 10, AddSmooth = 11,
                          BlendDiffuseAlpha = 12, BlendTextureAlpha = 13, BlendFactorAlpha = 14,
                          BlendTextureAlphaPM = 15, BlendCurrentAlpha = 16, Premodulate = 17,
                          ModulateAlphaAddColor = 18, ModulateColorAddAlpha = 19, ModulateInvAlphaAddColor = 20,
                          ModulateInvColorAddAlpha = 21, DotProduct3 = 24, MultiplyAdd = 25, Lerp = 26;
}

// Texture-stage arguments with their modifier bits.
namespace TextureArg {
// The low four bits pick the source and the two bits above modify it: 0x32 is the texture (2) with
// its alpha copied to all components (0x20) and then inverted (0x10).
inline constexpr uint32_t Diffuse = 0, Current = 1, Texture = 2, TFactor = 3, Specular = 4, Temp = 5,
                          Constant = 6, SelectMask = 0x0F, Complement = 0x10, AlphaReplicate = 0x20;
}

namespace Blend {
inline constexpr uint32_t Zero = 1, One = 2, SrcColor = 3, InvSrcColor = 4, SrcAlpha = 5, InvSrcAlpha = 6,
                          DestAlpha = 7, InvDestAlpha = 8, DestColor = 9, InvDestColor = 10, SrcAlphaSat = 11,
                          BothSrcAlpha = 12, BothInvSrcAlpha = 13, BlendFactor = 14, InvBlendFactor = 15;
}
namespace BlendOperation {
inline constexpr uint32_t Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5;
}

// Comparison functions of the depth and alpha tests.
namespace Cmp {
// makeFixedFunctionKey tests the range Never to Always, which relies on the values running from 1
// to 8 without a gap.
inline constexpr uint32_t Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6,
                          GreaterEqual = 7, Always = 8;
}

namespace Cull {
inline constexpr uint32_t None = 1, Clockwise = 2, CounterClockwise = 3;
}
namespace Fill {
inline constexpr uint32_t Point = 1, Wireframe = 2, Solid = 3;
}
namespace Shade {
inline constexpr uint32_t Flat = 1, Gouraud = 2;
}
namespace FogMode {
// Exp to Linear have to stay contiguous: the key builder accepts a mode by testing that range, and
// None lies below it.
inline constexpr uint32_t None = 0, Exp = 1, Exp2 = 2, Linear = 3;
}
namespace MaterialSource {
// Color1 is the vertex's diffuse colour and Color2 its specular colour, as the generated lighting
// code reads them.
inline constexpr uint32_t Material = 0, Color1 = 1, Color2 = 2;
}
namespace TextureFilter {
inline constexpr uint32_t None = 0, Point = 1, Linear = 2, Anisotropic = 3;
}
namespace TextureAddress {
inline constexpr uint32_t Wrap = 1, Mirror = 2, Clamp = 3, Border = 4, MirrorOnce = 5;
}

// Clear targets.
namespace ClearFlag {
inline constexpr uint32_t Target = 1, ZBuffer = 2, Stencil = 4;
}

// Lock flags of buffers and texture levels.
namespace LockFlag {
inline constexpr uint32_t ReadOnly = 0x10, NoSysLock = 0x800, NoOverwrite = 0x1000, Discard = 0x2000;
}

// Usage flags of resources.
namespace Usage {
inline constexpr uint32_t RenderTarget = 1, DepthStencil = 2, WriteOnly = 8, Dynamic = 0x200,
                          AutoGenMipMap = 0x400;
}

enum class ResourceType : uint32_t { Surface = 1, Volume = 2, Texture = 3, VertexBuffer = 6, IndexBuffer = 7 };

enum class StateBlockType : uint32_t { All = 1, PixelState = 2, VertexState = 3 };

struct LockedRect {
  int32_t pitch = 0;
  void* bits = nullptr;
};

struct SurfaceDesc {
  Format format = Format::Unknown;
  ResourceType type = ResourceType::Surface;
  uint32_t usage = 0;
  Pool pool = Pool::Managed;
  uint32_t width = 0;
  uint32_t height = 0;
};

struct PresentParameters {
  uint32_t backBufferWidth = 0;  // 0: the surface's size
  uint32_t backBufferHeight = 0;
  Format backBufferFormat = Format::X8R8G8B8;
  uint32_t backBufferCount = 1;
  uint32_t multiSampleType = 0;
  uint32_t multiSampleQuality = 0;
  uint32_t swapEffect = 1;  // discard
  bool windowed = true;
  bool enableAutoDepthStencil = true;
  Format autoDepthStencilFormat = Format::D24X8;
  uint32_t flags = 0;
  uint32_t fullScreenRefreshRate = 0;
  uint32_t presentationInterval = 0x80000000u;  // immediate
};

}  // namespace platform::gfx

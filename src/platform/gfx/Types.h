#pragma once
// Value types shared by the graphics layer: the device, the math, meshes and
// texture files. Numeric values of formats and result codes are the ones the
// program stores in its settings and reports in its messages, so they are
// fixed here and never renumbered.
#include <cstdint>

#include "platform/Result.h"

namespace platform::gfx {

// Result of a graphics call: 0 success, anything else a failure code
// (platform::kFail when no more telling one applies).
using Result = uint32_t;
inline constexpr Result kOk = 0;
inline constexpr Result kOutOfMemory = 0x8007000Eu;
inline constexpr Result kInvalidCall = 0x8876086Cu;
inline constexpr Result kDeviceLost = 0x88760868u;
inline constexpr Result kDeviceNotReset = 0x88760869u;
inline constexpr Result kNotAvailable = 0x8876086Au;
inline constexpr Result kOutOfVideoMemory = 0x8876017Cu;
inline constexpr Result kDriverInternalError = 0x88760827u;
inline constexpr Result kInvalidData = 0x88760B59u;
inline constexpr bool succeeded(Result r) { return (r & 0x80000000u) == 0; }
inline constexpr bool failed(Result r) { return !succeeded(r); }

constexpr uint32_t fourCC(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

// Surface, texture and depth formats.
enum class Format : uint32_t {
  Unknown = 0,
  R8G8B8 = 20,
  A8R8G8B8 = 21,
  X8R8G8B8 = 22,
  R5G6B5 = 23,
  X1R5G5B5 = 24,
  A1R5G5B5 = 25,
  A4R4G4B4 = 26,
  R3G3B2 = 27,
  A8 = 28,
  A8R3G3B2 = 29,
  X4R4G4B4 = 30,
  A2B10G10R10 = 31,
  A8B8G8R8 = 32,
  X8B8G8R8 = 33,
  G16R16 = 34,
  A2R10G10B10 = 35,
  A16B16G16R16 = 36,
  D16Lockable = 70,
  D32 = 71,
  D15S1 = 73,
  D24S8 = 75,
  D24X8 = 77,
  D24X4S4 = 79,
  D16 = 80,
  VertexData = 100,
  Index16 = 101,
  Index32 = 102,
  DXT1 = fourCC('D', 'X', 'T', '1'),
  DXT2 = fourCC('D', 'X', 'T', '2'),
  DXT3 = fourCC('D', 'X', 'T', '3'),
  DXT4 = fourCC('D', 'X', 'T', '4'),
  DXT5 = fourCC('D', 'X', 'T', '5'),
};

enum class DeviceType : uint32_t { Hal = 1, Reference = 2, Software = 3, NullRef = 4 };

struct DisplayMode {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t refreshRate = 0;
  Format format = Format::Unknown;
  bool operator==(const DisplayMode&) const = default;
};

struct Vector2 {
  float x = 0, y = 0;
  bool operator==(const Vector2&) const = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vector3&) const = default;
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  bool operator==(const Vector4&) const = default;
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  bool operator==(const Quaternion&) const = default;
};

// Row-major 4x4 matrix acting on row vectors: a point p maps to p * M, so the
// translation sits in the fourth row (m[3][0..2]).
struct Matrix {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  bool operator==(const Matrix&) const = default;
};

// A colour as four floats, each 0..1 (may exceed the range for lighting).
struct ColorValue {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const ColorValue&) const = default;
};

// 32-bit colour with alpha in the top byte, then red, green, blue.
using Color = uint32_t;
constexpr Color argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

struct Material {
  ColorValue diffuse, ambient, specular, emissive;
  float power = 0;
};

enum class LightType : uint32_t { Point = 1, Spot = 2, Directional = 3 };

struct Light {
  LightType type = LightType::Directional;
  ColorValue diffuse, specular, ambient;
  Vector3 position, direction;
  float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0, theta = 0, phi = 0;
};

struct Viewport {
  uint32_t x = 0, y = 0, width = 0, height = 0;
  float minZ = 0, maxZ = 1;
};

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace platform::gfx

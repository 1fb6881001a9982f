#pragma once
// The combination of states that decides which shader emulates the
// fixed-function pipeline: every combination maps to one generated program.
// Values that only feed the program (colours, matrices, fog density ...)
// are uniforms and not part of the key.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/gfx/VertexFormat.h"

namespace platform::gfx {

struct DeviceState;

struct StageKey {
  uint8_t colorOp, colorArg0, colorArg1, colorArg2;
  uint8_t alphaOp, alphaArg0, alphaArg1, alphaArg2;
  uint8_t resultTemp;  // writes the temporary register instead of the current colour
  uint8_t texSet;      // texture-coordinate set, 0xFF when the vertex has none for it
  uint8_t textured;    // a texture is bound (else TEXTURE reads white)
};

enum class FogSource : uint8_t { None = 0, Vertex = 1, Table = 2, SpecularAlpha = 3 };

struct FixedFunctionKey {
  // vertex side
  uint8_t pretransformed, hasNormal, hasDiffuse, hasSpecular, texSets;
  uint8_t texComponents[kMaxTextureSets];
  uint8_t lighting, lightCount, specularEnable, localViewer, normalizeNormals, colorVertex;
  uint8_t lightTypes[8];
  uint8_t diffuseSource, specularSource, ambientSource, emissiveSource;
  FogSource fog;
  uint8_t fogMode;
  // pixel side
  uint8_t flat;
  uint8_t alphaFunc;  // Cmp::Always when the alpha test is off
  uint8_t stageCount;
  StageKey stages[8];

  FixedFunctionKey() { std::memset(this, 0, sizeof(*this)); }
  bool operator==(const FixedFunctionKey& o) const { return std::memcmp(this, &o, sizeof(*this)) == 0; }
};

struct FixedFunctionKeyHash {
  size_t operator()(const FixedFunctionKey& key) const;
};

// Builds the key of the current state; `textured` has bit i set when stage
// i has an uploaded texture; `enabledLights` gives the types of the enabled
// lights in the order their uniforms are filled (at most eight).
FixedFunctionKey makeFixedFunctionKey(const DeviceState& state, const VertexLayout& layout, uint32_t textured,
                                      const uint8_t* enabledLightTypes, uint32_t enabledLightCount);

// GLSL 330 core sources of the program for a key.
std::string vertexShaderSource(const FixedFunctionKey& key);
std::string fragmentShaderSource(const FixedFunctionKey& key);

}  // namespace platform::gfx

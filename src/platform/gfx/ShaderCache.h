#pragma once
// Compiled programs of the fixed-function emulation, one per state key,
// made on first use and kept until the device resets or goes.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/gfx/FixedFunctionKey.h"

namespace platform::gfx {

struct ShaderProgram {
  uint32_t program = 0;
  int32_t worldView = -1, projection = -1, worldViewProjection = -1, normalMatrix = -1, viewport = -1, depthBias = -1;
  int32_t matDiffuse = -1, matAmbient = -1, matSpecular = -1, matEmissive = -1, matPower = -1;
  int32_t globalAmbient = -1, fogParams = -1, fogColor = -1, tfactor = -1, alphaRef = -1;
  int32_t lightDiffuse = -1, lightSpecular = -1, lightAmbient = -1, lightAtten = -1, lightSpot = -1;
  int32_t lightPos = -1, lightDir = -1;
  // The render-state values the program's uniforms hold (texture factor, fog
  // colour, ambient, fog start, end and density, alpha reference, depth
  // bias), so a draw sends only those that changed.
  uint32_t values[8] = {};
  bool valuesSent = false;
};

class ShaderCache {
 public:
  ShaderCache() = default;
  ~ShaderCache();
  ShaderCache(const ShaderCache&) = delete;
  ShaderCache& operator=(const ShaderCache&) = delete;

  // The program for the key, compiled now when new; null when it fails to
  // compile (reported once).
  ShaderProgram* get(const FixedFunctionKey& key);
  // Deletes every program (the context must be current).
  void clear();
  size_t size() const { return programs_.size(); }

 private:
  std::unordered_map<FixedFunctionKey, std::unique_ptr<ShaderProgram>, FixedFunctionKeyHash> programs_;
};

}  // namespace platform::gfx

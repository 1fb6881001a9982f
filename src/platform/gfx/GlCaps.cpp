/*
 * Fills the device's capability structure from the GL context current on the calling thread, and
 * reads that context's identifying strings. Texture size, texture units, anisotropy, sample count
 * and S3TC support come from GL queries; the remaining flags and limits are constants. Both
 * functions need a current context and keep no state between calls.
 */
#include "platform/gfx/GlCaps.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/gfx/Device.h"

namespace platform::gfx {

Caps queryGlCaps() {
  Caps caps;
  GLint maxTexture = 0, units = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
  caps.deviceType = DeviceType::Hal;
  caps.devCaps = DevCaps::HwTransformAndLight;
  caps.primitiveMiscCaps = PrimitiveMiscCaps::CullNone | PrimitiveMiscCaps::CullCW | PrimitiveMiscCaps::CullCCW |
                           PrimitiveMiscCaps::ColorWriteEnable | PrimitiveMiscCaps::TssArgTemp |
                           PrimitiveMiscCaps::BlendOp | PrimitiveMiscCaps::SeparateAlphaBlend;
  caps.rasterCaps =
      RasterCaps::FogVertex | RasterCaps::FogTable | RasterCaps::DepthBias | RasterCaps::SlopeScaleDepthBias;
  caps.zCmpCaps = caps.alphaCmpCaps = CmpCaps::All;
  caps.textureFilterCaps = FilterCaps::MinPoint | FilterCaps::MinLinear | FilterCaps::MipPoint |
                           FilterCaps::MipLinear | FilterCaps::MagPoint | FilterCaps::MagLinear;
  // A failed query leaves the starting 0 in place, which the clamp turns into 1, so the reported
  // size is never zero or negative.
  caps.maxTextureWidth = caps.maxTextureHeight = static_cast<uint32_t>(std::max(maxTexture, 1));
  caps.maxSimultaneousTextures = caps.maxTextureBlendStages =
      std::min<uint32_t>(kMaxTextureStages, static_cast<uint32_t>(std::max(units, 1)));
  const bool anisotropy = epoxy_gl_version() >= 46 ||
                          epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                          epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
  // The limit is queried only where the feature exists, because the enum is invalid elsewhere.
  // Core GL has it from 4.6.
  if (anisotropy) {
    GLfloat maxAniso = 1;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
    caps.maxAnisotropy = static_cast<uint32_t>(std::max(1.0f, maxAniso));
    caps.textureFilterCaps |= FilterCaps::MinAnisotropic | FilterCaps::MagAnisotropic;
    caps.rasterCaps |= RasterCaps::Anisotropy;
  }
  caps.maxActiveLights = kMaxActiveLights;
  caps.maxStreams = 1;
  // Three indices per triangle still fit a signed 32-bit count: 715827882 * 3 = 2147483646.
  caps.maxPrimitiveCount = 0x7FFFFFFF / 3;
  caps.maxVertexIndex = 0x7FFFFFFF;
  GLint samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &samples);
  // Fewer than 2 samples means no multisampling: 1 gives 0, 4 gives 4, 32 is capped to 16.
  caps.maxMultiSampleType = samples >= 2 ? std::min<uint32_t>(16, uint32_t(samples)) : 0;
  caps.textureCompression = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
  return caps;
}

void queryGlNames(std::string& renderer, std::string& vendor, std::string& version) {
  auto text = [](GLenum name) {
    // glGetString returns null on failure, and building a std::string from null is undefined.
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return std::string(s ? s : "");
  };
  renderer = text(GL_RENDERER);
  vendor = text(GL_VENDOR);
  version = text(GL_VERSION);
}

}  // namespace platform::gfx

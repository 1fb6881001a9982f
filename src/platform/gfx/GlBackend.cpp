// The device's GL side: back buffer, state application, uploads and draws
// on the surface's context, which stays current on the drawing thread.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/Diagnostics.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/GlCaps.h"
#include "platform/gfx/GlUpload.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/ShaderCache.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/VertexFormat.h"

namespace platform::gfx {

namespace {

// Render states are stored as raw 32-bit words. Callers that need a float, such as the point size
// or the slope bias, pass the word through bitsFloat.
uint32_t rsGlBackend(const DeviceState& s, RenderState r) { return s.renderStates[static_cast<uint32_t>(r)]; }

// Splits a packed colour, alpha in the top byte, into red, green, blue and alpha from 0 to 1:
// 0x80FF0000 gives 1, 0, 0 and about 0.502.
void colorOf(Color c, float out[4]) {
  out[0] = float((c >> 16) & 0xFF) / 255.0f;
  out[1] = float((c >> 8) & 0xFF) / 255.0f;
  out[2] = float(c & 0xFF) / 255.0f;
  out[3] = float(c >> 24) / 255.0f;
}

// Transposed inverse of the upper 3x3 part: how normals follow positions.
void normalMatrix(const Matrix& m, float out[9]) {
  // The nine cofactors are taken with their signs already folded in, by swapping the order of the
  // products. A uniform scale of 2 has cofactors of 4 and a determinant of 8, so normals get 0.5.
  const auto& a = m.m;
  const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
  const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
  const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
  const float c10 = a[0][2] * a[2][1] - a[0][1] * a[2][2];
  const float c11 = a[0][0] * a[2][2] - a[0][2] * a[2][0];
  const float c12 = a[0][1] * a[2][0] - a[0][0] * a[2][1];
  const float c20 = a[0][1] * a[1][2] - a[0][2] * a[1][1];
  const float c21 = a[0][2] * a[1][0] - a[0][0] * a[1][2];
  const float c22 = a[0][0] * a[1][1] - a[0][1] * a[1][0];
  const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
  // A matrix that flattens space has no inverse. The factor 0 then gives an all-zero result
  // instead of infinities.
  const float inv = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
  // inverse(i, j) = cofactor(j, i) / det; its transpose is cofactor(i, j) / det.
  const float t[9] = {c00, c01, c02, c10, c11, c12, c20, c21, c22};
  for (int i = 0; i < 9; ++i) out[i] = t[i] * inv;
}

// Row vector times the upper 3x3 part, so translation does not affect a direction. The result has
// length 1, except that a zero vector stays zero rather than being divided by zero.
Vector3 transformDirection(const Vector3& v, const Matrix& m) {
  Vector3 r{v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
  const float len = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  if (len > 0) r = {r.x / len, r.y / len, r.z / len};
  return r;
}

// Row vector times matrix with w taken as 1, which adds the translation in the fourth row. The
// resulting w is not computed, so this fits affine matrices such as a view, not a projection.
Vector3 transformPoint(const Vector3& v, const Matrix& m) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
          v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2]};
}

// An unlisted value falls to GL_ALWAYS, so the test then passes for every pixel.
GLenum compareFunc(uint32_t f) {
  switch (f) {
    case Cmp::Never:
      return GL_NEVER;
    case Cmp::Less:
      return GL_LESS;
    case Cmp::Equal:
      return GL_EQUAL;
    case Cmp::LessEqual:
      return GL_LEQUAL;
    case Cmp::Greater:
      return GL_GREATER;
    case Cmp::NotEqual:
      return GL_NOTEQUAL;
    case Cmp::GreaterEqual:
      return GL_GEQUAL;
    default:
      return GL_ALWAYS;
  }
}

// Unlisted values become GL_ONE. That includes the two "both" factors, which blendPair has to
// catch before it calls this.
GLenum blendFactor(uint32_t b) {
  switch (b) {
    case Blend::Zero:
      return GL_ZERO;
    case Blend::SrcColor:
      return GL_SRC_COLOR;
    case Blend::InvSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha:
      return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestAlpha:
      return GL_DST_ALPHA;
    case Blend::InvDestAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
    case Blend::DestColor:
      return GL_DST_COLOR;
    case Blend::InvDestColor:
      return GL_ONE_MINUS_DST_COLOR;
    case Blend::SrcAlphaSat:
      return GL_SRC_ALPHA_SATURATE;
    case Blend::BlendFactor:
      return GL_CONSTANT_COLOR;
    case Blend::InvBlendFactor:
      return GL_ONE_MINUS_CONSTANT_COLOR;
    default:
      return GL_ONE;
  }
}

// Source and destination factors; the "both" factors set the destination too.
void blendPair(uint32_t src, uint32_t dst, GLenum& s, GLenum& d) {
  // Only the source is examined for a "both" factor, and dst is then ignored. A "both" factor
  // given as dst alone ends up as GL_ONE.
  if (src == Blend::BothSrcAlpha) {
    s = GL_SRC_ALPHA;
    d = GL_ONE_MINUS_SRC_ALPHA;
  } else if (src == Blend::BothInvSrcAlpha) {
    s = GL_ONE_MINUS_SRC_ALPHA;
    d = GL_SRC_ALPHA;
  } else {
    s = blendFactor(src);
    d = blendFactor(dst);
  }
}

GLenum blendEquation(uint32_t op) {
  switch (op) {
    case BlendOperation::Subtract:
      return GL_FUNC_SUBTRACT;
    case BlendOperation::RevSubtract:
      return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOperation::Min:
      return GL_MIN;
    case BlendOperation::Max:
      return GL_MAX;
    default:
      return GL_FUNC_ADD;
  }
}

GLenum addressMode(uint32_t a) {
  switch (a) {
    case TextureAddress::Mirror:
    case TextureAddress::MirrorOnce:
      return GL_MIRRORED_REPEAT;
    case TextureAddress::Clamp:
      return GL_CLAMP_TO_EDGE;
    case TextureAddress::Border:
      return GL_CLAMP_TO_BORDER;
    default:
      return GL_REPEAT;
  }
}

GLenum primitiveMode(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::PointList:
      return GL_POINTS;
    case PrimitiveType::LineList:
      return GL_LINES;
    case PrimitiveType::LineStrip:
      return GL_LINE_STRIP;
    case PrimitiveType::TriangleStrip:
      return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan:
      return GL_TRIANGLE_FAN;
    default:
      return GL_TRIANGLES;
  }
}

// A texture of the back buffer's size, attached to the bound framebuffer.
GLuint attachedTexture(GLenum attachment, GLenum internalFormat, GLenum format, GLenum type, GLsizei samples,
                       uint32_t width, uint32_t height) {
  // Expects the framebuffer to be bound to GL_FRAMEBUFFER and returns a name the caller must
  // delete. With samples above 0 the texture uses the multisample target, which has neither mipmap
  // levels nor filter settings.
  GLuint texture = 0;
  glGenTextures(1, &texture);
  const GLenum target = samples > 0 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
  glBindTexture(target, texture);
  if (samples > 0) {
    // GL_TRUE asks for fixed sample locations. GL requires them when a framebuffer mixes textures
    // with renderbuffers, as happens with a colour texture beside a depth-stencil renderbuffer.
    glTexImage2DMultisample(target, samples, internalFormat, GLsizei(width), GLsizei(height), GL_TRUE);
  } else {
    glTexImage2D(target, 0, GLint(internalFormat), GLsizei(width), GLsizei(height), 0, format, type, nullptr);
    // Only level 0 exists. Capping the range there makes the texture complete without the mipmap
    // chain that GL's default minification filter expects.
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, 0);
  }
  glBindTexture(target, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, target, texture, 0);
  return texture;
}

// The same as a renderbuffer.
GLuint attachedRenderbuffer(GLenum attachment, GLenum format, GLsizei samples, uint32_t width, uint32_t height) {
  GLuint buffer = 0;
  glGenRenderbuffers(1, &buffer);
  glBindRenderbuffer(GL_RENDERBUFFER, buffer);
  // A sample count of 0 gives ordinary single-sample storage, so this one call serves both cases.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, GLsizei(width), GLsizei(height));
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
  return buffer;
}

// Needs the context that owns the names to be current. Any kind other than Texture is deleted as a
// buffer object.
void deleteObjects(const std::vector<std::pair<detail::GpuKind, uint32_t>>& objects) {
  for (auto [kind, name] : objects) {
    if (kind == detail::GpuKind::Texture) {
      glDeleteTextures(1, &name);
    } else {
      glDeleteBuffers(1, &name);
    }
  }
}

// Remembers which texture, in which state of its contents, a unit has bound. A name of 0 marks an
// empty entry and matches nothing; a different version or generation makes an entry stale, which
// leads bindTextures to upload again.
struct ResourceCache {
  uint64_t id = 0, version = 0, generation = 0;
  GLuint name = 0;
  bool matches(uint64_t i, uint64_t v, uint64_t g) const { return name != 0 && id == i && version == v && generation == g; }
};

// Owns the GL objects behind one surface and shadows the GL state it sets, so that a draw sends
// little more than what changed. DeviceState's dirty bits say what to reapply: draw consumes them,
// and clear raises the raster bit again because it disturbs those settings. init has to succeed
// before anything is drawn, and beginScene must have made the context current and bound the
// framebuffer before clear or draw, which do neither themselves. The Surface is held by reference
// and must outlive this object.
class GlBackend final : public Backend {
 public:
  explicit GlBackend(Surface& surface) : surface_(surface), core_(std::make_shared<detail::DeviceCore>()) {}
  ~GlBackend() override;

  Result init(const PresentParameters& params);
  const Caps& caps() const override { return caps_; }
  void backBufferSize(const PresentParameters& params, uint32_t& width, uint32_t& height) const override;
  Result reset(const PresentParameters& params) override;
  Result beginScene() override;
  Result clear(DeviceState& state, uint32_t flags, Color color, float z, uint32_t stencil, const Rect* rects,
               uint32_t rectCount) override;
  Result draw(DeviceState& state, PrimitiveType type, const DrawSource& source) override;
  Result present() override;
  Result readBackBuffer(uint32_t& width, uint32_t& height, std::vector<Color>& pixels) override;

 private:
  void queryCaps();
  Result createOwned(const PresentParameters& params);
  void destroyOwned();
  void flushDeletes();
  GLuint resolvedBackBuffer();
  uint32_t bindTextures(const DeviceState& state);
  void applyRasterStates(const DeviceState& state);
  void applySamplers(const DeviceState& state);
  void applyViewport(const DeviceState& state);
  void uploadUniforms(const DeviceState& state, uint32_t dirty, bool all);
  bool bindVertices(const DrawSource& source, const VertexLayout& layout);
  void setAttributes(GLuint buffer, uintptr_t base, uint32_t stride, uint32_t fvf, const VertexLayout& layout);

  Surface& surface_;
  // Handed to the uploads, and collects the GL names waiting to be deleted, so that the deletion
  // happens here with the context current. Its generation tells names made before a reset from
  // those made after it.
  std::shared_ptr<detail::DeviceCore> core_;
  Caps caps_;
  UploadOptions upload_;
  bool anisotropy_ = false;
  PresentParameters params_;
  // The size actually used, after zeros in the parameters were replaced. It may differ from the
  // surface's size, and present then scales the picture.
  uint32_t width_ = 0, height_ = 0;
  bool hasDepth_ = false, opaqueBackBuffer_ = true;
  // The scissor test as the draws last applied it: passes over the whole
  // picture (present, read back) turn it off and on again around them.
  bool scissorOn_ = false;
  GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0, vao_ = 0, streamVbo_ = 0, streamIbo_ = 0;
  // Where GL clears part of a texture, 8-bit colour and depth without
  // stencil are textures: a
  // rectangle of it is then filled as it is, where a scissored clear costs a
  // software renderer a drawn pass over every pixel (and sample) of it.
  GLuint colorTex_ = 0, depthTex_ = 0;
  // With multisampling the back buffer is resolved into these before it is read.
  GLuint resolveFbo_ = 0, resolveRb_ = 0;
  // Whether the surface takes the multisampled back buffer resolved straight
  // into it (GL allows it only where the formats agree): one pass over the
  // picture instead of two. Unknown until the first present tries it.
  enum class DirectResolve : uint8_t { Unknown, Yes, No } directResolve_ = DirectResolve::Unknown;
  // Sampler i stays bound to unit i from createOwned on. Its settings override the ones stored in
  // whatever texture the unit holds.
  GLuint samplers_[kMaxTextureStages] = {};
  ShaderCache shaders_;
  ShaderProgram* program_ = nullptr;
  // The key of the current program, together with the vertex format and texture mask it was built
  // from. draw compares those two with the new values to see whether the key must be rebuilt.
  FixedFunctionKey key_;
  bool keyValid_ = false;
  uint32_t keyFvf_ = 0, keyTextured_ = 0;
  uint8_t lightTypes_[kMaxActiveLights] = {};
  // These point into DeviceState's light slots and are collected again only when Dirty::Lights is
  // set. Adding, removing or moving a slot must therefore raise that bit, or uploadUniforms reads
  // through stale pointers.
  const LightSlot* lights_[kMaxActiveLights] = {};
  uint32_t lightCount_ = 0;
  ResourceCache textures_[kMaxTextureStages];
  // The element buffer last bound while vao_ was bound. GL keeps that binding in the vertex array,
  // so the value is meaningful for vao_ alone.
  GLuint boundIndexBuffer_ = 0;
  // Shadow of the vertex setup held by vao_, which lets setAttributes skip calls. A buffer of 0
  // means unknown and forces a new binding, as real buffers have other names.
  struct {
    GLuint buffer = 0;
    uintptr_t base = ~uintptr_t(0);
    uint32_t stride = 0, fvf = 0;
    uint32_t enabled = 0;
    bool formatSet = false;  // the attributes read binding 0 in the format of `fvf`
  } attributes_;
  bool separateFormats_ = false;
  // The vertex format that layout_ was decoded from; ~0 means that nothing has been decoded yet.
  uint32_t decodedFvf_ = ~0u;
  VertexLayout layout_;
};

GlBackend::~GlBackend() {
  if (!surface_.makeCurrent()) return;  // the context is gone, and its objects with it
  deleteObjects(core_->takeAllAndAdvance());
  shaders_.clear();
  destroyOwned();
}

void GlBackend::queryCaps() {
  caps_ = queryGlCaps();
  anisotropy_ = (caps_.rasterCaps & RasterCaps::Anisotropy) != 0;
  upload_.compressedTextures = caps_.textureCompression;
}

// Width and height are settled separately: a zero takes the surface's measure, and at least 1. A 0
// x 0 surface thus still gives a 1 x 1 back buffer, which GL can allocate.
void GlBackend::backBufferSize(const PresentParameters& params, uint32_t& width, uint32_t& height) const {
  width = params.backBufferWidth ? params.backBufferWidth : std::max(1u, surface_.width());
  height = params.backBufferHeight ? params.backBufferHeight : std::max(1u, surface_.height());
}

Result GlBackend::init(const PresentParameters& params) {
  if (!surface_.makeCurrent()) return kNotAvailable;
  // epoxy reports the version as ten times the major number plus the minor, so 33 is OpenGL 3.3.
  // The question needs a current context, hence makeCurrent first.
  if (epoxy_gl_version() < 33) {
    report(Severity::Error, "gfx.Device.create",
           "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version()));
    return kNotAvailable;
  }
  // The limits must be known before createOwned, which checks the size and the sample count
  // against caps_.
  queryCaps();
  return createOwned(params);
}

// Builds the framebuffer, the streaming buffers and the samplers, then resets the shadowed state.
// Callers must have destroyed the former objects, since the names are simply overwritten. Wrong
// parameters are refused before the first GL object is made, so those returns need no cleanup.
Result GlBackend::createOwned(const PresentParameters& params) {
  params_ = params;
  backBufferSize(params, width_, height_);
  if (width_ > caps_.maxTextureWidth || height_ > caps_.maxTextureHeight) return kInvalidCall;
  GLenum colorFormat = GL_RGBA8;
  switch (params.backBufferFormat) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
    case Format::Unknown:
      break;
    case Format::R5G6B5:
      colorFormat = GL_RGB565;
      break;
    case Format::A2R10G10B10:
      colorFormat = GL_RGB10_A2;
      break;
    case Format::A1R5G5B5:
    case Format::X1R5G5B5:
      colorFormat = GL_RGB5_A1;
      break;
    default:
      return kInvalidCall;
  }
  // Formats without alpha may be stored in one that has it, as X8R8G8B8 is in GL_RGBA8.
  // readBackBuffer uses this flag to report such pixels as opaque.
  opaqueBackBuffer_ = params.backBufferFormat != Format::A8R8G8B8 &&
                      params.backBufferFormat != Format::A2R10G10B10 && params.backBufferFormat != Format::A1R5G5B5;
  // Types 0 and 1 both mean a single-sampled back buffer; from 2 on the type is the sample count
  // itself.
  const auto samples = GLsizei(params.multiSampleType >= 2 ? params.multiSampleType : 0);
  if (samples > GLsizei(caps_.maxMultiSampleType)) return kInvalidCall;
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // glClearTexSubImage is core from OpenGL 4.4 and otherwise comes with the extension. The colour
  // texture is limited to GL_RGBA8, and clear passes it the packed 8-bit colour as it is.
  const bool partClears = epoxy_gl_version() >= 44 || epoxy_has_gl_extension("GL_ARB_clear_texture");
  if (partClears && colorFormat == GL_RGBA8) {
    colorTex_ = attachedTexture(GL_COLOR_ATTACHMENT0, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, samples, width_, height_);
  } else {
    colorRb_ = attachedRenderbuffer(GL_COLOR_ATTACHMENT0, colorFormat, samples, width_, height_);
  }
  hasDepth_ = params.enableAutoDepthStencil;
  if (hasDepth_) {
    GLenum depthFormat = GL_DEPTH_COMPONENT24;
    GLenum attachment = GL_DEPTH_ATTACHMENT;
    // Formats not listed here keep 24-bit depth without stencil. The three with stencil bits share
    // one packed format, so they need the combined attachment point.
    switch (params.autoDepthStencilFormat) {
      case Format::D16:
      case Format::D16Lockable:
        depthFormat = GL_DEPTH_COMPONENT16;
        break;
      case Format::D32:
        depthFormat = GL_DEPTH_COMPONENT32;
        break;
      case Format::D24S8:
      case Format::D24X4S4:
      case Format::D15S1:
        depthFormat = GL_DEPTH24_STENCIL8;
        attachment = GL_DEPTH_STENCIL_ATTACHMENT;
        break;
      default:
        break;
    }
    // With stencil, a part of the texture could only be cleared with it.
    if (partClears && attachment == GL_DEPTH_ATTACHMENT) {
      depthTex_ = attachedTexture(attachment, depthFormat, GL_DEPTH_COMPONENT, GL_FLOAT, samples, width_, height_);
    } else {
      depthRb_ = attachedRenderbuffer(attachment, depthFormat, samples, width_, height_);
    }
  }
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete && samples > 0) {
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glGenRenderbuffers(1, &resolveRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveRb_);
    // Same colour format and size as the back buffer, but one sample per pixel. GL resolves a
    // multisampled picture only between matching formats and equal sizes.
    glRenderbufferStorage(GL_RENDERBUFFER, colorFormat, GLsizei(width_), GLsizei(height_));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveRb_);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  }
  if (!complete) {
    report(Severity::Error, "gfx.Device", "back buffer cannot be made in this format");
    // This also works on a half-built set: names not yet made are 0, and GL ignores 0 in its
    // delete calls.
    destroyOwned();
    return kNotAvailable;
  }
  glGenVertexArrays(1, &vao_);
  // Stays bound for all drawing, as a core profile context draws nothing without a vertex array.
  // The element buffer binding is part of it, so a new one starts with none.
  glBindVertexArray(vao_);
  separateFormats_ = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_vertex_attrib_binding");
  glGenBuffers(1, &streamVbo_);
  glGenBuffers(1, &streamIbo_);
  glGenSamplers(GLsizei(kMaxTextureStages), samplers_);
  for (uint32_t i = 0; i < kMaxTextureStages; ++i) glBindSampler(i, samplers_[i]);
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);  // flat shading takes the first vertex's colour
  // What was remembered describes the old objects, and GL may hand out the same names again, so a
  // stale entry could match by chance. DeviceState is out of reach here: its dirty bits must be
  // raised by the caller for the new samplers to receive their settings.
  program_ = nullptr;
  keyValid_ = false;
  scissorOn_ = false;
  for (auto& t : textures_) t = ResourceCache{};
  boundIndexBuffer_ = 0;
  directResolve_ = DirectResolve::Unknown;
  attributes_ = {};
  decodedFvf_ = ~0u;
  return kOk;
}

// Needs the context current. Setting the names to 0 afterwards makes a second call harmless, for
// example when a failed createOwned is followed by the destructor.
void GlBackend::destroyOwned() {
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The samplers are generated in one call, so the first name tells whether any exist.
  if (samplers_[0]) glDeleteSamplers(GLsizei(kMaxTextureStages), samplers_);
  std::fill(std::begin(samplers_), std::end(samplers_), 0u);
  const GLuint buffers[2] = {streamVbo_, streamIbo_};
  glDeleteBuffers(2, buffers);
  glDeleteVertexArrays(1, &vao_);
  glDeleteRenderbuffers(1, &colorRb_);
  glDeleteTextures(1, &colorTex_);
  glDeleteTextures(1, &depthTex_);
  glDeleteRenderbuffers(1, &depthRb_);
  glDeleteFramebuffers(1, &fbo_);
  glDeleteRenderbuffers(1, &resolveRb_);
  glDeleteFramebuffers(1, &resolveFbo_);
  fbo_ = colorRb_ = colorTex_ = depthTex_ = depthRb_ = vao_ = streamVbo_ = streamIbo_ = resolveFbo_ = resolveRb_ = 0;
}

Result GlBackend::reset(const PresentParameters& params) {
  if (!surface_.makeCurrent()) return kDeviceLost;
  // Everything made from resources goes; their memory copies come back on use.
  deleteObjects(core_->takeAllAndAdvance());
  shaders_.clear();
  // GL keeps a deleted program alive while it is in use; letting go of it here allows it to be
  // freed.
  glUseProgram(0);
  destroyOwned();
  return createOwned(params);
}

// Runs at the start of draw and present, where the context is expected to be current. The check
// spares the common case, with nothing waiting, the taking of a list.
void GlBackend::flushDeletes() {
  if (core_->hasPending()) deleteObjects(core_->takePending());
}

// Binds the framebuffer and the vertex array that clear and draw take for granted.
Result GlBackend::beginScene() {
  if (!surface_.makeCurrent()) return kDeviceLost;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glBindVertexArray(vao_);
  return kOk;
}

// Fills the part of each rectangle that lies inside the viewport, the scissor rectangle if
// enabled, and the back buffer. Null rects means one pass over the whole viewport, while a
// non-null list with a count of 0 clears nothing.
Result GlBackend::clear(DeviceState& state, uint32_t flags, Color color, float z, uint32_t stencil,
                        const Rect* rects, uint32_t rectCount) {
  GLbitfield bits = 0;
  if (flags & ClearFlag::Target) {
    bits |= GL_COLOR_BUFFER_BIT;
    float c[4];
    colorOf(color, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    // glClear obeys the write masks, so each buffer's mask is opened first; otherwise a state left
    // by the last draw would hold the clear back.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  // Without a depth buffer the depth and stencil flags are dropped. If no other flag remains, the
  // call succeeds without doing anything.
  if (hasDepth_ && (flags & ClearFlag::ZBuffer)) {
    bits |= GL_DEPTH_BUFFER_BIT;
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    glDepthMask(GL_TRUE);
  }
  if (hasDepth_ && (flags & ClearFlag::Stencil)) {
    bits |= GL_STENCIL_BUFFER_BIT;
    glClearStencil(GLint(stencil));
    glStencilMask(0xFF);
  }
  if (bits == 0) return kOk;
  const Viewport& vp = state.viewport;
  Rect viewRect{int32_t(vp.x), int32_t(vp.y), int32_t(vp.x + vp.width), int32_t(vp.y + vp.height)};
  if (rsGlBackend(state, RenderState::ScissorTestEnable)) {
    const Rect& c = state.scissor;
    viewRect = {std::max(viewRect.left, c.left), std::max(viewRect.top, c.top), std::min(viewRect.right, c.right),
                std::min(viewRect.bottom, c.bottom)};
  }
  const uint32_t count = rects ? rectCount : 1;
  bool scissor = scissorOn_;  // as the last draw left it
  for (uint32_t i = 0; i < count; ++i) {
    const Rect r = rects ? rects[i] : viewRect;
    const int32_t left = std::max({r.left, viewRect.left, 0});
    const int32_t top = std::max({r.top, viewRect.top, 0});
    const int32_t right = std::min({r.right, viewRect.right, int32_t(width_)});
    const int32_t bottom = std::min({r.bottom, viewRect.bottom, int32_t(height_)});
    // Rectangles that miss the visible part come out empty or inverted. glScissor would reject
    // their negative sizes.
    if (right <= left || bottom <= top) continue;
    // The whole back buffer, the common case, clears without the scissor:
    // the renderer then clears whole tiles at once.
    const bool ganz = left == 0 && top == 0 && right == int32_t(width_) && bottom == int32_t(height_);
    // A full clear wants the test off and a partial one wants it on, so equal values mean that GL
    // is in the wrong state. Tracking it in scissor avoids a switch for every rectangle.
    if (ganz == scissor) {
      if (ganz) glDisable(GL_SCISSOR_TEST);
      else glEnable(GL_SCISSOR_TEST);
      scissor = !ganz;
    }
    // GL counts rows from the bottom: with a height of 480, a rectangle from top 10 to bottom 110
    // starts at 480 - 110 = 370 and is 100 high.
    if (!ganz) glScissor(left, int32_t(height_) - bottom, right - left, bottom - top);
    // Buffers cleared straight through their texture are taken out of rest, and glClear handles
    // what is left, such as stencil or a renderbuffer.
    GLbitfield rest = bits;
    if (!ganz && colorTex_ && (bits & GL_COLOR_BUFFER_BIT)) {
      // The colour's bytes in memory order are blue, green, red, alpha.
      glClearTexSubImage(colorTex_, 0, left, int32_t(height_) - bottom, 0, right - left, bottom - top, 1, GL_BGRA,
                         GL_UNSIGNED_BYTE, &color);
      rest &= ~GLbitfield(GL_COLOR_BUFFER_BIT);
    }
    if (!ganz && depthTex_ && (bits & GL_DEPTH_BUFFER_BIT)) {
      const float depth = std::clamp(z, 0.0f, 1.0f);
      glClearTexSubImage(depthTex_, 0, left, int32_t(height_) - bottom, 0, right - left, bottom - top, 1,
                         GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
      rest &= ~GLbitfield(GL_DEPTH_BUFFER_BIT);
    }
    if (rest) glClear(rest);
  }
  if (scissor) glDisable(GL_SCISSOR_TEST);
  // The test is now off in GL, and recording this keeps present from switching it back on. The
  // next draw applies the real state again through the dirty bit.
  scissorOn_ = false;
  state.dirty |= Dirty::RasterStates;  // the write masks and the scissor come back from the states
  return kOk;
}

// Brings each unit in line with the state's textures, uploading where needed, and returns a mask
// of the stages that have one: stages 0 and 2 give 5. The mask goes into the shader key, so a
// failed upload makes the stage untextured.
uint32_t GlBackend::bindTextures(const DeviceState& state) {
  uint32_t textured = 0;
  const uint64_t generation = core_->generation();
  for (uint32_t i = 0; i < caps_.maxSimultaneousTextures; ++i) {
    Texture* t = state.textures[i].get();
    if (!t) {
      if (textures_[i].name != 0) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, 0);
        textures_[i] = ResourceCache{};
      }
      continue;
    }
    // Read before the upload, so that a change made during it still differs from the remembered
    // version and leads to another upload.
    const uint64_t version = t->version();
    if (!textures_[i].matches(t->id(), version, generation)) {
      // The unit is selected before the upload, so a texture bound along the way cannot disturb
      // another unit's remembered binding.
      glActiveTexture(GL_TEXTURE0 + i);
      const GLuint name = uploadTexture(*t, core_, upload_);
      glBindTexture(GL_TEXTURE_2D, name);
      // A failed upload leaves the entry empty, so the next draw tries again.
      textures_[i] = name ? ResourceCache{t->id(), version, generation, name} : ResourceCache{};
    }
    if (textures_[i].name) textured |= 1u << i;
  }
  return textured;
}

// Sends the whole group whenever any of it changed. Several of these settings are also altered by
// clear, which relies on this to bring them back.
void GlBackend::applyRasterStates(const DeviceState& s) {
  if (hasDepth_ && rsGlBackend(s, RenderState::ZEnable)) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(compareFunc(rsGlBackend(s, RenderState::ZFunc)));
  } else {
    // With the test disabled GL writes no depth either, whatever the depth mask below says.
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(rsGlBackend(s, RenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);
  if (rsGlBackend(s, RenderState::AlphaBlendEnable)) {
    glEnable(GL_BLEND);
    GLenum src, dst, srcA, dstA;
    blendPair(rsGlBackend(s, RenderState::SrcBlend), rsGlBackend(s, RenderState::DestBlend), src, dst);
    GLenum eq = blendEquation(rsGlBackend(s, RenderState::BlendOp)), eqA = eq;
    // Without separate alpha blending, the alpha channel uses the colour's factors and equation.
    if (rsGlBackend(s, RenderState::SeparateAlphaBlendEnable)) {
      blendPair(rsGlBackend(s, RenderState::SrcBlendAlpha), rsGlBackend(s, RenderState::DestBlendAlpha), srcA, dstA);
      eqA = blendEquation(rsGlBackend(s, RenderState::BlendOpAlpha));
    } else {
      srcA = src;
      dstA = dst;
    }
    glBlendFuncSeparate(src, dst, srcA, dstA);
    glBlendEquationSeparate(eq, eqA);
    float f[4];
    colorOf(rsGlBackend(s, RenderState::BlendFactor), f);
    // The constant that blendFactor's GL_CONSTANT_COLOR and its inverse refer to.
    glBlendColor(f[0], f[1], f[2], f[3]);
  } else {
    glDisable(GL_BLEND);
  }
  const uint32_t cull = rsGlBackend(s, RenderState::CullMode);
  if (cull == Cull::Clockwise || cull == Cull::CounterClockwise) {
    // The mode names the winding on screen that is culled.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Culling Clockwise declares counter-clockwise triangles to be the front, so removing back
    // faces removes the clockwise ones.
    glFrontFace(cull == Cull::Clockwise ? GL_CCW : GL_CW);
  } else {
    glDisable(GL_CULL_FACE);
  }
  const uint32_t fill = rsGlBackend(s, RenderState::FillMode);
  glPolygonMode(GL_FRONT_AND_BACK, fill == Fill::Point ? GL_POINT : fill == Fill::Wireframe ? GL_LINE : GL_FILL);
  const uint32_t mask = rsGlBackend(s, RenderState::ColorWriteEnable);
  // Bits 0 to 3 enable red, green, blue and alpha: a mask of 7 writes the colour and leaves the
  // stored alpha alone.
  glColorMask(mask & 1, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1);
  // Only the slope part of the depth bias goes through polygon offset. The constant part reaches
  // the shader as a uniform in uploadUniforms.
  const float slope = bitsFloat(rsGlBackend(s, RenderState::SlopeScaleDepthBias));
  if (slope != 0.0f) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(slope, 0.0f);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  // GL rejects point sizes of 0 or less, so the size is held at 1 or more.
  glPointSize(std::max(1.0f, bitsFloat(rsGlBackend(s, RenderState::PointSize))));
  scissorOn_ = rsGlBackend(s, RenderState::ScissorTestEnable) != 0;
  if (scissorOn_) {
    const Rect& c = s.scissor;
    glEnable(GL_SCISSOR_TEST);
    // The same bottom-up flip as in clear. An inverted rectangle gets size 0, which lets nothing
    // through, where a negative size would be an error and leave the previous rectangle in force.
    glScissor(c.left, int32_t(height_) - c.bottom, std::max(0, c.right - c.left), std::max(0, c.bottom - c.top));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

void GlBackend::applySamplers(const DeviceState& s) {
  for (uint32_t i = 0; i < caps_.maxSimultaneousTextures; ++i) {
    const uint32_t* st = s.samplers[i];
    const uint32_t minF = st[uint32_t(SamplerState::MinFilter)], magF = st[uint32_t(SamplerState::MagFilter)];
    const uint32_t mipF = st[uint32_t(SamplerState::MipFilter)];
    const bool minLinear = minF == TextureFilter::Linear || minF == TextureFilter::Anisotropic;
    // GL packs the minification and mipmap filters into one value. Linear with mip Point becomes
    // GL_LINEAR_MIPMAP_NEAREST; a mip filter below Point keeps the plain filter, which reads the
    // base level only.
    GLenum minGl = minLinear ? GL_LINEAR : GL_NEAREST;
    if (mipF == TextureFilter::Point) minGl = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    if (mipF >= TextureFilter::Linear) minGl = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    const GLuint sampler = samplers_[i];
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GLint(minGl));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                        magF == TextureFilter::Linear || magF == TextureFilter::Anisotropic ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GLint(addressMode(st[uint32_t(SamplerState::AddressU)])));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GLint(addressMode(st[uint32_t(SamplerState::AddressV)])));
    float border[4];
    colorOf(st[uint32_t(SamplerState::BorderColor)], border);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, bitsFloat(st[uint32_t(SamplerState::MipMapLodBias)]));
    // MaxMipLevel names the largest picture that may be used, which is the lowest level number: 2
    // keeps levels 0 and 1 from being sampled.
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, float(st[uint32_t(SamplerState::MaxMipLevel)]));
    // The parameter is an error where anisotropic filtering is not supported. The level is held at
    // 1 or more because GL refuses less, and 1 turns the effect off for the other filters.
    if (anisotropy_) {
      const bool aniso = minF == TextureFilter::Anisotropic || magF == TextureFilter::Anisotropic;
      const uint32_t level = std::clamp<uint32_t>(st[uint32_t(SamplerState::MaxAnisotropy)], 1, caps_.maxAnisotropy);
      glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, aniso ? float(level) : 1.0f);
    }
  }
}

void GlBackend::applyViewport(const DeviceState& s) {
  const Viewport& vp = s.viewport;
  // The origin moves to the bottom left: with a height of 480, a viewport at y 0 that is 100 high
  // starts at row 380.
  glViewport(GLint(vp.x), GLint(height_) - GLint(vp.y + vp.height), GLsizei(vp.width), GLsizei(vp.height));
  glDepthRange(vp.minZ, vp.maxZ);
}

// Uniform values live in the program object, so a newly selected program needs every group, which
// is what all asks for. Otherwise only the groups named by dirty are sent. program_ must be set
// and in use.
void GlBackend::uploadUniforms(const DeviceState& s, uint32_t dirty, bool all) {
  ShaderProgram& p = *program_;
  if (all || (dirty & Dirty::Transforms)) {
    // Vectors are rows here, so world comes before view. Sending the matrices untransposed makes
    // GL read the rows as columns, which suits a shader that puts the matrix on the left of the
    // vector.
    const Matrix worldView = s.world * s.view;
    if (p.worldView >= 0) glUniformMatrix4fv(p.worldView, 1, GL_FALSE, &worldView.m[0][0]);
    // A changed world matrix does not touch the projection, so it is left out then. This test is
    // nested in the Transforms one: a projection change must raise bits that both masks cover.
    if (p.projection >= 0 && (all || (dirty & Dirty::ViewProjection)))
      glUniformMatrix4fv(p.projection, 1, GL_FALSE, &s.projection.m[0][0]);
    if (p.worldViewProjection >= 0) {
      const Matrix placed = worldView * s.projection;
      glUniformMatrix4fv(p.worldViewProjection, 1, GL_FALSE, &placed.m[0][0]);
    }
    if (p.normalMatrix >= 0) {
      float n[9];
      normalMatrix(worldView, n);
      glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, n);
    }
  }
  if (all || (dirty & Dirty::Viewport)) {
    const Viewport& vp = s.viewport;
    glUniform4f(p.viewport, float(vp.x), float(vp.y), float(vp.width), float(vp.height));
  }
  if (all || (dirty & Dirty::StateValues)) {
    // The position in this list is both the index into p.values and the bit number in changed, so
    // the tests below depend on the order: 64 is AlphaRef, entry 6.
    static constexpr RenderState kValues[8] = {RenderState::TextureFactor, RenderState::FogColor,
                                               RenderState::Ambient,       RenderState::FogStart,
                                               RenderState::FogEnd,        RenderState::FogDensity,
                                               RenderState::AlphaRef,      RenderState::DepthBias};
    uint32_t changed = 0;
    for (uint32_t i = 0; i < 8; ++i) {
      const uint32_t v = rsGlBackend(s, kValues[i]);
      // Each program remembers the values it was last sent, so switching back to it resends only
      // what differs. valuesSent forces all eight the first time.
      if (!p.valuesSent || p.values[i] != v) changed |= 1u << i;
      p.values[i] = v;
    }
    p.valuesSent = true;
    float c[4];
    if (changed & 1) {
      colorOf(p.values[0], c);
      glUniform4fv(p.tfactor, 1, c);
    }
    if (changed & 2) {
      colorOf(p.values[1], c);
      glUniform4fv(p.fogColor, 1, c);
    }
    if (changed & 4) {
      colorOf(p.values[2], c);
      glUniform4fv(p.globalAmbient, 1, c);
    }
    // Fog start, end and density share one vector, so a change to one of them sends all three.
    if (changed & (8 | 16 | 32)) {
      glUniform4f(p.fogParams, bitsFloat(p.values[3]), bitsFloat(p.values[4]), bitsFloat(p.values[5]), 0.0f);
    }
    // Only the low byte counts, and it is sent as 0 to 255, not scaled to 0 to 1.
    if (changed & 64) glUniform1f(p.alphaRef, float(p.values[6] & 0xFF));
    if (changed & 128) glUniform1f(p.depthBias, bitsFloat(p.values[7]));
  }
  if (all || (dirty & Dirty::Material)) {
    const Material& m = s.material;
    // Four floats are read from the address of r, so the colour's members must lie next to each
    // other in red, green, blue, alpha order.
    glUniform4fv(p.matDiffuse, 1, &m.diffuse.r);
    glUniform4fv(p.matAmbient, 1, &m.ambient.r);
    glUniform4fv(p.matSpecular, 1, &m.specular.r);
    glUniform4fv(p.matEmissive, 1, &m.emissive.r);
    glUniform1f(p.matPower, m.power);
  }
  // Lights are placed in view space: the world matrix does not move them.
  if ((all || (dirty & (Dirty::Lights | Dirty::ViewProjection))) && lightCount_ > 0 && p.lightDiffuse >= 0) {
    // The arrays hold eight lights, at four or three floats each. kMaxActiveLights must not grow
    // beyond 8 without enlarging them.
    float diffuse[32], specular[32], ambient[32], atten[32], spot[32], pos[24], dir[24];
    for (uint32_t i = 0; i < lightCount_; ++i) {
      const Light& l = lights_[i]->light;
      std::memcpy(diffuse + 4 * i, &l.diffuse.r, 16);
      std::memcpy(specular + 4 * i, &l.specular.r, 16);
      std::memcpy(ambient + 4 * i, &l.ambient.r, 16);
      // A range of 0 or less is replaced by nearly the largest float, so the light has practically
      // no limit.
      const float a[4] = {l.attenuation0, l.attenuation1, l.attenuation2, l.range > 0 ? l.range : 3.4e38f};
      std::memcpy(atten + 4 * i, a, 16);
      // theta and phi are full cone angles in radians, sent as cosines of their halves: 1.0472, or
      // 60 degrees, becomes about 0.866.
      const float sp[4] = {std::cos(l.theta / 2), std::cos(l.phi / 2), l.falloff, 0};
      std::memcpy(spot + 4 * i, sp, 16);
      const Vector3 v = transformPoint(l.position, s.view), d = transformDirection(l.direction, s.view);
      std::memcpy(pos + 3 * i, &v.x, 12);
      std::memcpy(dir + 3 * i, &d.x, 12);
    }
    const auto n = GLsizei(lightCount_);
    glUniform4fv(p.lightDiffuse, n, diffuse);
    glUniform4fv(p.lightSpecular, n, specular);
    glUniform4fv(p.lightAmbient, n, ambient);
    glUniform4fv(p.lightAtten, n, atten);
    glUniform4fv(p.lightSpot, n, spot);
    glUniform3fv(p.lightPos, n, pos);
    glUniform3fv(p.lightDir, n, dir);
  }
}

// Points the attributes at buffer, starting at byte base, and returns early when nothing differs
// from the last call. attributes_ must mirror what vao_ really holds, so vertex setup made
// elsewhere has to invalidate it.
void GlBackend::setAttributes(GLuint buffer, uintptr_t base, uint32_t stride, uint32_t fvf,
                              const VertexLayout& layout) {
  // With separate formats (and a stride GL reads as the program means it:
  // 0 there is one vertex for all) the layout is given once per vertex
  // format and a new buffer is a single binding, where pointers are given
  // anew for every attribute.
  const bool separate = separateFormats_ && stride != 0;
  const bool sameFormat = separate && attributes_.formatSet && attributes_.fvf == fvf;
  if (attributes_.buffer == buffer && attributes_.base == base && attributes_.stride == stride &&
      attributes_.fvf == fvf && attributes_.formatSet == separate)
    return;
  uint32_t enabled = attributes_.enabled;
  if (!sameFormat) {
    // glVertexAttribPointer takes whichever buffer is bound at the time of the call, so this comes
    // before the attributes. The separate path names its buffer in glBindVertexBuffer instead.
    if (!separate) glBindBuffer(GL_ARRAY_BUFFER, buffer);
    enabled = 0;
    auto attrib = [&](GLuint index, int32_t offset, GLint size, GLenum type, GLboolean normalized) {
      // A negative offset means the vertex format lacks this attribute. Its bit stays clear, and
      // the loop below disables the array if it was on.
      if (offset < 0) return;
      if (separate) {
        glVertexAttribFormat(index, size, type, normalized, GLuint(offset));
        glVertexAttribBinding(index, 0);
      } else {
        glVertexAttribPointer(index, size, type, normalized, GLsizei(stride),
                              reinterpret_cast<const void*>(base + uintptr_t(offset)));
      }
      enabled |= 1u << index;
    };
    attrib(0, layout.position, layout.pretransformed ? 4 : 3, GL_FLOAT, GL_FALSE);
    attrib(1, layout.normal, 3, GL_FLOAT, GL_FALSE);
    // GL_BGRA in place of a component count makes GL swap the bytes of the packed colours, stored
    // as blue, green, red, alpha. GL accepts it only with normalised data.
    attrib(2, layout.diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
    attrib(3, layout.specular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
    for (uint32_t i = 0; i < layout.texSets; ++i)
      attrib(4 + i, layout.texOffset[i], layout.texComponents[i], GL_FLOAT, GL_FALSE);
    for (GLuint i = 0; i < 4 + kMaxTextureSets; ++i) {
      const bool want = (enabled >> i) & 1, have = (attributes_.enabled >> i) & 1;
      if (want && !have) glEnableVertexAttribArray(i);
      if (!want && have) glDisableVertexAttribArray(i);
    }
  }
  if (separate) glBindVertexBuffer(0, buffer, GLintptr(base), GLsizei(stride));
  // The pointer path overwrites the formats set by the separate path, so it records formatSet as
  // false and the next separate call sets them anew.
  attributes_ = {buffer, base, stride, fvf, enabled, separate};
}

// Makes the vertices and indices of one draw available to GL, uploading what is not there yet.
// False means an upload gave no name, and draw then leaves the primitive out.
bool GlBackend::bindVertices(const DrawSource& src, const VertexLayout& layout) {
  const uint32_t fvf = keyFvf_;
  const uint64_t coreId = core_->id(), generation = core_->generation();
  if (src.vertexBuffer) {
    auto* vb = const_cast<VertexBuffer*>(src.vertexBuffer);
    GLuint name = vb->uploadedName(coreId, generation);
    if (!name) {
      name = uploadBuffer(*vb, core_, GL_ARRAY_BUFFER);
      if (!name) return false;
      // GL may reuse the name of a deleted buffer, so an equal name does not prove that the
      // recorded setup still holds.
      attributes_.buffer = 0;  // force the pointers onto the (re)filled buffer
    }
    setAttributes(name, src.vertexOffset, src.stride, fvf, layout);
  } else {
    // Copies from vertex 0, not from minIndex, so the indices fit unchanged. With minIndex 10, 20
    // vertices and a stride of 24, that is 30 * 24 = 720 bytes.
    const size_t bytes = (size_t(src.minIndex) + src.vertexCount) * src.stride;
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    // Giving the buffer new storage for each draw lets the driver keep the old contents for draws
    // still in progress instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), src.userVertices, GL_STREAM_DRAW);
    attributes_.buffer = 0;
    setAttributes(streamVbo_, 0, src.stride, fvf, layout);
  }
  if (!src.indexed) return true;
  GLuint indexName = streamIbo_;
  if (src.indexBuffer) {
    auto* ib = const_cast<IndexBuffer*>(src.indexBuffer);
    indexName = ib->uploadedName(coreId, generation);
    if (!indexName) {
      indexName = uploadBuffer(*ib, core_, GL_ELEMENT_ARRAY_BUFFER);
      if (!indexName) return false;
      // Counts on uploadBuffer leaving the new buffer bound to the element target, so the binding
      // further down is skipped.
      boundIndexBuffer_ = indexName;
    }
  } else {
    const size_t size = src.indexFormat == Format::Index32 ? 4 : 2;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(size * src.elementCount), src.userIndices, GL_STREAM_DRAW);
    boundIndexBuffer_ = streamIbo_;
  }
  if (boundIndexBuffer_ != indexName) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexName);
    boundIndexBuffer_ = indexName;
  }
  return true;
}

// Brings GL in line with the state and issues one draw call. The order matters: the layout,
// texture mask and lights feed the shader key, the key selects the program, and the uniforms go to
// the program in use.
Result GlBackend::draw(DeviceState& state, PrimitiveType type, const DrawSource& src) {
  flushDeletes();
  if (state.fvf != decodedFvf_) {
    decodeVertexFormat(state.fvf, layout_);
    decodedFvf_ = state.fvf;
  }
  const uint32_t dirty = state.dirty;
  const uint32_t textured = bindTextures(state);
  if (dirty & Dirty::Lights) {
    lightCount_ = 0;
    for (const auto& [index, slot] : state.lights) {
      // Enabled lights beyond kMaxActiveLights are left out, in the order in which state.lights is
      // walked.
      if (!slot.enabled || lightCount_ == kMaxActiveLights) continue;
      lights_[lightCount_] = &slot;
      lightTypes_[lightCount_++] = static_cast<uint8_t>(slot.light.type);
    }
  }
  bool all = false;
  // The key depends only on what is tested here, so most draws can skip building it and looking it
  // up.
  if (!keyValid_ || (dirty & (Dirty::ShaderStates | Dirty::StageStates | Dirty::Lights)) || keyFvf_ != state.fvf ||
      keyTextured_ != textured) {
    key_ = makeFixedFunctionKey(state, layout_, textured, lightTypes_, lightCount_);
    keyValid_ = true;
    keyFvf_ = state.fvf;
    keyTextured_ = textured;
    ShaderProgram* program = shaders_.get(key_);
    if (!program) return kFail;
    if (program != program_) {
      glUseProgram(program->program);
      program_ = program;
      // The new program may hold values from long ago or none at all, and the dirty bits do not
      // tell, so everything is sent.
      all = true;
    }
  }
  if (dirty & Dirty::RasterStates) applyRasterStates(state);
  if (dirty & Dirty::Viewport) applyViewport(state);
  if (dirty & Dirty::Samplers) applySamplers(state);
  uploadUniforms(state, dirty, all);
  // Cleared before the vertices are bound: the states have reached GL by now, even if the draw is
  // then skipped.
  state.dirty = 0;
  if (!bindVertices(src, layout_)) return kOk;  // locked on another thread right now: skipped this frame
  const GLenum mode = primitiveMode(type);
  if (!src.indexed) {
    // Caller-supplied vertices were copied to the start of the stream buffer, so they begin at 0.
    glDrawArrays(mode, src.vertexBuffer ? src.baseVertex : 0, GLsizei(src.elementCount));
  } else {
    const bool wide = src.indexFormat == Format::Index32;
    const GLenum indexType = wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    // With a buffer bound, GL takes this pointer as a byte offset: startIndex 6 with 16-bit
    // indices gives 12. Streamed indices start at 0.
    const uintptr_t first = src.indexBuffer ? uintptr_t(src.startIndex) * (wide ? 4 : 2) : 0;
    // GL adds the base vertex to every index, so a different base needs no new attribute setup.
    glDrawElementsBaseVertex(mode, GLsizei(src.elementCount), indexType, reinterpret_cast<const void*>(first),
                             src.indexBuffer ? src.baseVertex : 0);
  }
  return kOk;
}

// Returns a framebuffer whose pixels can be read, resolving the samples first if there are any. In
// that case it changes the read and draw bindings and turns the scissor test off, so callers must
// restore them.
GLuint GlBackend::resolvedBackBuffer() {
  if (!resolveFbo_) return fbo_;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  // Blits obey the scissor test, and a rectangle left by a draw would cut the copy short.
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, GLint(width_), GLint(height_), 0, 0, GLint(width_), GLint(height_), GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  return resolveFbo_;
}

Result GlBackend::present() {
  if (!surface_.makeCurrent()) return kDeviceLost;
  flushDeletes();
  const GLuint target = surface_.framebuffer();
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  // If the surface's framebuffer is not complete the copy is skipped, yet the buffers are still
  // swapped.
  if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    const GLint w = GLint(surface_.width()), h = GLint(surface_.height());
    const bool scaled = w != GLint(width_) || h != GLint(height_);
    glDisable(GL_SCISSOR_TEST);
    bool shown = false;
    // GL cannot resolve and scale in one blit, so a picture of another size goes through the
    // resolve framebuffer first.
    if (resolveFbo_ && !scaled && directResolve_ != DirectResolve::No) {
      if (directResolve_ == DirectResolve::Unknown) {
        // Older errors are drained first, so that the check after the blit speaks of the blit
        // alone.
        while (glGetError() != GL_NO_ERROR) {
        }
      }
      glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
      glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      if (directResolve_ == DirectResolve::Unknown)
        directResolve_ = glGetError() == GL_NO_ERROR ? DirectResolve::Yes : DirectResolve::No;
      shown = directResolve_ == DirectResolve::Yes;
    }
    if (!shown) {
      const GLuint source = resolvedBackBuffer();
      glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
      // resolvedBackBuffer may have moved the draw binding to its own framebuffer, so the target
      // is bound again.
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
      glBlitFramebuffer(0, 0, GLint(width_), GLint(height_), 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                        scaled ? GL_LINEAR : GL_NEAREST);
    }
  }
  const bool swapped = surface_.swapBuffers();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // Draws reapply the scissor only when the raster states are dirty, so it has to be put back
  // here.
  if (scissorOn_) glEnable(GL_SCISSOR_TEST);
  return swapped ? kOk : kDeviceLost;
}

Result GlBackend::readBackBuffer(uint32_t& width, uint32_t& height, std::vector<Color>& pixels) {
  if (!surface_.makeCurrent()) return kDeviceLost;
  width = width_;
  height = height_;
  pixels.assign(size_t(width_) * height_, 0);
  // The samples are resolved first, since glReadPixels cannot read a multisampled framebuffer.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedBackBuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Row length 0 means rows as wide as the picture. At 4 bytes per pixel the alignment adds no
  // padding, so the rows fill the vector without gaps.
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(0, 0, GLsizei(width_), GLsizei(height_), GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows start at the bottom; the picture's first row is its top.
  for (uint32_t y = 0; y < height_ / 2; ++y)
    std::swap_ranges(pixels.begin() + std::ptrdiff_t(y) * width_, pixels.begin() + std::ptrdiff_t(y + 1) * width_,
                     pixels.begin() + std::ptrdiff_t(height_ - 1 - y) * width_);
  // The stored alpha is whatever drawing left behind, so formats without alpha report 255.
  if (opaqueBackBuffer_)
    for (Color& c : pixels) c |= 0xFF000000u;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (scissorOn_) glEnable(GL_SCISSOR_TEST);
  return kOk;
}

}  // namespace

// Empties out before anything else, so after a failure it holds no device, not even a previous
// one. The surface is kept by reference and must outlive the device.
Result Device::create(Surface& surface, const PresentParameters& params, std::unique_ptr<Device>& out) {
  out.reset();
  auto backend = std::make_unique<GlBackend>(surface);
  const Result r = backend->init(params);
  if (failed(r)) return r;
  out.reset(new Device(std::move(backend), params));
  return kOk;
}

}  // namespace platform::gfx

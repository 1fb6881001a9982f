// Draw calls per second of the graphics device: 10,000 small indexed meshes,
// each with its own buffers and two state changes (world matrix and texture
// factor), against the same scene drawn with raw GL calls.
//
// The raw scene draws twice: with the very program the device generates for
// this state (so both sides ask the same of the GL and the ratio vs_raw_gl
// is what the device itself adds), and with a minimal hand-written program
// (shader_cost: what the generated program costs the renderer over it; with
// Mesa's software renderer that is most of the frame's difference).
//
// All scenes are measured in the one benchmark, frame by frame in turn, so
// the ratios need nothing from any other benchmark. Each draws on its own
// context (the device keeps its own record of GL state, which raw calls on a
// shared context would falsify), and all set up the same: a 24-bit depth
// buffer with the depth test on, the four vertex attributes of the format
// enabled, the frame cleared first and read back at the end, which waits for
// it to finish. The benchmark's time is the device's frame; raw_ms and
// device_ms are the median frames, and each ratio is the median of the
// ratios of frames drawn one right after the other, which a machine busy
// with other work disturbs far less than sums or separate medians.
//
// The software renderer gathers each frame's draws in memory it takes from
// the C library's heap and hands back when the frame is done. By default the
// C library returns the top of the heap to the kernel once enough of it is
// free, and the next frame faults those pages back in, zeroed, one by one:
// thousands of faults in a frame of one repetition, a few dozen in the next,
// depending only on where other allocations happen to lie in the heap. With
// the renderer on a single core a frame then took up to 140 ms instead of 30.
// The ratio of two frames drawn one right after the other hides most of it,
// raw_ms and device_ms do not. So the whole run keeps freed heap memory and
// never moves large blocks to separate mappings: both sides draw with their
// memory already mapped, which neither side's own work decides.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "BenchGroessen.h"
#include "BenchSpeicher.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/EglSurface.h"
#include "platform/gfx/FixedFunctionKey.h"
#include "platform/gfx/VertexFormat.h"

namespace {

using namespace platform::gfx;
using Clock = std::chrono::steady_clock;

constexpr int kMeshes = 10000;
constexpr uint32_t kSize = 64;

struct Vertex {
  float x, y, z, nx, ny, nz, u, v, u2, v2;
};
static_assert(sizeof(Vertex) == 40);

// A small quad at mesh i's place on a grid.
void meshVertices(int i, Vertex out[4]) {
  const float x = float(i % 100) / 50.0f - 1.0f, y = float(i / 100) / 50.0f - 1.0f, s = 0.015f;
  out[0] = {x, y, 0.5f, 0, 0, -1, 0, 0, 0, 0};
  out[1] = {x, y + s, 0.5f, 0, 0, -1, 0, 1, 0, 0};
  out[2] = {x + s, y + s, 0.5f, 0, 0, -1, 1, 1, 0, 0};
  out[3] = {x + s, y, 0.5f, 0, 0, -1, 1, 0, 0, 0};
}
const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};

float worldOffset(int i) { return float(i & 1) * 0.001f; }
uint32_t factorGreen(int i) { return uint32_t(i & 255); }

// A program of the raw scene: its sources and the names of the uniforms it
// takes the world matrix and the colour through.
struct RawProgram {
  std::string vertex, fragment;
  const char* world;
  const char* color;
};

// The least program for the picture: the device's placement of pixel
// centres (it decides edges through a row of centres the program's way, the
// same shift of the 64-pixel viewport here) and a flat colour.
RawProgram minimalProgram() {
  return {"#version 330 core\n"
          "layout(location=0) in vec3 p;\nlayout(location=1) in vec3 n;\n"
          "layout(location=4) in vec2 t0;\nlayout(location=5) in vec2 t1;\n"
          "uniform mat4 w;\nout vec2 v0;\nout vec2 v1;\n"
          "void main(){gl_Position=w*vec4(p,1.0);\n"
          "  gl_Position.xy+=vec2(1.0/64.0,(0.0078125-1.0)/64.0)*gl_Position.w;v0=t0;v1=t1;}\n",
          "#version 330 core\nuniform vec4 c;\nin vec2 v0;\nin vec2 v1;\nout vec4 o;\nvoid main(){o=c;}\n", "w",
          "c"};
}

// The states both scenes draw with.
constexpr uint32_t kFvf = Fvf::PosNormalTex2;

// The program the device generates for the scene's states, taken from the
// generator the device uses: the raw scene then asks the same of the GL.
RawProgram deviceProgram() {
  PresentParameters params;
  params.backBufferWidth = params.backBufferHeight = kSize;
  params.enableAutoDepthStencil = true;
  DeviceState state;
  state.setDefaults(params, kSize, kSize);
  state.renderStates[uint32_t(RenderState::Lighting)] = 0;
  state.renderStates[uint32_t(RenderState::CullMode)] = Cull::None;
  state.renderStates[uint32_t(RenderState::ZFunc)] = Cmp::LessEqual;
  state.stages[0][uint32_t(TextureStageState::ColorOp)] = TextureOp::SelectArg1;
  state.stages[0][uint32_t(TextureStageState::ColorArg1)] = TextureArg::TFactor;
  VertexLayout layout;
  decodeVertexFormat(kFvf, layout);
  const FixedFunctionKey key = makeFixedFunctionKey(state, layout, 0, nullptr, 0);
  return {vertexShaderSource(key), fragmentShaderSource(key), "u_worldViewProjection", "u_tfactor"};
}

// The scene in plain GL 3.3 on its own context: what the device must do at
// the least for the same picture.
class RawScene {
 public:
  bool init(const RawProgram& source, std::string& error) {
    surface_ = EglSurface::create(kSize, kSize, error);
    if (!surface_) return false;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(2, rb_);
    glBindRenderbuffer(GL_RENDERBUFFER, rb_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, rb_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kSize, kSize);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb_[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      error = "raw GL back buffer incomplete";
      return false;
    }
    glViewport(0, 0, kSize, kSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    const char* vs = source.vertex.c_str();
    const char* fs = source.fragment.c_str();
    program_ = glCreateProgram();
    for (auto [type, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
      GLuint s = glCreateShader(type);
      glShaderSource(s, 1, &src, nullptr);
      glCompileShader(s);
      glAttachShader(program_, s);
      glDeleteShader(s);
    }
    glLinkProgram(program_);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
      error = "raw GL program does not link";
      return false;
    }
    glUseProgram(program_);
    world_ = glGetUniformLocation(program_, source.world);
    color_ = glGetUniformLocation(program_, source.color);
    if (world_ < 0 || color_ < 0) {
      error = "raw GL program lacks its uniforms";
      return false;
    }
    // What the device's program takes besides: the viewport it places pixel
    // centres by and no depth bias (absent from the minimal program).
    glUniform4f(glGetUniformLocation(program_, "u_viewport"), 0.0f, 0.0f, float(kSize), float(kSize));
    glUniform1f(glGetUniformLocation(program_, "u_depthBias"), 0.0f);
    // One vertex array object whose buffer changes per mesh, as the device
    // does it. The layout is given once and each mesh binds only its buffer:
    // with Mesa's software renderer that frame took 5-7 % less time than
    // giving the four attribute pointers anew for every mesh, so it is the
    // least a program must ask of the GL for this picture.
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    for (auto [attribute, offset, size] : {std::tuple{0u, offsetof(Vertex, x), 3}, std::tuple{1u, offsetof(Vertex, nx), 3},
                                           std::tuple{4u, offsetof(Vertex, u), 2}, std::tuple{5u, offsetof(Vertex, u2), 2}}) {
      glEnableVertexAttribArray(attribute);
      glVertexAttribFormat(attribute, size, GL_FLOAT, GL_FALSE, GLuint(offset));
      glVertexAttribBinding(attribute, 0);
    }
    buffers_.resize(2 * kMeshes);
    glGenBuffers(2 * kMeshes, buffers_.data());
    for (int i = 0; i < kMeshes; ++i) {
      Vertex v[4];
      meshVertices(i, v);
      glBindBuffer(GL_ARRAY_BUFFER, buffers_[2 * i]);
      glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STATIC_DRAW);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[2 * i + 1]);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kIndices, kIndices, GL_STATIC_DRAW);
    }
    return true;
  }

  ~RawScene() {
    if (!surface_ || !surface_->makeCurrent()) return;
    glDeleteBuffers(GLsizei(buffers_.size()), buffers_.data());
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
    glDeleteRenderbuffers(2, rb_);
    glDeleteFramebuffers(1, &fbo_);
  }

  void frame(std::vector<Color>& pixels) {
    surface_->makeCurrent();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Matrix world;
    for (int i = 0; i < kMeshes; ++i) {
      world.m[3][0] = worldOffset(i);
      // Row-vector matrix stored by rows: GL sees its transpose, as the device's shader does.
      glUniformMatrix4fv(world_, 1, GL_FALSE, &world.m[0][0]);
      glUniform4f(color_, 1.0f, float(factorGreen(i)) / 255.0f, 128.0f / 255.0f, 1.0f);
      glBindVertexBuffer(0, buffers_[2 * i], 0, sizeof(Vertex));
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[2 * i + 1]);
      glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    }
    pixels.resize(size_t(kSize) * kSize);
    glReadPixels(0, 0, kSize, kSize, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
  }

 private:
  std::unique_ptr<EglSurface> surface_;
  GLuint fbo_ = 0, rb_[2] = {}, program_ = 0, vao_ = 0;
  GLint world_ = -1, color_ = -1;
  std::vector<GLuint> buffers_;
};

// The same scene through the device on a context of its own.
class DeviceScene {
 public:
  bool init(std::string& error) {
    surface_ = EglSurface::create(kSize, kSize, error);
    if (!surface_) return false;
    PresentParameters params;
    params.backBufferWidth = params.backBufferHeight = kSize;
    params.enableAutoDepthStencil = true;
    params.autoDepthStencilFormat = Format::D24X8;
    if (Device::create(*surface_, params, device_) != kOk) {
      error = "no device";
      return false;
    }
    vbs_.resize(kMeshes);
    ibs_.resize(kMeshes);
    for (int i = 0; i < kMeshes; ++i) {
      Vertex v[4];
      meshVertices(i, v);
      void* data = nullptr;
      if (device_->createVertexBuffer(sizeof v, Usage::WriteOnly, kFvf, Pool::Managed, vbs_[i]) != kOk ||
          device_->createIndexBuffer(sizeof kIndices, Usage::WriteOnly, Format::Index16, Pool::Managed, ibs_[i]) !=
              kOk) {
        error = "no buffers";
        return false;
      }
      vbs_[i]->lock(0, 0, &data);
      std::memcpy(data, v, sizeof v);
      vbs_[i]->unlock();
      ibs_[i]->lock(0, 0, &data);
      std::memcpy(data, kIndices, sizeof kIndices);
      ibs_[i]->unlock();
    }
    device_->setRenderState(RenderState::Lighting, 0);
    device_->setRenderState(RenderState::CullMode, Cull::None);
    device_->setRenderState(RenderState::ZEnable, 1);
    device_->setRenderState(RenderState::ZFunc, Cmp::LessEqual);
    device_->setRenderState(RenderState::ZWriteEnable, 1);
    device_->setTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
    device_->setTextureStageState(0, TextureStageState::ColorArg1, TextureArg::TFactor);
    device_->setFVF(kFvf);
    return true;
  }

  ~DeviceScene() {
    vbs_.clear();
    ibs_.clear();
    device_.reset();  // before its surface
  }

  void frame(std::vector<Color>& pixels) {
    device_->beginScene();
    device_->clear(ClearFlag::Target | ClearFlag::ZBuffer, 0xFF000000u, 1.0f, 0);
    Matrix world;
    for (int i = 0; i < kMeshes; ++i) {
      world.m[3][0] = worldOffset(i);
      device_->setTransform(TransformType::World, world);
      device_->setRenderState(RenderState::TextureFactor, argb(255, 255, factorGreen(i), 128));
      device_->setStreamSource(0, vbs_[i], 0, sizeof(Vertex));
      device_->setIndices(ibs_[i]);
      device_->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2);
    }
    device_->endScene();
    uint32_t w = 0, h = 0;
    device_->readBackBuffer(w, h, pixels);
  }

 private:
  std::unique_ptr<EglSurface> surface_;
  std::unique_ptr<Device> device_;
  std::vector<std::shared_ptr<VertexBuffer>> vbs_;
  std::vector<std::shared_ptr<IndexBuffer>> ibs_;
};

// The raw picture's rows start at the bottom, the device's at the top. Some
// meshes must show, or equal pictures would prove nothing.
bool samePicture(const std::vector<Color>& raw, const std::vector<Color>& device) {
  if (raw.size() != device.size()) return false;
  bool drawn = false;
  for (uint32_t y = 0; y < kSize; ++y)
    for (uint32_t x = 0; x < kSize; ++x) {
      const Color d = device[y * kSize + x] | 0xFF000000u;
      if ((raw[(kSize - 1 - y) * kSize + x] | 0xFF000000u) != d) return false;
      drawn |= d != 0xFF000000u;
    }
  return drawn;
}

double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
  return values[values.size() / 2];
}

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_DeviceDrawVsRawGl(benchmark::State& state) {
  // Before any scene exists, so that all of them live in the heap kept this way.
  BenchSpeicherBehalten();
  std::string error;
  RawScene raw, rawMinimal;
  DeviceScene device;
  if (!raw.init(deviceProgram(), error) || !rawMinimal.init(minimalProgram(), error) || !device.init(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<Color> rawPixels, minimalPixels, devicePixels;
  // First use: uploads and shader variants stay out of the timing.
  for (int i = 0; i < 3; ++i) {
    raw.frame(rawPixels);
    rawMinimal.frame(minimalPixels);
    device.frame(devicePixels);
  }
  if (!samePicture(rawPixels, devicePixels) || !samePicture(minimalPixels, devicePixels)) {
    state.SkipWithError("the raw GL and device scenes draw different pictures");
    return;
  }
  std::vector<double> rawFrames, deviceFrames, ratios, shaderCosts;
  bool deviceFirst = false;
  for (auto _ : state) {
    // Each side is first every other time, so neither always finds the
    // other's leftovers (caches, the renderer's threads winding down).
    double rawFrame = 0, deviceFrame = 0;
    const auto rawMeasure = [&] {
      const auto start = Clock::now();
      raw.frame(rawPixels);
      rawFrame = seconds(start);
    };
    const auto deviceMeasure = [&] {
      const auto start = Clock::now();
      device.frame(devicePixels);
      deviceFrame = seconds(start);
    };
    if (deviceFirst) deviceMeasure();
    rawMeasure();
    if (!deviceFirst) deviceMeasure();
    const auto start = Clock::now();
    rawMinimal.frame(minimalPixels);
    const double minimal = seconds(start);
    rawFrames.push_back(rawFrame);
    deviceFrames.push_back(deviceFrame);
    state.SetIterationTime(deviceFrame);
    ratios.push_back(deviceFrame / rawFrame);
    shaderCosts.push_back(rawFrame / minimal);
    deviceFirst = !deviceFirst;
  }
  state.SetItemsProcessed(state.iterations() * kMeshes);
  if (!samePicture(rawPixels, devicePixels) || !samePicture(minimalPixels, devicePixels)) {
    state.SkipWithError("the raw GL and device scenes drew different pictures while measured");
    return;
  }
  if (!rawFrames.empty()) {
    state.counters["raw_ms"] = median(rawFrames) * 1e3;
    state.counters["device_ms"] = median(deviceFrames) * 1e3;
    state.counters["vs_raw_gl"] = median(ratios);
    state.counters["shader_cost"] = median(shaderCosts);
  }
}

BENCHMARK(BM_DeviceDrawVsRawGl)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(BenchMindestzeit(2.0));

}  // namespace

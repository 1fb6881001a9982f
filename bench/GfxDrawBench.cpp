// Draw calls per second of the graphics device: 10,000 small indexed meshes,
// each with its own buffers and two state changes (world matrix and texture
// factor), against the same scene drawn with raw GL calls in the same run.
// The layer's benchmark reports its cost per draw as a ratio to the raw one.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/gfx/EglSurface.h"
#include "platform/gfx/VertexFormat.h"

namespace {

using namespace platform::gfx;

constexpr int kMeshes = 10000;
constexpr uint32_t kSize = 64;

struct Vertex {
  float x, y, z, nx, ny, nz, u, v, u2, v2;
};

// A small quad at mesh i's place on a grid.
void meshVertices(int i, Vertex out[4]) {
  const float x = float(i % 100) / 50.0f - 1.0f, y = float(i / 100) / 50.0f - 1.0f, s = 0.015f;
  out[0] = {x, y, 0.5f, 0, 0, -1, 0, 0, 0, 0};
  out[1] = {x, y + s, 0.5f, 0, 0, -1, 0, 1, 0, 0};
  out[2] = {x + s, y + s, 0.5f, 0, 0, -1, 1, 1, 0, 0};
  out[3] = {x + s, y, 0.5f, 0, 0, -1, 1, 0, 0, 0};
}
const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};

double gRawNsPerDraw = 0;

double nsPerDraw(std::chrono::steady_clock::time_point start, benchmark::IterationCount iterations) {
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  return iterations > 0 ? ns / double(iterations * kMeshes) : 0.0;
}

void BM_RawGl(benchmark::State& state) {
  std::string error;
  auto surface = EglSurface::create(kSize, kSize, error);
  if (!surface) {
    state.SkipWithError(error.c_str());
    return;
  }
  GLuint fbo, rb;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
  glViewport(0, 0, kSize, kSize);
  const char* vs =
      "#version 330 core\nlayout(location=0) in vec3 p;\nuniform mat4 w;\nvoid main(){gl_Position=w*vec4(p,1.0);}\n";
  const char* fs = "#version 330 core\nuniform vec4 c;\nout vec4 o;\nvoid main(){o=c;}\n";
  GLuint program = glCreateProgram();
  for (auto [type, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    glAttachShader(program, s);
  }
  glLinkProgram(program);
  glUseProgram(program);
  const GLint w = glGetUniformLocation(program, "w"), c = glGetUniformLocation(program, "c");
  // One vertex array object whose sources change per mesh, as the device does it.
  GLuint vao;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glEnableVertexAttribArray(0);
  std::vector<GLuint> buffers(2 * kMeshes);
  glGenBuffers(2 * kMeshes, buffers.data());
  for (int i = 0; i < kMeshes; ++i) {
    Vertex v[4];
    meshVertices(i, v);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[2 * i]);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2 * i + 1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kIndices, kIndices, GL_STATIC_DRAW);
  }
  Matrix world;
  auto frame = [&] {
    for (int i = 0; i < kMeshes; ++i) {
      world.m[3][0] = float(i & 1) * 0.001f;
      glUniformMatrix4fv(w, 1, GL_FALSE, &world.m[0][0]);
      glUniform4f(c, 1.0f, float(i & 255) / 255.0f, 0.5f, 1.0f);
      glBindBuffer(GL_ARRAY_BUFFER, buffers[2 * i]);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2 * i + 1]);
      glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    }
    glFinish();
  };
  for (int i = 0; i < 3; ++i) frame();  // first use: uploads and shader variants stay out of the timing
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) frame();
  state.SetItemsProcessed(state.iterations() * kMeshes);
  gRawNsPerDraw = nsPerDraw(start, state.iterations());
  glDeleteBuffers(2 * kMeshes, buffers.data());
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
  glDeleteRenderbuffers(1, &rb);
  glDeleteFramebuffers(1, &fbo);
}

void BM_DeviceDraw(benchmark::State& state) {
  std::string error;
  auto surface = EglSurface::create(kSize, kSize, error);
  if (!surface) {
    state.SkipWithError(error.c_str());
    return;
  }
  PresentParameters params;
  params.backBufferWidth = params.backBufferHeight = kSize;
  std::unique_ptr<Device> device;
  if (Device::create(*surface, params, device) != kOk) {
    state.SkipWithError("no device");
    return;
  }
  std::vector<std::shared_ptr<VertexBuffer>> vbs(kMeshes);
  std::vector<std::shared_ptr<IndexBuffer>> ibs(kMeshes);
  for (int i = 0; i < kMeshes; ++i) {
    Vertex v[4];
    meshVertices(i, v);
    void* data = nullptr;
    device->createVertexBuffer(sizeof v, Usage::WriteOnly, Fvf::PosNormalTex2, Pool::Managed, vbs[i]);
    vbs[i]->lock(0, 0, &data);
    std::memcpy(data, v, sizeof v);
    vbs[i]->unlock();
    device->createIndexBuffer(sizeof kIndices, Usage::WriteOnly, Format::Index16, Pool::Managed, ibs[i]);
    ibs[i]->lock(0, 0, &data);
    std::memcpy(data, kIndices, sizeof kIndices);
    ibs[i]->unlock();
  }
  device->setRenderState(RenderState::Lighting, 0);
  device->setRenderState(RenderState::CullMode, Cull::None);
  device->setTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
  device->setTextureStageState(0, TextureStageState::ColorArg1, TextureArg::TFactor);
  device->setFVF(Fvf::PosNormalTex2);
  Matrix world;
  auto frame = [&] {
    device->beginScene();
    for (int i = 0; i < kMeshes; ++i) {
      world.m[3][0] = float(i & 1) * 0.001f;
      device->setTransform(TransformType::World, world);
      device->setRenderState(RenderState::TextureFactor, argb(255, 255, uint32_t(i & 255), 128));
      device->setStreamSource(0, vbs[i], 0, sizeof(Vertex));
      device->setIndices(ibs[i]);
      device->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2);
    }
    device->endScene();
    std::vector<Color> pixels;
    uint32_t w, h;
    device->readBackBuffer(w, h, pixels);  // waits for the frame like glFinish
  };
  for (int i = 0; i < 3; ++i) frame();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) frame();
  state.SetItemsProcessed(state.iterations() * kMeshes);
  if (gRawNsPerDraw > 0) state.counters["vs_raw_gl"] = nsPerDraw(start, state.iterations()) / gRawNsPerDraw;
}

BENCHMARK(BM_RawGl)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DeviceDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

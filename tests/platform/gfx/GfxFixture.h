/*
 * Gives a test its own 32 x 32 surface and a device created on it: SetUp builds the surface first
 * and the device from it, and TearDown releases them in the opposite order. Tests draw through
 * device_, read the back buffer as 32-bit Color words, and split these with rgba for a comparison
 * within a tolerance.
 */
#pragma once
// A device drawing offscreen with Mesa, and helpers to draw screen-covering
// quads and read pixels back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/gfx/EglSurface.h"
#include "platform/gfx/VertexFormat.h"

namespace gfxtest {

using namespace platform::gfx;

struct Rgba {
  int r, g, b, a;
};

// Alpha sits in the top byte and blue in the lowest, so 0x80FF4000 gives r 255, g 64, b 0 and a
// 128.
inline Rgba rgba(Color c) { return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF), int(c >> 24)}; }

// Colour value 0..1 to the 0..255 the back buffer holds.
inline int to8(float v) { return int(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); }

struct PosDiffuseTex {
  float x, y, z;
  Color diffuse;
  float u, v;
};
// The size is also the stride given to drawPrimitiveUP: 12 bytes of position, 4 of diffuse and 8
// of texture coordinates, without padding.
static_assert(sizeof(PosDiffuseTex) == 24);

struct RhwVertex {
  float x, y, z, rhw;
  float u, v;
};
static_assert(sizeof(RhwVertex) == 24);

class GfxTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kSize = 32;

  void SetUp() override {
    std::string error;
    surface_ = EglSurface::create(kSize, kSize, error);
    // A failed assertion leaves SetUp at once, so the null surface is not dereferenced below.
    ASSERT_TRUE(surface_) << error;
    PresentParameters params;
    params.backBufferWidth = params.backBufferHeight = kSize;
    params.backBufferFormat = Format::A8R8G8B8;  // keeps alpha for the tests to read
    ASSERT_EQ(Device::create(*surface_, params, device_), kOk);
    device_->setRenderState(RenderState::CullMode, Cull::None);
    device_->setRenderState(RenderState::Lighting, 0);
    device_->setRenderState(RenderState::ZEnable, 0);  // the quads here lie in one plane
  }

  void TearDown() override {
    // The device was created on *surface_, so it has to go first.
    device_.reset();
    surface_.reset();
  }

  // A quad over the whole viewport in the x/y plane at depth z, with one
  // diffuse colour, drawn as a strip from memory.
  Result drawFullQuad(Color diffuse, float z = 0.5f) {
    // The strip runs bottom left, top left, bottom right, top right; v is 1 at the bottom and 0 at
    // the top.
    const PosDiffuseTex quad[4] = {{-1, -1, z, diffuse, 0, 1},
                                   {-1, 1, z, diffuse, 0, 0},
                                   {1, -1, z, diffuse, 1, 1},
                                   {1, 1, z, diffuse, 1, 0}};
    device_->setFVF(Fvf::PosDiffuseTex1);
    return device_->drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(PosDiffuseTex));
  }

  std::shared_ptr<Texture> solidTexture(Color c, uint32_t size = 2, Format format = Format::A8R8G8B8) {
    std::shared_ptr<Texture> t;
    EXPECT_EQ(device_->createTexture(size, size, 1, 0, format, Pool::Managed, t), kOk);
    LockedRect locked;
    EXPECT_EQ(t->lockRect(0, locked), kOk);
    for (uint32_t y = 0; y < size; ++y) {
      // Rows are stepped by the pitch in bytes, which may exceed size * 4; each texel is written
      // as one four-byte Color.
      auto* row = reinterpret_cast<Color*>(static_cast<uint8_t*>(locked.bits) + y * uint32_t(locked.pitch));
      for (uint32_t x = 0; x < size; ++x) row[x] = c;
    }
    EXPECT_EQ(t->unlockRect(0), kOk);
    return t;
  }

  std::vector<Color> readBack() {
    uint32_t w = 0, h = 0;
    std::vector<Color> pixels;
    EXPECT_EQ(device_->readBackBuffer(w, h, pixels), kOk);
    EXPECT_EQ(w, kSize);
    EXPECT_EQ(h, kSize);
    return pixels;
  }

  // Reads the whole back buffer on each call; row 0 is the top, so (4, 2) is element 2 * 32 + 4 =
  // 68.
  Color pixel(uint32_t x, uint32_t y) { return readBack()[y * kSize + x]; }

  std::unique_ptr<EglSurface> surface_;
  std::unique_ptr<Device> device_;
};

// Copies the result first, so an argument such as pixel(x, y) is evaluated once; alpha is not
// compared.
#define EXPECT_RGB_NEAR(actual, er, eg, eb, tol)                                          \
  do {                                                                                    \
    const ::gfxtest::Rgba got_ = ::gfxtest::rgba(actual);                                 \
    EXPECT_NEAR(got_.r, (er), (tol)) << "red";                                            \
    EXPECT_NEAR(got_.g, (eg), (tol)) << "green";                                          \
    EXPECT_NEAR(got_.b, (eb), (tol)) << "blue";                                           \
  } while (0)

}  // namespace gfxtest

/*
 * Drives Device through states, clears and draws on a small back buffer and compares the pixels it
 * reads back. The GfxTest fixture supplies the device, its surface and the drawing and reading
 * helpers; pixels are indexed y * kSize + x from the top row. A reset puts the default states
 * back, so tests that check a drawing after one set the states they need again. Other tests take
 * the device through loss and reset, compare the presented surface, or use a null device that has
 * no surface at all.
 */
#include "platform/gfx/Device.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "GfxFixture.h"
#include "Rechenzeit.h"
#include "platform/gfx/Adapter.h"
#include "platform/gfx/StateBlock.h"

namespace gfxtest {
namespace {

// With and without multisampling, and in the order of the draws around it.
TEST_F(GfxTest, ClearFillsViewportAndRectanglesOnly) {
  // Zero is a plain back buffer. The skip below is a continue, so the plain case is still tested
  // where four samples are not supported.
  for (const uint32_t samples : {0u, 4u}) {
    SCOPED_TRACE(samples);
    if (samples > device_->caps().maxMultiSampleType) continue;
    PresentParameters params = device_->presentParameters();
    params.multiSampleType = samples;
    params.enableAutoDepthStencil = true;
    params.autoDepthStencilFormat = Format::D24X8;
    ASSERT_EQ(device_->reset(params), kOk);
    device_->setRenderState(RenderState::CullMode, Cull::None);
    device_->setRenderState(RenderState::Lighting, 0);
    device_->setRenderState(RenderState::ZEnable, 0);
    // Stage 0 passes the vertex colour through unchanged, so the pixels can be compared exactly
    // with the colour given to the quad.
    device_->setTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
    device_->setTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Diffuse);
    ASSERT_EQ(device_->clear(ClearFlag::Target | ClearFlag::ZBuffer, argb(255, 10, 20, 30), 1.0f, 0), kOk);
    // Rectangles are left, top, right, bottom with the last two exclusive: rect covers columns 4
    // to 7 and rows 6 to 8, danach columns and rows 20 to 23.
    const Rect rect{4, 6, 8, 9}, danach{20, 20, 24, 24};
    ASSERT_EQ(device_->clear(ClearFlag::Target, argb(255, 200, 0, 0), 1.0f, 0, &rect, 1), kOk);
    // A draw, then a rectangle cleared over it: the clear comes last.
    ASSERT_EQ(drawFullQuad(argb(255, 0, 0, 255)), kOk);
    ASSERT_EQ(device_->clear(ClearFlag::Target | ClearFlag::ZBuffer, argb(255, 0, 200, 0), 1.0f, 0, &danach, 1), kOk);
    std::vector<Color> p = readBack();
    EXPECT_EQ(p[20 * kSize + 20], argb(255, 0, 200, 0));
    EXPECT_EQ(p[23 * kSize + 23], argb(255, 0, 200, 0));
    EXPECT_EQ(p[24 * kSize + 23], argb(255, 0, 0, 255)) << "bottom edge is exclusive";
    // The first rectangle was cleared before the draw, so the quad must have covered it. A clear
    // carried out too late would leave red here.
    EXPECT_EQ(p[6 * kSize + 4], argb(255, 0, 0, 255));
    // Depth cleared far in the rectangle only: a depth-tested draw shows there alone.
    ASSERT_EQ(device_->clear(ClearFlag::Target | ClearFlag::ZBuffer, argb(255, 10, 20, 30), 0.0f, 0), kOk);
    // Depth is 0.0 everywhere else, nearer than the quad, so the quad fails there and passes only
    // where 1.0 was put back. The colour argument has no effect because the target flag is not
    // set.
    ASSERT_EQ(device_->clear(ClearFlag::ZBuffer, 0, 1.0f, 0, &danach, 1), kOk);
    device_->setRenderState(RenderState::ZEnable, 1);
    ASSERT_EQ(drawFullQuad(argb(255, 0, 0, 255)), kOk);
    device_->setRenderState(RenderState::ZEnable, 0);
    p = readBack();
    EXPECT_EQ(p[20 * kSize + 20], argb(255, 0, 0, 255));
    EXPECT_EQ(p[23 * kSize + 23], argb(255, 0, 0, 255));
    EXPECT_EQ(p[24 * kSize + 23], argb(255, 10, 20, 30));
    EXPECT_EQ(p[19 * kSize + 20], argb(255, 10, 20, 30));
    // Without the draw: the rectangle on the cleared picture.
    ASSERT_EQ(device_->clear(ClearFlag::Target | ClearFlag::ZBuffer, argb(255, 10, 20, 30), 1.0f, 0), kOk);
    ASSERT_EQ(device_->clear(ClearFlag::Target, argb(255, 200, 0, 0), 1.0f, 0, &rect, 1), kOk);
    p = readBack();
    EXPECT_EQ(p[6 * kSize + 4], argb(255, 200, 0, 0));
    EXPECT_EQ(p[8 * kSize + 7], argb(255, 200, 0, 0));
    EXPECT_EQ(p[9 * kSize + 7], argb(255, 10, 20, 30)) << "bottom edge is exclusive";
    EXPECT_EQ(p[6 * kSize + 8], argb(255, 10, 20, 30)) << "right edge is exclusive";
    EXPECT_EQ(p[5 * kSize + 4], argb(255, 10, 20, 30));
  }
}

// The scissor rectangle limits draws and clears while its test is on, and
// whole-picture passes (present, read back) neither clip nor turn it off.
TEST_F(GfxTest, TheScissorRectangleLimitsDrawsAndClearsWhileItsTestIsOn) {
  device_->setTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
  device_->setTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Diffuse);
  const Color schwarz = argb(255, 0, 0, 0), rot = argb(255, 255, 0, 0), gruen = argb(255, 0, 255, 0);
  const Color blau = argb(255, 0, 0, 255);
  ASSERT_EQ(device_->clear(ClearFlag::Target, schwarz, 1.0f, 0), kOk);
  ASSERT_EQ(device_->setScissorRect({4, 6, 10, 9}), kOk);
  // The right edge, 3, lies before the left edge, 4. The refused call must leave the earlier
  // rectangle in force, since the pixels below are still checked against columns 4 to 9 and rows 6
  // to 8.
  EXPECT_EQ(device_->setScissorRect({4, 6, 3, 9}), kInvalidCall);
  device_->setRenderState(RenderState::ScissorTestEnable, 1);
  ASSERT_EQ(drawFullQuad(rot), kOk);
  ASSERT_EQ(device_->present(), kOk);  // the test stays on across it
  const Rect teil{0, 0, 8, 8};
  // A clear with a rectangle reaches only where that rectangle and the scissor overlap: columns 4
  // to 7 and rows 6 to 7. The rest of the scissor area stays red.
  ASSERT_EQ(device_->clear(ClearFlag::Target, gruen, 1.0f, 0, &teil, 1), kOk);
  // After a clear, the next draw finds the (new) rectangle again.
  ASSERT_EQ(device_->setScissorRect({12, 12, 14, 14}), kOk);
  ASSERT_EQ(drawFullQuad(blau), kOk);
  std::vector<Color> p = readBack();
  for (uint32_t y = 0; y < kSize; ++y)
    for (uint32_t x = 0; x < kSize; ++x) {
      Color soll = schwarz;
      // For example (7,7) is green, (8,7) and (4,8) are red, and (10,7) is black because the right
      // edge is exclusive.
      if (x >= 4 && x < 10 && y >= 6 && y < 9) soll = x < 8 && y < 8 ? gruen : rot;
      if (x >= 12 && x < 14 && y >= 12 && y < 14) soll = blau;
      EXPECT_EQ(p[y * kSize + x], soll) << x << "," << y;
    }
  // Turned off, draws and clears reach everywhere again.
  device_->setRenderState(RenderState::ScissorTestEnable, 0);
  ASSERT_EQ(device_->clear(ClearFlag::Target, blau, 1.0f, 0), kOk);
  ASSERT_EQ(drawFullQuad(rot), kOk);
  p = readBack();
  // Two opposite corners, both outside the two scissor rectangles used before, show that no limit
  // is left.
  EXPECT_EQ(p[0], rot);
  EXPECT_EQ(p[kSize * kSize - 1], rot);
}

TEST_F(GfxTest, TransformedEdgesFollowTheWholeNumberPixelCentres) {
  // Clip space maps onto screen coordinates whose pixel centres lie on whole
  // numbers (x = -1 is the centre of column 0). A quad from screen x 10.3 and
  // y 5.3 to the far corner leaves column 10 and row 5, whose centres lie
  // before its edges; with the quad's edges on centres 10 and 5 instead,
  // the top-left rule takes them.
  device_->setTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
  device_->setTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Diffuse);
  // The second value puts the edges exactly on pixel centres, where rounding or a wrong half-pixel
  // shift would show first.
  for (const float rand : {10.3f, 10.0f}) {
    device_->clear(ClearFlag::Target, argb(255, 0, 0, 0), 1.0f, 0);
    // One pixel is 2/32 of clip space. For 10.3, l is -0.35625, between column 10 at -0.375 and
    // column 11 at -0.3125, so column 11 is the first one drawn. The far corner at 3 and -3 lies
    // well outside the view and is clipped, so only the left and top edges are tested.
    const float l = (rand / 16.0f) - 1.0f, t = 1.0f - (rand - 5.0f) / 16.0f, r = 3.0f, b = -3.0f;
    const Color weiss = argb(255, 255, 255, 255);
    const PosDiffuseTex quad[4] = {{l, b, 0.5f, weiss, 0, 0}, {l, t, 0.5f, weiss, 0, 0},
                                   {r, b, 0.5f, weiss, 0, 0}, {r, t, 0.5f, weiss, 0, 0}};
    device_->setFVF(Fvf::PosDiffuseTex1);
    ASSERT_EQ(device_->drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(PosDiffuseTex)), kOk);
    const std::vector<Color> p = readBack();
    // The top edge is always five pixels less than the left one, so the first row is 5 for 10.0
    // and 6 for 10.3. The comparison is exact because it tests the same literal the loop uses.
    const uint32_t erste = rand == 10.0f ? 10 : 11, ersteZeile = erste - 5;
    for (uint32_t y = 0; y < kSize; ++y)
      for (uint32_t x = 0; x < kSize; ++x) {
        const bool inside = x >= erste && y >= ersteZeile;
        EXPECT_EQ(p[y * kSize + x], inside ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y << " edge " << rand;
      }
  }
}

TEST_F(GfxTest, PretransformedQuadCoversExactlyTheNamedPixels) {
  // Pixels 10..19 x 5..14. Corners half a pixel before the first and after
  // the last centre; or corners on the centres themselves, where the edge
  // through a row or column of centres takes the top and left ones and
  // leaves the bottom and right ones.
  for (const float versatz : {0.5f, 0.0f}) {
    device_->clear(ClearFlag::Target, argb(255, 0, 0, 0), 1.0f, 0);
    // With 0.5 the quad runs from 9.5 to 19.5 across, with 0 from 10 to 20. Both must fill the
    // same ten columns: in the second case column 20 has its centre on the right edge and is left
    // out.
    const float l = 10 - versatz, t = 5 - versatz, r = 20 - versatz, b = 15 - versatz;
    // These positions are already in screen pixels, with depth 0 and a w reciprocal of 1, so no
    // matrix moves them. The format carries no colour, and the quad is expected to come out white.
    const RhwVertex quad[4] = {{l, t, 0, 1, 0, 0}, {r, t, 0, 1, 1, 0}, {r, b, 0, 1, 1, 1}, {l, b, 0, 1, 0, 1}};
    device_->setFVF(Fvf::RhwTex1);
    ASSERT_EQ(device_->drawPrimitiveUP(PrimitiveType::TriangleFan, 2, quad, sizeof(RhwVertex)), kOk);
    const std::vector<Color> p = readBack();
    for (uint32_t y = 0; y < kSize; ++y)
      for (uint32_t x = 0; x < kSize; ++x) {
        const bool inside = x >= 10 && x < 20 && y >= 5 && y < 15;
        EXPECT_EQ(p[y * kSize + x], inside ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y << " offset " << versatz;
      }
  }
}

TEST_F(GfxTest, CullModesRemoveTheNamedWindingOnScreen) {
  // Clockwise on screen: top-left, top-right, bottom-left (y grows downwards).
  const RhwVertex clockwise[3] = {{2, 2, 0, 1, 0, 0}, {14, 2, 0, 1, 0, 0}, {2, 14, 0, 1, 0, 0}};
  // The same shape moved 16 columns to the right with its last two corners swapped, so the two
  // triangles never overlap and one picture shows both results.
  const RhwVertex counter[3] = {{18, 2, 0, 1, 0, 0}, {18, 14, 0, 1, 0, 0}, {30, 2, 0, 1, 0, 0}};
  struct Case {
    uint32_t mode;
    bool clockwiseDrawn, counterDrawn;
  };
  // A mode names the winding it removes, not the one it keeps.
  for (const Case c : {Case{Cull::None, true, true}, Case{Cull::Clockwise, false, true},
                       Case{Cull::CounterClockwise, true, false}}) {
    device_->clear(ClearFlag::Target, 0xFF000000u, 1.0f, 0);
    device_->setRenderState(RenderState::CullMode, c.mode);
    device_->setFVF(Fvf::RhwTex1);
    device_->drawPrimitiveUP(PrimitiveType::TriangleList, 1, clockwise, sizeof(RhwVertex));
    device_->drawPrimitiveUP(PrimitiveType::TriangleList, 1, counter, sizeof(RhwVertex));
    // Both sample points lie three pixels in from the right-angled corner, well clear of any edge,
    // so only culling can leave them black.
    EXPECT_EQ(pixel(5, 5) == 0xFFFFFFFFu, c.clockwiseDrawn) << "cull mode " << c.mode;
    EXPECT_EQ(pixel(21, 5) == 0xFFFFFFFFu, c.counterDrawn) << "cull mode " << c.mode;
  }
}

TEST_F(GfxTest, FreshDeviceCullsCounterClockwise) {
  // Resetting with the same parameters discards whatever culling was set before and shows the
  // default.
  device_->reset(device_->presentParameters());
  uint32_t cull = 0;
  device_->getRenderState(RenderState::CullMode, cull);
  EXPECT_EQ(cull, Cull::CounterClockwise);
}

TEST_F(GfxTest, DepthTestAndDepthWrite) {
  device_->setRenderState(RenderState::ZEnable, 1);
  device_->clear(ClearFlag::Target | ClearFlag::ZBuffer, 0xFF000000u, 1.0f, 0);
  device_->setTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
  device_->setTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Diffuse);
  // Writes depth 0.3, the value that every later step in this test is compared with.
  drawFullQuad(argb(255, 255, 0, 0), 0.3f);
  drawFullQuad(argb(255, 0, 255, 0), 0.6f);  // behind: hidden
  EXPECT_EQ(pixel(16, 16), argb(255, 255, 0, 0));
  device_->setRenderState(RenderState::ZFunc, Cmp::Always);
  // The test passes whatever the depth, but writing is off, so 0.9 must not replace 0.3.
  device_->setRenderState(RenderState::ZWriteEnable, 0);
  drawFullQuad(argb(255, 0, 0, 255), 0.9f);  // drawn, but leaves the depth
  EXPECT_EQ(pixel(16, 16), argb(255, 0, 0, 255));
  device_->setRenderState(RenderState::ZFunc, Cmp::LessEqual);
  // Had the blue quad stored its 0.9, this one at 0.6 would pass and turn the pixel green.
  drawFullQuad(argb(255, 0, 255, 0), 0.6f);
  EXPECT_EQ(pixel(16, 16), argb(255, 0, 0, 255)) << "depth 0.3 kept from the first quad";
  // Render states are 32-bit integers, so a float goes in as its bit pattern. The bias moves the
  // quad from 0.6 to 0.2, in front of the stored 0.3.
  device_->setRenderState(RenderState::DepthBias, floatBits(-0.4f));
  drawFullQuad(argb(255, 255, 255, 0), 0.6f);
  EXPECT_EQ(pixel(16, 16), argb(255, 255, 255, 0)) << "biased nearer than 0.3";
}

TEST_F(GfxTest, StateBlockApplyRestoresRecordedStates) {
  // From here to endStateBlock the setters go into the block and not into the device.
  ASSERT_EQ(device_->beginStateBlock(), kOk);
  device_->setTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
  device_->setTextureStageState(0, TextureStageState::ColorArg1, TextureArg::TFactor);
  device_->setRenderState(RenderState::TextureFactor, argb(255, 255, 0, 0));
  std::unique_ptr<StateBlock> block;
  ASSERT_EQ(device_->endStateBlock(block), kOk);
  ASSERT_TRUE(block);
  uint32_t value = 0;
  device_->getRenderState(RenderState::TextureFactor, value);
  EXPECT_EQ(value, 0xFFFFFFFFu) << "recording leaves the device as it was";

  // A value different from both the default and the recorded one, so red pixels can only come from
  // apply().
  device_->setRenderState(RenderState::TextureFactor, argb(255, 0, 255, 0));
  ASSERT_EQ(block->apply(), kOk);
  drawFullQuad(0xFFFFFFFFu);
  EXPECT_EQ(pixel(3, 3), argb(255, 255, 0, 0));

  // A captured block of all states brings back what was captured.
  std::unique_ptr<StateBlock> all;
  // Unlike the recorded block, this one takes the device's current states, including the red
  // factor that apply() has just set.
  ASSERT_EQ(device_->createStateBlock(StateBlockType::All, all), kOk);
  device_->setRenderState(RenderState::TextureFactor, argb(255, 0, 0, 255));
  // Two kinds of state are spoiled, a render state and a stage state. If either were not restored,
  // the pixel would not be red.
  device_->setTextureStageState(0, TextureStageState::ColorOp, TextureOp::Disable);
  all->apply();
  drawFullQuad(0xFFFFFFFFu);
  EXPECT_EQ(pixel(3, 3), argb(255, 255, 0, 0));
  // The recording has already ended, so there is nothing to close.
  EXPECT_EQ(device_->endStateBlock(block), kInvalidCall);
}

TEST_F(GfxTest, ManagedResourcesSurviveALostDeviceAndReset) {
  std::shared_ptr<Texture> texture = solidTexture(argb(255, 30, 60, 90));
  std::shared_ptr<VertexBuffer> vb;
  std::shared_ptr<IndexBuffer> ib;
  // The contents are written once below and never again. Drawing correctly after the reset
  // therefore proves that managed buffers and textures get their contents back without help from
  // the caller.
  ASSERT_EQ(device_->createVertexBuffer(4 * sizeof(PosDiffuseTex), Usage::WriteOnly, Fvf::PosDiffuseTex1,
                                        Pool::Managed, vb),
            kOk);
  ASSERT_EQ(device_->createIndexBuffer(6 * 2, Usage::WriteOnly, Format::Index16, Pool::Managed, ib), kOk);
  const PosDiffuseTex quad[4] = {{-1, -1, 0.5f, 0xFFFFFFFFu, 0, 1},
                                 {-1, 1, 0.5f, 0xFFFFFFFFu, 0, 0},
                                 {1, 1, 0.5f, 0xFFFFFFFFu, 1, 0},
                                 {1, -1, 0.5f, 0xFFFFFFFFu, 1, 1}};
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  void* data = nullptr;
  ASSERT_EQ(vb->lock(0, 0, &data), kOk);
  std::memcpy(data, quad, sizeof quad);
  vb->unlock();
  ASSERT_EQ(ib->lock(0, 0, &data), kOk);
  std::memcpy(data, indices, sizeof indices);
  ib->unlock();

  // Sets everything the draw needs, because the same scene is drawn before the loss, during it and
  // after a reset that has unbound it all.
  auto drawScene = [&] {
    device_->setRenderState(RenderState::Lighting, 0);
    device_->setRenderState(RenderState::CullMode, Cull::None);
    device_->clear(ClearFlag::Target | ClearFlag::ZBuffer, 0xFF000000u, 1.0f, 0);
    device_->setTexture(0, texture);
    device_->setFVF(Fvf::PosDiffuseTex1);
    device_->setStreamSource(0, vb, 0, sizeof(PosDiffuseTex));
    device_->setIndices(ib);
    return device_->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2);
  };
  ASSERT_EQ(drawScene(), kOk);
  EXPECT_EQ(pixel(8, 8), argb(255, 30, 60, 90));

  device_->simulateLoss();
  // The two calls answer differently: the level check says that a reset may now be tried, while
  // present only reports the loss.
  EXPECT_EQ(device_->testCooperativeLevel(), kDeviceNotReset);
  EXPECT_EQ(device_->present(), kDeviceLost);
  EXPECT_EQ(drawScene(), kOk) << "drawing while lost is quietly skipped";

  PresentParameters params = device_->presentParameters();
  // The buffers and the texture are still held by this test during the reset; managed resources
  // need not be released for it.
  ASSERT_EQ(device_->reset(params), kOk);
  EXPECT_EQ(device_->testCooperativeLevel(), kOk);
  std::shared_ptr<Texture> bound;
  device_->getTexture(0, bound);
  EXPECT_FALSE(bound) << "reset unbinds and sets default states";
  ASSERT_EQ(drawScene(), kOk);
  EXPECT_EQ(pixel(8, 8), argb(255, 30, 60, 90));
  EXPECT_EQ(device_->present(), kOk);
}

// A surface whose context can be taken away, as a window's can be.
class LosingSurface final : public Surface {
 public:
  // Keeps a reference and does not own the inner surface, which must outlive this object.
  explicit LosingSurface(Surface& inner) : inner_(inner) {}
  // The flag is tested first, so a surface that is gone never touches the inner one, and the
  // context that was current stays current.
  bool makeCurrent() override { return !gone && inner_.makeCurrent(); }
  bool swapBuffers() override { return !gone && inner_.swapBuffers(); }
  uint32_t framebuffer() const override { return inner_.framebuffer(); }
  uint32_t width() const override { return inner_.width(); }
  uint32_t height() const override { return inner_.height(); }
  // Set by the test at any moment; the device notices at its next makeCurrent or swapBuffers.
  bool gone = false;

 private:
  Surface& inner_;
};

// Runs the normal fixture setup, then replaces its device with one that draws through a
// LosingSurface around the same surface.
class GfxLossTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // here before its members are used.
    ASSERT_FALSE(HasFatalFailure());
    // Copied before the device is released, since they are needed to create the next one.
    const PresentParameters params = device_->presentParameters();
    device_.reset();
    losing_ = std::make_unique<LosingSurface>(*surface_);
    ASSERT_EQ(Device::create(*losing_, params, device_), kOk);
    // A newly created device starts with default states, so what the fixture may have set on the
    // old one does not carry over.
    device_->setRenderState(RenderState::CullMode, Cull::None);
    device_->setRenderState(RenderState::Lighting, 0);
  }
  void TearDown() override {
    // The device uses the wrapper and the wrapper uses the fixture's surface, so they are released
    // in that order, before the base tears the surface down.
    device_.reset();
    losing_.reset();
    GfxTest::TearDown();
  }
  std::unique_ptr<LosingSurface> losing_;
};

TEST_F(GfxLossTest, ContextGoneAtBeginSceneMakesTheDeviceLost) {
  ASSERT_EQ(device_->beginScene(), kOk);
  // This blue picture is the reference: whatever is attempted while the device is lost must leave
  // it as it is.
  device_->clear(ClearFlag::Target, argb(255, 0, 0, 255), 1.0f, 0);
  ASSERT_EQ(device_->endScene(), kOk);

  losing_->gone = true;
  // A beginScene that fails opens no scene, so the endScene below has nothing to end.
  EXPECT_EQ(device_->beginScene(), kDeviceLost);
  EXPECT_EQ(device_->testCooperativeLevel(), kDeviceNotReset);
  EXPECT_EQ(device_->endScene(), kInvalidCall) << "no scene was begun";
  // The context is still current underneath: anything that reached GL would show.
  EXPECT_EQ(device_->clear(ClearFlag::Target, argb(255, 255, 0, 0), 1.0f, 0), kOk);
  EXPECT_EQ(drawFullQuad(argb(255, 0, 255, 0)), kOk);
  EXPECT_EQ(device_->present(), kDeviceLost);

  losing_->gone = false;
  // Read before the reset, while the old back buffer still exists. Red or green here would mean
  // that a call got through.
  EXPECT_EQ(pixel(16, 16), argb(255, 0, 0, 255)) << "clear and draw were skipped while lost";
  ASSERT_EQ(device_->reset(device_->presentParameters()), kOk);
  EXPECT_EQ(device_->testCooperativeLevel(), kOk);
  ASSERT_EQ(device_->beginScene(), kOk);
  device_->clear(ClearFlag::Target, argb(255, 0, 255, 0), 1.0f, 0);
  EXPECT_EQ(device_->endScene(), kOk);
  EXPECT_EQ(pixel(16, 16), argb(255, 0, 255, 0));
}

TEST_F(GfxTest, DepthBufferFormatsTestDepthAndKeepTheBackBufferAcrossPresent) {
  struct Case {
    const char* name;
    Format depth;
  };
  // The steps of 0.001 used below are about 65 units of a 16-bit depth buffer, so even the
  // coarsest format has to tell the quads apart.
  for (const Case c : {Case{"D16", Format::D16}, Case{"D24X8", Format::D24X8}, Case{"D24S8", Format::D24S8},
                       Case{"D32", Format::D32}}) {
    SCOPED_TRACE(c.name);
    PresentParameters params = device_->presentParameters();
    params.autoDepthStencilFormat = c.depth;
    ASSERT_EQ(device_->reset(params), kOk);
    device_->setRenderState(RenderState::CullMode, Cull::None);
    device_->setRenderState(RenderState::Lighting, 0);
    uint32_t zEnable = 0;
    // Read straight after the reset and before anything sets it, so this is the default that comes
    // with a depth buffer.
    device_->getRenderState(RenderState::ZEnable, zEnable);
    EXPECT_EQ(zEnable, 1u) << "a device with a depth buffer tests depth";
    ASSERT_EQ(device_->beginScene(), kOk);
    device_->clear(ClearFlag::Target | ClearFlag::ZBuffer, 0xFF000000u, 1.0f, 0);
    drawFullQuad(argb(255, 255, 0, 0), 0.5f);
    drawFullQuad(argb(255, 0, 255, 0), 0.501f);  // just behind: hidden
    EXPECT_EQ(pixel(16, 16), argb(255, 255, 0, 0));
    drawFullQuad(argb(255, 0, 0, 255), 0.499f);  // just in front: drawn
    EXPECT_EQ(pixel(16, 16), argb(255, 0, 0, 255));
    ASSERT_EQ(device_->endScene(), kOk);
    ASSERT_EQ(device_->present(), kOk);

    // The next frame draws only what changed, over what the last one left:
    // colour and depth both stay.
    ASSERT_EQ(device_->beginScene(), kOk);
    const Rect corner{0, 0, 8, 8};
    // Only colour is cleared, and only in the corner. Depth keeps 0.499 from the blue quad
    // everywhere, including under the corner.
    device_->clear(ClearFlag::Target, argb(255, 255, 255, 0), 1.0f, 0, &corner, 1);
    drawFullQuad(argb(255, 0, 255, 0), 0.6f);  // still behind the kept depth
    ASSERT_EQ(device_->endScene(), kOk);
    ASSERT_EQ(device_->present(), kOk);
    const std::vector<Color> p = readBack();
    // Yellow and blue both survive the green quad at 0.6. If present had dropped the depth, green
    // would cover them; if it had dropped the colour, blue would be gone.
    EXPECT_EQ(p[4 * kSize + 4], argb(255, 255, 255, 0));
    EXPECT_EQ(p[16 * kSize + 16], argb(255, 0, 0, 255));
    EXPECT_EQ(p[31 * kSize + 31], argb(255, 0, 0, 255));
  }
}

TEST_F(GfxTest, ResetChangesTheBackBufferSize) {
  PresentParameters params = device_->presentParameters();
  params.backBufferWidth = 16;
  params.backBufferHeight = 8;
  ASSERT_EQ(device_->reset(params), kOk);
  Viewport vp;
  // The viewport is never set here, so it must have followed the new back buffer size.
  device_->getViewport(vp);
  EXPECT_EQ(vp.width, 16u);
  EXPECT_EQ(vp.height, 8u);
  device_->clear(ClearFlag::Target, argb(255, 1, 2, 3), 1.0f, 0);
  uint32_t w = 0, h = 0;
  std::vector<Color> pixels;
  ASSERT_EQ(device_->readBackBuffer(w, h, pixels), kOk);
  EXPECT_EQ(w, 16u);
  EXPECT_EQ(h, 8u);
  // The last pixel is the bottom right one; it holds the clear colour only if the clear covered
  // the whole new size.
  EXPECT_EQ(pixels.back(), argb(255, 1, 2, 3));
}

TEST_F(GfxTest, BadCallsAreRefused) {
  std::shared_ptr<VertexBuffer> vb;
  // Room for exactly three vertices of 24 bytes. One triangle fits, while two would need six
  // vertices.
  ASSERT_EQ(device_->createVertexBuffer(3 * 24, 0, Fvf::PosDiffuseTex1, Pool::Managed, vb), kOk);
  device_->setFVF(Fvf::PosDiffuseTex1);
  device_->setStreamSource(0, vb, 0, 24);
  EXPECT_EQ(device_->drawPrimitive(PrimitiveType::TriangleList, 0, 2), kInvalidCall) << "reads past the buffer";
  // Zero primitives is an error, not an empty draw that succeeds.
  EXPECT_EQ(device_->drawPrimitive(PrimitiveType::TriangleList, 0, 0), kInvalidCall);
  EXPECT_EQ(device_->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 3, 0, 1), kInvalidCall) << "no indices";
  device_->setFVF(0x006);  // position with a blend weight
  EXPECT_EQ(device_->drawPrimitive(PrimitiveType::TriangleList, 0, 1), kInvalidCall);
  // Stages count from 0, so the maximum itself is the first index out of range.
  EXPECT_EQ(device_->setTextureStageState(kMaxTextureStages, TextureStageState::ColorOp, 1), kInvalidCall);
  EXPECT_EQ(device_->endScene(), kInvalidCall);
  EXPECT_EQ(device_->beginScene(), kOk);
  // Scenes do not nest. The refused call leaves the open scene alone, so the endScene after it
  // succeeds.
  EXPECT_EQ(device_->beginScene(), kInvalidCall);
  EXPECT_EQ(device_->endScene(), kOk);
}

TEST_F(GfxTest, CapsAreReadFromTheContext) {
  const Caps& caps = device_->caps();
  // Lower limits and not exact values, because the real numbers depend on the driver the tests run
  // on.
  EXPECT_GE(caps.maxSimultaneousTextures, 3u);
  EXPECT_GE(caps.maxTextureBlendStages, 3u);
  EXPECT_TRUE(caps.primitiveMiscCaps & PrimitiveMiscCaps::TssArgTemp);
  EXPECT_TRUE(caps.alphaCmpCaps & CmpCaps::GreaterEqual);
  EXPECT_GE(caps.maxTextureWidth, 2048u);
  EXPECT_GE(caps.maxAnisotropy, 1u);
}

TEST_F(GfxTest, EnumeratingAdaptersLeavesTheDeviceDrawing) {
  auto adapters = Adapters::createOffscreen();
  ASSERT_EQ(adapters->adapterCount(), 1u);
  // The adapter list is still alive here. Whatever it does with contexts, the clear and the read
  // must reach this device's back buffer.
  device_->clear(ClearFlag::Target, argb(255, 9, 8, 7), 1.0f, 0);
  EXPECT_EQ(pixel(0, 0), argb(255, 9, 8, 7));
}

TEST(NullDevice, AnswersWithoutDrawing) {
  std::unique_ptr<Device> device;
  PresentParameters params;
  // Created without a surface and tested without the fixture, so this must work with no graphics
  // context. Drawing and presenting report success all the same.
  ASSERT_EQ(Device::createNull(params, device), kOk);
  device->setFVF(Fvf::PosDiffuseTex1);
  const PosDiffuseTex tri[3] = {};
  EXPECT_EQ(device->drawPrimitiveUP(PrimitiveType::TriangleList, 1, tri, sizeof(PosDiffuseTex)), kOk);
  EXPECT_EQ(device->present(), kOk);
}

}  // namespace
}  // namespace gfxtest

namespace gfxtest {
namespace {

TEST_F(GfxTest, ViewportLimitsClearAndPlacesDrawing) {
  device_->clear(ClearFlag::Target, 0xFF000000u, 1.0f, 0);
  // Position 8,4 and size 16x8 cover columns 8 to 23 and rows 4 to 11. A clear without rectangles
  // keeps to that area too.
  ASSERT_EQ(device_->setViewport(Viewport{8, 4, 16, 8, 0.0f, 1.0f}), kOk);
  device_->clear(ClearFlag::Target, argb(255, 0, 0, 200), 1.0f, 0);
  std::vector<Color> p = readBack();
  EXPECT_EQ(p[4 * kSize + 8], argb(255, 0, 0, 200));
  EXPECT_EQ(p[11 * kSize + 23], argb(255, 0, 0, 200));
  EXPECT_EQ(p[12 * kSize + 8], 0xFF000000u);
  EXPECT_EQ(p[4 * kSize + 24], 0xFF000000u);
  // A quad over the whole clip space fills just the viewport.
  device_->clear(ClearFlag::Target, 0xFF000000u, 1.0f, 0);
  // The clear just before this reached only the viewport; the black outside it dates from the
  // first clear, made before the viewport was set.
  drawFullQuad(argb(255, 255, 255, 255));
  p = readBack();
  EXPECT_EQ(p[4 * kSize + 8], 0xFFFFFFFFu);
  EXPECT_EQ(p[11 * kSize + 23], 0xFFFFFFFFu);
  EXPECT_EQ(p[3 * kSize + 8], 0xFF000000u);
  EXPECT_EQ(p[11 * kSize + 24], 0xFF000000u);
  // A viewport without width is refused.
  EXPECT_EQ(device_->setViewport(Viewport{0, 0, 0, 8, 0.0f, 1.0f}), kInvalidCall);
}

TEST_F(GfxTest, LineListsAndIndexedDrawingFromMemory) {
  device_->clear(ClearFlag::Target, 0xFF000000u, 1.0f, 0);
  const RhwVertex line[2] = {{2, 20, 0, 1, 0, 0}, {30, 20, 0, 1, 0, 0}};
  device_->setFVF(Fvf::RhwTex1);
  ASSERT_EQ(device_->drawPrimitiveUP(PrimitiveType::LineList, 1, line, sizeof(RhwVertex)), kOk);
  EXPECT_EQ(pixel(16, 20), 0xFFFFFFFFu);
  // Two rows below the line must stay black, so the line may not be drawn as a wide band.
  EXPECT_EQ(pixel(16, 22), 0xFF000000u);

  // Corners at -0.5 and 7.5 enclose the centres 0 to 7, so pixel (7,7) is the last one inside and
  // (8,8) lies just beyond the corner.
  const RhwVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0, 0}, {7.5f, -0.5f, 0, 1, 0, 0},
                             {7.5f, 7.5f, 0, 1, 0, 0},   {-0.5f, 7.5f, 0, 1, 0, 0}};
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  // Vertices and indices both come from memory here, so no buffer has to be created or bound.
  ASSERT_EQ(device_->drawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 4, 2, indices, Format::Index16, quad,
                                            sizeof(RhwVertex)),
            kOk);
  EXPECT_EQ(pixel(7, 7), 0xFFFFFFFFu);
  EXPECT_EQ(pixel(8, 8), 0xFF000000u);
}

}  // namespace
}  // namespace gfxtest

namespace gfxtest {
namespace {

TEST_F(GfxTest, MultisampledBackBufferSmoothsEdgesAndKeepsAreas) {
  if (device_->caps().maxMultiSampleType < 4) GTEST_SKIP() << "no 4x multisampling here";
  PresentParameters params = device_->presentParameters();
  params.multiSampleType = 4;
  ASSERT_EQ(device_->reset(params), kOk);
  device_->setRenderState(RenderState::CullMode, Cull::None);
  device_->clear(ClearFlag::Target | ClearFlag::ZBuffer, 0xFF000000u, 1.0f, 0);
  // The diagonal of this triangle crosses pixel centres' neighbourhoods.
  const RhwVertex tri[3] = {{-0.5f, -0.5f, 0, 1, 0, 0}, {31.5f, -0.5f, 0, 1, 0, 0}, {-0.5f, 31.5f, 0, 1, 0, 0}};
  device_->setFVF(Fvf::RhwTex1);
  ASSERT_EQ(device_->drawPrimitiveUP(PrimitiveType::TriangleList, 1, tri, sizeof(RhwVertex)), kOk);
  const std::vector<Color> p = readBack();
  // The slanted edge runs along x + y = 31. (2,2) lies deep inside and (30,30) far outside, so
  // smoothing must not change either.
  EXPECT_EQ(p[2 * kSize + 2], 0xFFFFFFFFu);
  EXPECT_EQ(p[30 * kSize + 30], 0xFF000000u);
  // Column 16 and row 15 add up to 31. With four samples, one to three of them covered give
  // roughly 64, 128 or 191, all within the limits below.
  const int edge = rgba(p[15 * kSize + 16]).r;  // on the diagonal: partly covered
  EXPECT_GT(edge, 20);
  EXPECT_LT(edge, 235);
  // Shown, the surface holds the same picture: the first present finds out
  // whether the surface takes the samples resolved straight into it, the
  // second goes the way found.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(device_->present(), kOk);
    // The GL calls below go around the device, so the surface's context has to be made current
    // first.
    ASSERT_TRUE(surface_->makeCurrent());
    std::vector<Color> shown(kSize * kSize);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, surface_->framebuffer());
    // Blue, green, red, alpha in memory form the same 32-bit value as a Color on a little-endian
    // machine, so the pixels can be compared whole.
    glReadPixels(0, 0, kSize, kSize, GL_BGRA, GL_UNSIGNED_BYTE, shown.data());
    int different = 0;
    for (uint32_t y = 0; y < kSize; ++y)  // GL's rows start at the bottom
      for (uint32_t x = 0; x < kSize; ++x) different += shown[(kSize - 1 - y) * kSize + x] != p[y * kSize + x];
    EXPECT_EQ(different, 0) << "present " << i;
  }
  // Asking for a sample count far too high must fail; it may not be lowered in silence.
  params.multiSampleType = 99;
  EXPECT_NE(device_->reset(params), kOk);
}

// Mesa's software rasterizer frees a finished scene's fence while one of its
// worker threads may still be unlocking it, which tore the heap on busy
// machines; drawing here must leave no such worker beside the drawing thread.
TEST_F(GfxTest, TheSoftwareRasterizerRunsNoWorkersBesideTheDrawingThread) {
  // Unset or "0" goes on with the check. Any other value is a choice of worker threads by whoever
  // started the run, and then finding workers is no failure.
  const char* chosen = std::getenv("LP_NUM_THREADS");
  if (chosen && std::string(chosen) != "0") GTEST_SKIP() << "LP_NUM_THREADS=" << chosen << " was set for this run";
  PresentParameters params = device_->presentParameters();
  // Uses four samples where they exist, so the resolve at present is part of the work done too.
  params.multiSampleType = device_->caps().maxMultiSampleType >= 4 ? 4 : 0;
  ASSERT_EQ(device_->reset(params), kOk);
  // Real drawing and presenting come before the count, so that any worker the rasterizer starts
  // has had cause to exist.
  for (int frame = 0; frame < 3; ++frame) {
    device_->clear(ClearFlag::Target, argb(255, 0, 0, frame), 1.0f, 0);
    ASSERT_EQ(drawFullQuad(argb(255, 200, 0, 0)), kOk);
    ASSERT_EQ(device_->present(), kOk);
  }
  // Each rasterizer the renderer starts has its worker "llvmpipe-0".
  int workers = 0;
  // Only the count written to workers is used here; it starts at zero.
  testsupport::Rechenzeit("llvmpipe-0", workers);
  EXPECT_EQ(workers, 0) << "the software rasterizer runs workers beside the drawing thread";
}

// Many meshes in turn, each with its own buffers and texture factor: every
// draw takes its own buffers and value, and a buffer refilled between
// frames is drawn with its new contents.
TEST_F(GfxTest, EachDrawTakesItsOwnBuffersValuesAndRefilledContents) {
  device_->setTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
  // The colour comes from the texture factor alone, so the zero vertex colours do not show and
  // each mesh can be told by its factor.
  device_->setTextureStageState(0, TextureStageState::ColorArg1, TextureArg::TFactor);
  device_->setFVF(Fvf::PosDiffuseTex1);
  // Quad i covers the columns 8i .. 8i+7 (x from -1 + i/2 to -1 + (i+1)/2).
  auto fill = [](VertexBuffer& vb, int column) {
    const float l = -1 + 0.5f * float(column), r = l + 0.5f;
    const PosDiffuseTex quad[4] = {
        {l, -1, 0.5f, 0, 0, 0}, {l, 1, 0.5f, 0, 0, 0}, {r, 1, 0.5f, 0, 0, 0}, {r, -1, 0.5f, 0, 0, 0}};
    void* data = nullptr;
    ASSERT_EQ(vb.lock(0, 0, &data), kOk);
    std::memcpy(data, quad, sizeof quad);
    vb.unlock();
  };
  std::shared_ptr<VertexBuffer> vbs[4];
  std::shared_ptr<IndexBuffer> ibs[4];
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(device_->createVertexBuffer(4 * sizeof(PosDiffuseTex), Usage::WriteOnly, Fvf::PosDiffuseTex1,
                                          Pool::Managed, vbs[i]),
              kOk);
    ASSERT_EQ(device_->createIndexBuffer(sizeof indices, Usage::WriteOnly, Format::Index16, Pool::Managed, ibs[i]),
              kOk);
    fill(*vbs[i], i);
    void* data = nullptr;
    ASSERT_EQ(ibs[i]->lock(0, 0, &data), kOk);
    std::memcpy(data, indices, sizeof indices);
    ibs[i]->unlock();
  }
  // columnOf[i] is the place where mesh i is expected, in units of eight columns; it does not move
  // anything itself.
  auto frame = [&](const int (&columnOf)[4]) {
    device_->clear(ClearFlag::Target, argb(255, 0, 0, 0), 1.0f, 0);
    for (int i = 0; i < 4; ++i) {
      // Red is 10, 50, 90 and 130 for the four meshes. Nothing is read back between the draws, so
      // a draw that is put off must keep the factor it was given and not the last one set.
      device_->setRenderState(RenderState::TextureFactor, argb(255, uint32_t(10 + 40 * i), 0, 0));
      device_->setStreamSource(0, vbs[i], 0, sizeof(PosDiffuseTex));
      device_->setIndices(ibs[i]);
      ASSERT_EQ(device_->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2), kOk);
    }
    const std::vector<Color> p = readBack();
    for (int i = 0; i < 4; ++i) {
      // Samples the middle of each strip: place 3 is read at column 28, away from the shared
      // edges.
      EXPECT_EQ(p[16 * kSize + uint32_t(8 * columnOf[i] + 4)], argb(255, uint32_t(10 + 40 * i), 0, 0))
          << "mesh " << i;
    }
  };
  frame({0, 1, 2, 3});
  // The same frame again, now with buffers that have been drawn from before, must give the same
  // picture.
  frame({0, 1, 2, 3});
  // The first and last swap places: refilled after they were drawn.
  fill(*vbs[0], 3);
  // Only vertex contents change; the buffer objects and the factors stay with their meshes.
  // Anything kept from the earlier frames would show mesh 0 still on the left.
  fill(*vbs[3], 0);
  // Mesh 0 is now expected in the last strip and mesh 3 in the first, while the two in the middle
  // stay put.
  frame({3, 1, 2, 0});
}
}  // namespace
}  // namespace gfxtest

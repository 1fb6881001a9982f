/*
 * Exercises the texture class first by itself and then through the device. A texture is created
 * without a device, filled by locking a level, writing through the returned pointer and pitch and
 * unlocking it, and then bound and drawn so that a back buffer pixel shows what arrived. Locks
 * must be paired with unlocks, and a level that is already locked refuses a second lock. Writing
 * after a draw has to reach the next draw, and a texture filled on another thread must draw here.
 */
#include "platform/gfx/Texture.h"

#include <gtest/gtest.h>
#include <squish.h>

#include <cstring>
#include <thread>

#include "GfxFixture.h"

namespace gfxtest {
namespace {

TEST(Texture, LevelChainDescriptionsAndPitches) {
  std::shared_ptr<Texture> t;
  ASSERT_EQ(Texture::create(8, 2, 0, 0, Format::A8R8G8B8, Pool::Managed, t), kOk);
  ASSERT_EQ(t->levelCount(), 4u);  // 8x2, 4x1, 2x1, 1x1
  SurfaceDesc desc;
  ASSERT_EQ(t->levelDesc(1, desc), kOk);
  EXPECT_EQ(desc.width, 4u);
  EXPECT_EQ(desc.height, 1u);
  EXPECT_EQ(desc.format, Format::A8R8G8B8);
  // Levels count from 0, so 4 is one past the last of the four.
  EXPECT_EQ(t->levelDesc(4, desc), kInvalidCall);

  ASSERT_EQ(Texture::create(16, 16, 2, 0, Format::DXT1, Pool::Managed, t), kOk);
  LockedRect locked;
  ASSERT_EQ(t->lockRect(0, locked), kOk);
  EXPECT_EQ(locked.pitch, 4 * 8) << "four blocks of 8 bytes per row of blocks";
  EXPECT_EQ(t->lockRect(0, locked), kInvalidCall) << "already locked";
  // The refused second lock left nothing behind: one unlock releases the level, and the next has
  // nothing to release.
  EXPECT_EQ(t->unlockRect(0), kOk);
  EXPECT_EQ(t->unlockRect(0), kInvalidCall);

  // The right edge is one past the 16-pixel level. The level is unlocked by now, so the refusal is
  // due to the rectangle and not to an open lock.
  const Rect outside{0, 0, 17, 4};
  EXPECT_EQ(t->lockRect(0, locked, &outside), kInvalidCall);
  EXPECT_EQ(Texture::create(0, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, t), kInvalidCall);
  EXPECT_EQ(Texture::create(4, 4, 1, 0, Format::D24S8, Pool::Managed, t), kInvalidCall);
}

TEST(Texture, LockedRectangleStartsAtItsCorner) {
  std::shared_ptr<Texture> t;
  ASSERT_EQ(Texture::create(4, 4, 1, 0, Format::R5G6B5, Pool::Managed, t), kOk);
  // Left 1, top 2, right 3, bottom 4. At 2 bytes a pixel and a pitch of 8, the corner lies at byte
  // 2 * 8 + 1 * 2 = 18, where the copied level is checked below.
  const Rect r{1, 2, 3, 4};
  LockedRect locked;
  ASSERT_EQ(t->lockRect(0, locked, &r), kOk);
  *static_cast<uint16_t*>(locked.bits) = 0xF800;
  t->unlockRect(0);
  std::vector<uint8_t> bytes;
  uint32_t pitch = 0;
  ASSERT_EQ(t->copyLevel(0, bytes, pitch), kOk);
  EXPECT_EQ(pitch, 8u);
  uint16_t value = 0;
  std::memcpy(&value, bytes.data() + 2 * pitch + 2, 2);
  EXPECT_EQ(value, 0xF800);
}

// Each format holds one colour; sampled, it gives that colour back.
TEST_F(GfxTest, TextureFormatsDrawTheirColour) {
  struct Case {
    Format format;
    uint32_t pixelBytes;
    uint32_t value;        // one pixel in the format (uncompressed formats)
    Rgba expected;
  };
  // Narrow channels widen to the full range: the nibbles 8, 4, C of 0xF84C become 0x88, 0x44,
  // 0xCC, and the six-bit green 0x20 becomes 32 * 255 / 63, about 130. The DXT rows have a pixel
  // size of 0, which selects the compressor below, and give their colour as plain ARGB.
  const Case cases[] = {
      {Format::A8R8G8B8, 4, argb(255, 10, 200, 30), {10, 200, 30, 255}},
      {Format::X8R8G8B8, 4, argb(0, 10, 200, 30), {10, 200, 30, 255}},
      {Format::A4R4G4B4, 2, 0xF84C, {0x88, 0x44, 0xCC, 255}},
      {Format::R5G6B5, 2, 0xF800 | (0x20 << 5) | 0x1F, {255, 130, 255, 255}},
      {Format::DXT1, 0, argb(255, 255, 0, 0), {255, 0, 0, 255}},
      {Format::DXT3, 0, argb(255, 0, 255, 0), {0, 255, 0, 255}},
      {Format::DXT5, 0, argb(255, 0, 0, 255), {0, 0, 255, 255}},
  };
  // Passes the stage's first argument on as it is, so the quad's colour is not multiplied in.
  device_->setTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<uint32_t>(c.format));
    std::shared_ptr<Texture> t;
    ASSERT_EQ(device_->createTexture(4, 4, 1, 0, c.format, Pool::Managed, t), kOk);
    LockedRect locked;
    ASSERT_EQ(t->lockRect(0, locked), kOk);
    if (c.pixelBytes == 0) {
      uint8_t rgbaPixels[16 * 4];
      // squish expects its input as bytes in R, G, B, A order, so the ARGB value is taken apart
      // channel by channel.
      for (int i = 0; i < 16; ++i) {
        const Rgba v = rgba(c.value);
        rgbaPixels[4 * i] = uint8_t(v.r);
        rgbaPixels[4 * i + 1] = uint8_t(v.g);
        rgbaPixels[4 * i + 2] = uint8_t(v.b);
        rgbaPixels[4 * i + 3] = uint8_t(v.a);
      }
      const int flags = c.format == Format::DXT1 ? squish::kDxt1 : c.format == Format::DXT3 ? squish::kDxt3 : squish::kDxt5;
      // A 4 x 4 level is a single block, so it can be written straight to the locked bits without
      // stepping by the pitch.
      squish::CompressImage(rgbaPixels, 4, 4, locked.bits, flags);
    } else {
      // Rows advance by the locked pitch, which need not equal the pixel bytes of a row. For
      // 2-byte formats the copy takes the low half of the value, as stored on a little-endian
      // machine.
      for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
          std::memcpy(static_cast<uint8_t*>(locked.bits) + y * uint32_t(locked.pitch) + x * c.pixelBytes, &c.value,
                      c.pixelBytes);
    }
    ASSERT_EQ(t->unlockRect(0), kOk);
    device_->setTexture(0, t);
    device_->clear(ClearFlag::Target, 0, 1.0f, 0);
    drawFullQuad(0xFFFFFFFFu);
    EXPECT_RGB_NEAR(pixel(16, 16), c.expected.r, c.expected.g, c.expected.b, 4);
  }
}

TEST_F(GfxTest, ChangedTextureIsUploadedAgain) {
  std::shared_ptr<Texture> t = solidTexture(argb(255, 255, 0, 0));
  device_->setTexture(0, t);
  // This draw gets the red texture uploaded first; without it, the white one below would not prove
  // a second upload.
  drawFullQuad(0xFFFFFFFFu);
  EXPECT_EQ(pixel(1, 1), argb(255, 255, 0, 0));
  LockedRect locked;
  ASSERT_EQ(t->lockRect(0, locked), kOk);
  std::memset(locked.bits, 0xFF, size_t(locked.pitch) * 2);
  t->unlockRect(0);
  drawFullQuad(0xFFFFFFFFu);
  EXPECT_EQ(pixel(1, 1), 0xFFFFFFFFu);
  // A read-only lock leaves the uploaded texture as it is.
  ASSERT_EQ(t->lockRect(0, locked, nullptr, LockFlag::ReadOnly), kOk);
  EXPECT_EQ(*static_cast<Color*>(locked.bits), 0xFFFFFFFFu);
  t->unlockRect(0);
}

TEST_F(GfxTest, TextureMadeOnAnotherThreadDrawsHere) {
  std::shared_ptr<Texture> made;
  std::thread loader([&made] {
    std::shared_ptr<Texture> t;
    if (Texture::create(8, 8, 0, 0, Format::A8R8G8B8, Pool::Managed, t) != kOk) return;
    // Fills each of the four levels, since the linear mip filter set below may sample any of them.
    for (uint32_t level = 0; level < t->levelCount(); ++level) {
      LockedRect locked;
      SurfaceDesc desc;
      t->levelDesc(level, desc);
      if (t->lockRect(level, locked) != kOk) return;
      for (uint32_t y = 0; y < desc.height; ++y)
        for (uint32_t x = 0; x < desc.width; ++x)
          reinterpret_cast<Color*>(static_cast<uint8_t*>(locked.bits) + y * uint32_t(locked.pitch))[x] =
              argb(255, 20, 140, 220);
      t->unlockRect(level);
    }
    // Handed over only once every level is filled; an early return leaves it null, which the
    // assertion after the join catches.
    made = std::move(t);
  });
  // The join must come before made is read: it orders the loader's writes before this thread's
  // use, so no lock is needed.
  loader.join();
  ASSERT_TRUE(made);
  device_->setTexture(0, made);
  device_->setSamplerState(0, SamplerState::MipFilter, TextureFilter::Linear);
  drawFullQuad(0xFFFFFFFFu);
  EXPECT_EQ(pixel(20, 9), argb(255, 20, 140, 220));
  // Dropped on this thread while bound elsewhere: the device lets go of it safely.
  device_->setTexture(0, nullptr);
  made.reset();
  // With no texture bound, the quad shows its own colour, so any trace of the dropped texture
  // would be seen.
  drawFullQuad(argb(255, 1, 2, 3));
  EXPECT_EQ(pixel(20, 9), argb(255, 1, 2, 3));
}

}  // namespace
}  // namespace gfxtest

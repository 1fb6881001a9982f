/*
 * Checks what Adapters reports about screens and devices, without drawing anything. Two tests ask
 * the offscreen list, which has a single adapter at index 0; the third builds a list from
 * hand-made screens. Each query returns a status and fills an out-parameter, so a test asserts the
 * status before it trusts the value where the rest depends on it.
 */
#include "platform/gfx/Adapter.h"

#include <gtest/gtest.h>

namespace platform::gfx {
namespace {

TEST(Adapters, OffscreenIsOneAdapterWithItsDesktopMode) {
  auto adapters = Adapters::createOffscreen();
  ASSERT_EQ(adapters->adapterCount(), 1u);
  DisplayMode desktop;
  ASSERT_EQ(adapters->adapterDisplayMode(0, desktop), kOk);
  EXPECT_EQ(desktop, (DisplayMode{1024, 768, 60, Format::X8R8G8B8}));
  EXPECT_GT(adapters->adapterModeCount(0, Format::X8R8G8B8), 1u);
  // Modes are counted per format: the desktop's format has several, a format the adapter does not
  // list has none. That is a count of zero, not an error.
  EXPECT_EQ(adapters->adapterModeCount(0, Format::R5G6B5), 0u);
  DisplayMode mode;
  EXPECT_EQ(adapters->enumAdapterModes(0, Format::X8R8G8B8, 99, mode), kInvalidCall);
  AdapterIdentifier id;
  ASSERT_EQ(adapters->adapterIdentifier(0, id), kOk);
  EXPECT_FALSE(id.description.empty());
  EXPECT_EQ(adapters->adapterIdentifier(1, id), kInvalidCall);
}

TEST(Adapters, AnswersWhatTheDeviceCanDo) {
  auto adapters = Adapters::createOffscreen();
  Caps caps;
  ASSERT_EQ(adapters->deviceCaps(0, DeviceType::Hal, caps), kOk);
  EXPECT_GE(caps.maxTextureBlendStages, 3u);
  // A device type that is not offered is answered with kNotAvailable, whereas an index past the
  // end, as in the test above, is kInvalidCall.
  EXPECT_EQ(adapters->deviceCaps(0, DeviceType::Software, caps), kNotAvailable);
  EXPECT_EQ(adapters->deviceCaps(0, DeviceType::Reference, caps), kNotAvailable);

  const Format desk = Format::X8R8G8B8;
  EXPECT_EQ(adapters->checkDeviceType(0, DeviceType::Hal, desk, Format::A8R8G8B8, true), kOk);
  EXPECT_EQ(adapters->checkDeviceType(0, DeviceType::Hal, Format::R5G6B5, Format::R5G6B5, false), kNotAvailable);
  struct Depth {
    Format format;
    bool ok;
  };
  for (const Depth d : {Depth{Format::D16, true}, Depth{Format::D24X8, true}, Depth{Format::D24S8, true},
                        Depth{Format::D32, true}, Depth{Format::D15S1, false}, Depth{Format::D24X4S4, false}}) {
    EXPECT_EQ(adapters->checkDepthStencilMatch(0, DeviceType::Hal, desk, Format::X8R8G8B8, d.format) == kOk, d.ok)
        << static_cast<uint32_t>(d.format);
    // Both questions must agree on a depth format, so one table drives them.
    EXPECT_EQ(adapters->checkDeviceFormat(0, DeviceType::Hal, desk, Usage::DepthStencil, ResourceType::Surface,
                                          d.format) == kOk,
              d.ok);
  }
  EXPECT_EQ(adapters->checkDeviceFormat(0, DeviceType::Hal, desk, 0, ResourceType::Texture, Format::DXT5), kOk);
  // Starts at a value that is not the answer, so the 1 below proves that the call wrote it.
  uint32_t quality = 9;
  EXPECT_EQ(adapters->checkDeviceMultiSampleType(0, DeviceType::Hal, Format::X8R8G8B8, true, 0, &quality), kOk);
  EXPECT_EQ(quality, 1u);
  EXPECT_EQ(adapters->checkDeviceMultiSampleType(0, DeviceType::Hal, Format::X8R8G8B8, true, 1, &quality),
            kNotAvailable);
  // One above the reported maximum is the first count that must fail. Two samples are asked for
  // only where the maximum reaches them, since it depends on the context.
  EXPECT_EQ(adapters->checkDeviceMultiSampleType(0, DeviceType::Hal, Format::X8R8G8B8, true,
                                                 caps.maxMultiSampleType + 1, &quality),
            kNotAvailable);
  if (caps.maxMultiSampleType >= 2) {
    EXPECT_EQ(adapters->checkDeviceMultiSampleType(0, DeviceType::Hal, Format::X8R8G8B8, true, 2, &quality), kOk);
  }
}

TEST(Adapters, OneAdapterPerScreen) {
  std::vector<Screen> screens(2);
  // No mode list here, and the formats are left open on both screens; the modes come back as
  // X8R8G8B8 all the same.
  screens[0] = {"left", {1920, 1080, 60, Format::Unknown}, {}};
  screens[1] = {"right", {1280, 1024, 75, Format::Unknown}, {{1280, 1024, 75, {}}, {1024, 768, 75, {}}}};
  auto adapters = Adapters::create(screens);
  ASSERT_EQ(adapters->adapterCount(), 2u);
  EXPECT_EQ(adapters->adapterModeCount(0, Format::X8R8G8B8), 1u) << "the desktop mode stands in for a missing list";
  DisplayMode mode;
  ASSERT_EQ(adapters->enumAdapterModes(1, Format::X8R8G8B8, 1, mode), kOk);
  EXPECT_EQ(mode, (DisplayMode{1024, 768, 75, Format::X8R8G8B8}));
  AdapterIdentifier id;
  adapters->adapterIdentifier(1, id);
  EXPECT_EQ(id.deviceName, "right");
}

}  // namespace
}  // namespace platform::gfx

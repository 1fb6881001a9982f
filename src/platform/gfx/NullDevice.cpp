// The device that draws nothing: it keeps states and resources and answers
// every call with success, for headless runs and benchmarks.
#include "platform/gfx/Backend.h"
#include "platform/gfx/Device.h"

namespace platform::gfx {

namespace {

// Backend that reports fixed capabilities and accepts drawing calls without doing anything. The
// only state it works from is the presentation parameters, which decide the size and so the pixel
// count of the picture it hands back.
class NullBackend final : public Backend {
 public:
  explicit NullBackend(const PresentParameters& params) : params_(params) {
    caps_.devCaps = DevCaps::HwTransformAndLight;
    caps_.primitiveMiscCaps = PrimitiveMiscCaps::CullNone | PrimitiveMiscCaps::CullCW | PrimitiveMiscCaps::CullCCW |
                              PrimitiveMiscCaps::TssArgTemp;
    caps_.zCmpCaps = caps_.alphaCmpCaps = CmpCaps::All;
    caps_.maxTextureWidth = caps_.maxTextureHeight = 4096;
    caps_.maxTextureBlendStages = caps_.maxSimultaneousTextures = kMaxTextureStages;
    caps_.maxActiveLights = kMaxActiveLights;
    caps_.maxPrimitiveCount = 0xFFFFF;
    caps_.maxVertexIndex = 0xFFFFFF;
  }
  const Caps& caps() const override { return caps_; }
  void backBufferSize(const PresentParameters& params, uint32_t& width, uint32_t& height) const override {
    // Each side falls back on its own: a request of 0 x 600 gives 1024 x 600.
    width = params.backBufferWidth ? params.backBufferWidth : 1024;
    height = params.backBufferHeight ? params.backBufferHeight : 768;
  }
  Result reset(const PresentParameters& params) override {
    // Kept because readBackBuffer takes its size from these parameters, so a reset to another size
    // shows in the next read.
    params_ = params;
    return kOk;
  }
  Result beginScene() override { return kOk; }
  Result clear(DeviceState&, uint32_t, Color, float, uint32_t, const Rect*, uint32_t) override { return kOk; }
  Result draw(DeviceState&, PrimitiveType, const DrawSource&) override { return kOk; }
  Result present() override { return kOk; }
  Result readBackBuffer(uint32_t& width, uint32_t& height, std::vector<Color>& pixels) override {
    backBufferSize(params_, width, height);
    // Opaque black whatever was cleared or drawn before, since those calls leave no trace.
    pixels.assign(size_t(width) * height, 0xFF000000u);
    return kOk;
  }

 private:
  Caps caps_;
  PresentParameters params_;
};

}  // namespace

Result Device::createNull(const PresentParameters& params, std::unique_ptr<Device>& out) {
  // The new device is built before reset destroys one that `out` may already hold.
  out.reset(new Device(std::make_unique<NullBackend>(params), params));
  return kOk;
}

}  // namespace platform::gfx

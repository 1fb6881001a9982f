#pragma once
// The graphics adapters and their display modes, and what a device made on
// them can do. With a display, the program lists its screens (one adapter
// per screen, from Qt); without one there is a single adapter showing its
// desktop mode. Capabilities and format support come from a GL context
// made for the purpose, so they are the truth of this machine. That context
// is made when the first question needs it: loading the renderer takes a
// good part of a second, which a program's start need not wait for.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Caps.h"
#include "platform/gfx/DeviceTypes.h"

namespace platform::gfx {

struct AdapterIdentifier {
  std::string driver;       // GL vendor
  std::string description;  // GL renderer
  std::string deviceName;   // the screen's name
  uint64_t driverVersion = 0;
  uint32_t vendorId = 0, deviceId = 0, subSysId = 0, revision = 0;
  std::array<uint8_t, 16> deviceIdentifier{};
  uint32_t whqlLevel = 0;
};

// One screen as the program's window system sees it.
struct Screen {
  std::string name;
  DisplayMode desktop;              // the current mode
  std::vector<DisplayMode> modes;   // every mode it offers (the desktop mode when empty)
};

class Adapters {
 public:
  // One adapter per screen; an empty list gives the offscreen adapter.
  static std::unique_ptr<Adapters> create(std::vector<Screen> screens);
  // The single offscreen adapter: desktop 1024 x 768, 32 bits, 60 Hz.
  static std::unique_ptr<Adapters> createOffscreen();

  uint32_t adapterCount() const { return static_cast<uint32_t>(screens_.size()); }
  Result adapterIdentifier(uint32_t adapter, AdapterIdentifier& out) const;
  // Modes of the adapter in the given format (the desktop's format only).
  uint32_t adapterModeCount(uint32_t adapter, Format format) const;
  Result enumAdapterModes(uint32_t adapter, Format format, uint32_t mode, DisplayMode& out) const;
  Result adapterDisplayMode(uint32_t adapter, DisplayMode& out) const;

  // Only the hardware device type exists; the others answer kNotAvailable.
  Result deviceCaps(uint32_t adapter, DeviceType type, Caps& out) const;
  Result checkDeviceType(uint32_t adapter, DeviceType type, Format adapterFormat, Format backBufferFormat,
                         bool windowed) const;
  Result checkDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                           ResourceType resource, Format format) const;
  Result checkDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat, Format renderTarget,
                                Format depthStencil) const;
  // Type 0 (none) and the sample counts 2 .. Caps::maxMultiSampleType.
  Result checkDeviceMultiSampleType(uint32_t adapter, DeviceType type, Format surfaceFormat, bool windowed,
                                    uint32_t multiSampleType, uint32_t* qualityLevels) const;

 private:
  Adapters() = default;
  bool valid(uint32_t adapter, DeviceType type) const;
  // Makes the GL context and reads what it offers, once.
  void probe() const;

  std::vector<Screen> screens_;
  mutable bool asked_ = false;   // the context was tried
  mutable bool probed_ = false;  // a GL context could be made
  mutable Caps caps_;
  mutable std::string renderer_, vendor_;
};

}  // namespace platform::gfx

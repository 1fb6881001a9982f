/*
 * Answers what each screen and the graphics hardware can do, from two sources: the screen list
 * fixed by create, and the capabilities read once from a short-lived GL context. Questions about
 * modes need only the list. Capability and format questions pass through valid, which runs probe
 * on first use and refuses when no context could be made. The results stay in mutable members, so
 * later questions make no new context.
 */
#include "platform/gfx/Adapter.h"

#include <epoxy/egl.h>

#include <algorithm>

#include "platform/Diagnostics.h"
#include "platform/gfx/EglSurface.h"
#include "platform/gfx/FormatInfo.h"
#include "platform/gfx/GlCaps.h"

namespace platform::gfx {

namespace {

// create stamps this format on every desktop and mode, so the checks below compare with this
// constant and never look at the screen itself.
constexpr Format kDesktopFormat = Format::X8R8G8B8;

// Colour formats for back buffers; the render target, depth match and multisample checks use the
// same list.
bool backBufferFormatSupported(Format f) {
  switch (f) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
    case Format::R5G6B5:
    case Format::A2R10G10B10:
    case Format::A1R5G5B5:
    case Format::X1R5G5B5:
      return true;
    default:
      return false;
  }
}

bool depthFormatSupported(Format f) {
  return f == Format::D16 || f == Format::D24X8 || f == Format::D24S8 || f == Format::D32;
}

}  // namespace

// Evens out the list so that the other methods need no special cases: there is at least one
// screen, and each has at least one mode.
std::unique_ptr<Adapters> Adapters::create(std::vector<Screen> screens) {
  std::unique_ptr<Adapters> a(new Adapters());
  if (screens.empty()) {
    Screen offscreen;
    offscreen.name = "offscreen";
    offscreen.desktop = {1024, 768, 60, kDesktopFormat};
    for (const auto& [w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}, {1280u, 1024u}, {1920u, 1080u}})
      offscreen.modes.push_back({w, h, 60, kDesktopFormat});
    screens.push_back(std::move(offscreen));
  }
  for (Screen& s : screens) {
    // The format given by the caller is overwritten. The desktop comes first because it may be
    // copied as the only mode: a screen with desktop 1280 x 1024 and no modes then reports a count
    // of 1.
    s.desktop.format = kDesktopFormat;
    if (s.modes.empty()) s.modes.push_back(s.desktop);
    for (DisplayMode& m : s.modes) m.format = kDesktopFormat;
  }
  a->screens_ = std::move(screens);
  return a;
}

void Adapters::probe() const {
  if (asked_) return;
  // Set before the attempt, so a failed one is not repeated, nor its error reported again, with
  // every later question.
  asked_ = true;
  // The probe's context is current only while it answers; whatever EGL
  // context the thread had before is current again afterwards.
  const EGLDisplay display = eglGetCurrentDisplay();
  const EGLContext context = eglGetCurrentContext();
  const EGLSurface draw = eglGetCurrentSurface(EGL_DRAW), read = eglGetCurrentSurface(EGL_READ);
  std::string error;
  auto surface = EglSurface::create(1, 1, error);
  if (surface) {
    caps_ = queryGlCaps();
    std::string version;
    queryGlNames(renderer_, vendor_, version);
    probed_ = true;
    // Released before the earlier context is restored, so that the restore has the last word on
    // what is current.
    surface.reset();
  }
  // A thread without a context also has no current display to pass, so there is nothing to
  // restore.
  if (context != EGL_NO_CONTEXT) eglMakeCurrent(display, draw, read, context);
  if (!probed_) report(Severity::Error, "gfx.Adapters", "no OpenGL context for the capabilities: " + error);
}

std::unique_ptr<Adapters> Adapters::createOffscreen() { return create({}); }

bool Adapters::valid(uint32_t adapter, DeviceType type) const {
  // Tested before probe, so a question about an unknown adapter or another device type does not
  // cost a GL context.
  if (adapter >= screens_.size() || type != DeviceType::Hal) return false;
  probe();
  return probed_;
}

// Works without a GL context too: the screen name is still given, the description becomes "OpenGL"
// and the driver stays empty.
Result Adapters::adapterIdentifier(uint32_t adapter, AdapterIdentifier& out) const {
  if (adapter >= screens_.size()) return kInvalidCall;
  probe();
  out = AdapterIdentifier{};
  out.driver = vendor_;
  out.description = renderer_.empty() ? "OpenGL" : renderer_;
  out.deviceName = screens_[adapter].name;
  out.deviceIdentifier[0] = static_cast<uint8_t>(adapter);
  return kOk;
}

uint32_t Adapters::adapterModeCount(uint32_t adapter, Format format) const {
  if (adapter >= screens_.size() || format != kDesktopFormat) return 0;
  return static_cast<uint32_t>(screens_[adapter].modes.size());
}

Result Adapters::enumAdapterModes(uint32_t adapter, Format format, uint32_t mode, DisplayMode& out) const {
  // The count is 0 for an unknown adapter or another format, so this one test covers those as
  // well. The offscreen adapter has five modes: 4 is the last index, 5 is refused.
  if (mode >= adapterModeCount(adapter, format)) return kInvalidCall;
  out = screens_[adapter].modes[mode];
  return kOk;
}

Result Adapters::adapterDisplayMode(uint32_t adapter, DisplayMode& out) const {
  if (adapter >= screens_.size()) return kInvalidCall;
  out = screens_[adapter].desktop;
  return kOk;
}

Result Adapters::deviceCaps(uint32_t adapter, DeviceType type, Caps& out) const {
  // Tested apart from valid, so that an unknown adapter gives kInvalidCall here; the check methods
  // below answer kNotAvailable for it.
  if (adapter >= screens_.size()) return kInvalidCall;
  if (!valid(adapter, type)) return kNotAvailable;
  // The adapters share one set of capabilities; only the ordinal differs.
  out = caps_;
  out.adapterOrdinal = adapter;
  return kOk;
}

Result Adapters::checkDeviceType(uint32_t adapter, DeviceType type, Format adapterFormat, Format backBufferFormat,
                                 bool) const {
  if (!valid(adapter, type)) return kNotAvailable;
  return adapterFormat == kDesktopFormat && backBufferFormatSupported(backBufferFormat) ? kOk : kNotAvailable;
}

Result Adapters::checkDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                                   ResourceType resource, Format format) const {
  if (!valid(adapter, type) || adapterFormat != kDesktopFormat) return kNotAvailable;
  // The usage bits decide before the resource type, which is then not looked at. With both bits
  // set, depth-stencil wins.
  if (usage & Usage::DepthStencil) return depthFormatSupported(format) ? kOk : kNotAvailable;
  if (usage & Usage::RenderTarget) return backBufferFormatSupported(format) ? kOk : kNotAvailable;
  if (resource == ResourceType::Texture || resource == ResourceType::Surface)
    return formatInfo(format).supported ? kOk : kNotAvailable;
  return kNotAvailable;
}

Result Adapters::checkDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat,
                                        Format renderTarget, Format depthStencil) const {
  if (!valid(adapter, type) || adapterFormat != kDesktopFormat) return kNotAvailable;
  return backBufferFormatSupported(renderTarget) && depthFormatSupported(depthStencil) ? kOk : kNotAvailable;
}

Result Adapters::checkDeviceMultiSampleType(uint32_t adapter, DeviceType type, Format surfaceFormat, bool,
                                            uint32_t multiSampleType, uint32_t* qualityLevels) const {
  // Cleared first, so that each refusal leaves 0 levels. With a maximum of 8, types 0 and 2 to 8
  // pass with one level, while 1 and 9 are refused.
  if (qualityLevels) *qualityLevels = 0;
  if (!valid(adapter, type)) return kNotAvailable;
  // Type 1 (the non-maskable type) has no GL counterpart; the others are samples per pixel.
  const bool ok = (multiSampleType == 0 || (multiSampleType >= 2 && multiSampleType <= caps_.maxMultiSampleType)) &&
                  (backBufferFormatSupported(surfaceFormat) || depthFormatSupported(surfaceFormat));
  if (ok && qualityLevels) *qualityLevels = 1;
  return ok ? kOk : kNotAvailable;
}

}  // namespace platform::gfx

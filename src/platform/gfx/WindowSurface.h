#pragma once
// A surface on a window of the X server: an EGL OpenGL 3.3 core context with
// an EGL window surface on the X11 window the program hands in (the native
// id of its output window). The device draws into its own back buffer and
// copies it here on present, so the picture survives any swap behaviour of
// the window system. Works on any X server, Xvfb included (Mesa's llvmpipe).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/Surface.h"

namespace platform::gfx {

class WindowSurface final : public Surface {
 public:
  // Null with the reason in `error` when there is no X display, the window
  // does not exist or no context fits its visual.
  static std::unique_ptr<WindowSurface> create(uint64_t nativeWindow, std::string& error);
  ~WindowSurface() override;

  bool makeCurrent() override;
  bool swapBuffers() override;
  uint32_t framebuffer() const override { return 0; }
  // The window's current size.
  uint32_t width() const override;
  uint32_t height() const override;

 private:
  WindowSurface() = default;
  void* xDisplay_ = nullptr;
  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;
  uint64_t window_ = 0;
};

}  // namespace platform::gfx

#pragma once
// Where a device draws: a GL context with something to show the picture on.
// The program implements it with its window; tests use an EGL offscreen
// surface. The device renders into its own back buffer and, on present,
// copies it onto the surface's framebuffer and asks the surface to show it.
#include <cstdint>

namespace platform::gfx {

class Surface {
 public:
  virtual ~Surface() = default;

  // Makes the surface's OpenGL 3.3 core context current on the calling
  // thread; false when the context is gone.
  virtual bool makeCurrent() = 0;
  // Shows what was copied into the framebuffer; false when the surface is
  // gone (the device becomes lost).
  virtual bool swapBuffers() = 0;
  // The GL framebuffer that swapBuffers shows (0 for a window's own).
  virtual uint32_t framebuffer() const = 0;
  // Size of that framebuffer in pixels.
  virtual uint32_t width() const = 0;
  virtual uint32_t height() const = 0;
};

}  // namespace platform::gfx

#pragma once
// An offscreen surface: an EGL OpenGL core context on Mesa's surfaceless
// platform with a pbuffer of the given size. Needs no display; tests and
// headless tools draw on it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/Surface.h"

namespace platform::gfx {

class EglSurface final : public Surface {
 public:
  // Null with the reason in `error` when no context can be made.
  static std::unique_ptr<EglSurface> create(uint32_t width, uint32_t height, std::string& error);
  ~EglSurface() override;

  bool makeCurrent() override;
  bool swapBuffers() override;
  uint32_t framebuffer() const override { return 0; }
  uint32_t width() const override { return width_; }
  uint32_t height() const override { return height_; }

 private:
  EglSurface() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;
  uint32_t width_ = 0, height_ = 0;
};

}  // namespace platform::gfx

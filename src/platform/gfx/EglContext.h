#pragma once
// The OpenGL context every EGL surface of the layer draws with: 3.3 core.
#include <epoxy/egl.h>

#include <string>

namespace platform::gfx {

// EGL_NO_CONTEXT with the reason in `error` when the configuration offers none.
EGLContext createCoreContext(EGLDisplay display, EGLConfig config, std::string& error);

}  // namespace platform::gfx

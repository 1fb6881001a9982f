#pragma once
// The OpenGL context every EGL surface of the layer draws with: 3.3 core.
#include <epoxy/egl.h>

#include <string>

namespace platform::gfx {

// EGL_NO_CONTEXT with the reason in `error` when the configuration offers none.
inline EGLContext createCoreContext(EGLDisplay display, EGLConfig config, std::string& error) {
  const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                            EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attribs);
  if (context == EGL_NO_CONTEXT) error = "no OpenGL 3.3 core context";
  return context;
}

}  // namespace platform::gfx

/*
 * Makes an OpenGL context that can draw without a window. Creation runs from the shared display
 * through a configuration and a context to an optional pbuffer, and ends with the context current
 * on the calling thread. Each surface owns its context and pbuffer, but the display belongs to the
 * whole run and outlives them.
 */
#include "platform/gfx/EglSurface.h"

#include <epoxy/egl.h>

#include "platform/gfx/EglContext.h"

namespace platform::gfx {

namespace {

// The static is initialised on the first call only, so a failure is remembered too: later calls
// return EGL_NO_DISPLAY without another try.
EGLDisplay surfacelessDisplay() {
  // One display for the whole run: EGL does not count initialisations, so it
  // is never terminated while another surface might still use it.
  static EGLDisplay display = [] {
    EGLDisplay d = EGL_NO_DISPLAY;
    if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
      d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY) d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (d != EGL_NO_DISPLAY && !eglInitialize(d, &major, &minor)) d = EGL_NO_DISPLAY;
    return d;
  }();
  return display;
}

}  // namespace

std::unique_ptr<EglSurface> EglSurface::create(uint32_t width, uint32_t height, std::string& error) {
  EGLDisplay display = surfacelessDisplay();
  if (display == EGL_NO_DISPLAY) {
    error = "no EGL display";
    return nullptr;
  }
  // eglCreateContext makes a context for the API bound on this thread, which is OpenGL ES by
  // default, so this has to come first.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = "EGL has no OpenGL";
    return nullptr;
  }
  const EGLint pbufferAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                   EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
  const EGLint anyAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  bool pbuffer = eglChooseConfig(display, pbufferAttribs, &config, 1, &count) && count > 0;
  // Without a pbuffer configuration any OpenGL one will do; surface then stays EGL_NO_SURFACE and
  // the context is made current with no surface.
  if (!pbuffer && !(eglChooseConfig(display, anyAttribs, &config, 1, &count) && count > 0)) {
    error = "no EGL configuration for OpenGL";
    return nullptr;
  }
  EGLContext context = createCoreContext(display, config, error);
  if (context == EGL_NO_CONTEXT) return nullptr;
  EGLSurface surface = EGL_NO_SURFACE;
  if (pbuffer) {
    // A size of 0 is raised to 1 for the pbuffer.
    const EGLint attribs[] = {EGL_WIDTH, static_cast<EGLint>(width ? width : 1), EGL_HEIGHT,
                              static_cast<EGLint>(height ? height : 1), EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, attribs);
  }
  // Ownership passes to the object before makeCurrent, so a failure there lets the destructor free
  // the context and pbuffer.
  std::unique_ptr<EglSurface> result(new EglSurface());
  result->display_ = display;
  result->context_ = context;
  result->surface_ = surface;
  result->width_ = width;
  result->height_ = height;
  if (!result->makeCurrent()) {
    error = "cannot make the OpenGL context current";
    return nullptr;
  }
  return result;
}

EglSurface::~EglSurface() {
  // EGL puts off destroying a context while it is current, so it is released first.
  if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
  if (context_) eglDestroyContext(display_, context_);
}

bool EglSurface::makeCurrent() {
  if (eglGetCurrentContext() == context_) return true;
  return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

bool EglSurface::swapBuffers() {
  // A pbuffer has nothing to show; the picture stays readable.
  return eglGetCurrentContext() == context_;
}

}  // namespace platform::gfx

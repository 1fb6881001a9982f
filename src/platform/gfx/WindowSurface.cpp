#include "platform/gfx/WindowSurface.h"

#include <X11/Xlib.h>
#include <epoxy/egl.h>

#include "platform/gfx/EglContext.h"

#include <vector>

namespace platform::gfx {

namespace {

// One X connection and its EGL display for the whole run: EGL keeps a display
// per native connection and never forgets it, so a connection closed and a
// new one opened at the same address would find the dead one's display.
struct X11Connection {
  Display* x = nullptr;
  EGLDisplay egl = EGL_NO_DISPLAY;
};

const X11Connection& x11Connection() {
  static const X11Connection connection = [] {
    X11Connection v;
    v.x = XOpenDisplay(nullptr);
    if (!v.x) return v;
    if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_x11"))
      v.egl = eglGetPlatformDisplayEXT(EGL_PLATFORM_X11_EXT, v.x, nullptr);
    if (v.egl == EGL_NO_DISPLAY) v.egl = eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(v.x));
    EGLint major = 0, minor = 0;
    if (v.egl != EGL_NO_DISPLAY && !eglInitialize(v.egl, &major, &minor)) v.egl = EGL_NO_DISPLAY;
    return v;
  }();
  return connection;
}

// The window's size, asked of the X server (the window may have been resized).
bool windowSize(void* xDisplay, uint64_t window, uint32_t& w, uint32_t& h) {
  XWindowAttributes a{};
  if (!xDisplay || !XGetWindowAttributes(static_cast<Display*>(xDisplay), static_cast<Window>(window), &a))
    return false;
  w = static_cast<uint32_t>(a.width);
  h = static_cast<uint32_t>(a.height);
  return true;
}

}  // namespace

std::unique_ptr<WindowSurface> WindowSurface::create(uint64_t nativeWindow, std::string& error) {
  std::unique_ptr<WindowSurface> result(new WindowSurface());
  // A connection of our own: the window lives on the server, whoever made it.
  const X11Connection& connection = x11Connection();
  Display* x = connection.x;
  if (!x) {
    error = "no X display";
    return nullptr;
  }
  result->xDisplay_ = x;
  result->window_ = nativeWindow;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(x, static_cast<Window>(nativeWindow), &attributes)) {
    error = "the window does not exist";
    return nullptr;
  }
  EGLDisplay display = connection.egl;
  if (display == EGL_NO_DISPLAY) {
    error = "no EGL display on the X server";
    return nullptr;
  }
  result->display_ = display;
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = "EGL has no OpenGL";
    return nullptr;
  }
  // A configuration drawing to windows of exactly this window's visual.
  const EGLint attribs[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_RED_SIZE, 8,
                            EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
  EGLint count = 0;
  eglChooseConfig(display, attribs, nullptr, 0, &count);
  std::vector<EGLConfig> configs(static_cast<size_t>(count > 0 ? count : 0));
  if (count > 0) eglChooseConfig(display, attribs, configs.data(), count, &count);
  EGLConfig config = nullptr;
  const EGLint visual = static_cast<EGLint>(XVisualIDFromVisual(attributes.visual));
  for (EGLConfig c : configs) {
    EGLint id = 0;
    if (eglGetConfigAttrib(display, c, EGL_NATIVE_VISUAL_ID, &id) && id == visual) {
      config = c;
      break;
    }
  }
  if (!config) {
    error = "no EGL configuration for the window's visual";
    return nullptr;
  }
  EGLContext context = createCoreContext(display, config, error);
  if (context == EGL_NO_CONTEXT) return nullptr;
  result->context_ = context;
  EGLSurface surface = eglCreateWindowSurface(display, config, static_cast<EGLNativeWindowType>(nativeWindow), nullptr);
  if (surface == EGL_NO_SURFACE) {
    error = "no EGL surface on the window";
    return nullptr;
  }
  result->surface_ = surface;
  if (!result->makeCurrent()) {
    error = "cannot make the OpenGL context current";
    return nullptr;
  }
  // The device copies its whole back buffer on every present.
  eglSwapInterval(display, 0);
  return result;
}

WindowSurface::~WindowSurface() {
  if (display_) {
    if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display_, surface_);
    if (context_) eglDestroyContext(display_, context_);
  }
}

bool WindowSurface::makeCurrent() {
  if (eglGetCurrentContext() == context_ && eglGetCurrentSurface(EGL_DRAW) == surface_) return true;
  return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

bool WindowSurface::swapBuffers() { return eglSwapBuffers(display_, surface_) == EGL_TRUE; }

uint32_t WindowSurface::width() const {
  uint32_t w = 0, h = 0;
  return windowSize(xDisplay_, window_, w, h) ? w : 0;
}

uint32_t WindowSurface::height() const {
  uint32_t w = 0, h = 0;
  return windowSize(xDisplay_, window_, w, h) ? h : 0;
}

}  // namespace platform::gfx

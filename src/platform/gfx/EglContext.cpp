#include "platform/gfx/EglContext.h"

#include <cstdlib>

namespace platform::gfx {

namespace {

// Mesa's software renderer (llvmpipe, Debian 12's Mesa 22.3) rasterizes on
// worker threads that signal a finished scene's fence: count it, wake the
// waiters, unlock the fence's mutex. The drawing thread checks that count
// without the mutex when it looks for a free scene, and on seeing it complete
// frees the fence, so a worker still between counting and unlocking writes
// into freed memory: on a busy machine that tore the heap's lists and the run
// died in a later malloc or free. Rasterizing on the drawing thread itself
// leaves no such worker; it costs about a tenth of the frames a second of the
// program's window on that renderer (the frame is mostly the program's own
// work), and nothing on a graphics card. The setting is read when the driver
// opens its screen, so it is made here, while the program loads and no other
// thread can read the environment; a value the user gave stays. It rides
// on `createCoreContext` below, kept out of line for that: every program
// that makes a context links this file and so makes the setting.
[[maybe_unused]] const bool kRasterizeOnTheDrawingThread = [] {
  ::setenv("LP_NUM_THREADS", "0", 0);
  return true;
}();

}  // namespace

EGLContext createCoreContext(EGLDisplay display, EGLConfig config, std::string& error) {
  const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                            EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attribs);
  if (context == EGL_NO_CONTEXT) error = "no OpenGL 3.3 core context";
  return context;
}

}  // namespace platform::gfx

/*
 * Wraps EGL contexts and pbuffer surfaces as objects that own their handles. They share one
 * display and configuration for the process, set up at the first call of Display::get; if that
 * fails, later creations return null. Failing calls leave a message with the EGL error code, and
 * last_error returns the latest one, whichever thread it came from.
 */
#include "platform/gl/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace platform::gl {
namespace {

std::mutex error_mutex;
std::string error_text;

void set_error(const char* what) {
  char code[32];
  // eglGetError tells of the calling thread's latest EGL call, so set_error must directly follow
  // the one that failed. A failed allocation, for example, adds " (EGL error 0x3003)".
  std::snprintf(code, sizeof code, " (EGL error 0x%04X)", static_cast<unsigned>(eglGetError()));
  std::lock_guard lock(error_mutex);
  error_text = std::string(what) + code;
}

// The one EGL display and configuration of the process. It lives until the
// process ends: terminating it would unload the driver under live contexts.
class Display {
 public:
  // The static is built once even when several threads ask first, and a failed set-up is not tried
  // again.
  static Display& get() {
    static Display d;
    return d;
  }
  EGLDisplay display() const { return display_; }
  EGLConfig config() const { return config_; }
  // The configuration is the last thing the constructor sets, so having one shows that every
  // earlier step succeeded.
  bool ok() const { return config_ != nullptr; }

 private:
  Display() {
    auto get_platform_display =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!get_platform_display) {
      set_error("eglGetPlatformDisplayEXT is missing");
      return;
    }
    display_ = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
      set_error("no surfaceless EGL display");
      // Lets release_current see that there is no display to call.
      display_ = EGL_NO_DISPLAY;
      return;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
      set_error("EGL cannot bind the OpenGL API");
      return;
    }
    // EGL takes these sizes as minimums, so the answer may hold larger ones.
    const EGLint attributes[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig configs[64];
    EGLint count = 0;
    if (!eglChooseConfig(display_, attributes, configs, 64, &count) || count == 0) {
      set_error("no EGL configuration with RGBA8, depth 24 and stencil 8");
      return;
    }
    // Prefer the exact sizes: eglChooseConfig also offers larger ones first.
    for (EGLint i = 0; i < count && !config_; ++i) {
      EGLint r, g, b, a, d, s;
      eglGetConfigAttrib(display_, configs[i], EGL_RED_SIZE, &r);
      eglGetConfigAttrib(display_, configs[i], EGL_GREEN_SIZE, &g);
      eglGetConfigAttrib(display_, configs[i], EGL_BLUE_SIZE, &b);
      eglGetConfigAttrib(display_, configs[i], EGL_ALPHA_SIZE, &a);
      eglGetConfigAttrib(display_, configs[i], EGL_DEPTH_SIZE, &d);
      eglGetConfigAttrib(display_, configs[i], EGL_STENCIL_SIZE, &s);
      if (r == 8 && g == 8 && b == 8 && a == 8 && d == 24 && s == 8) config_ = configs[i];
    }
    // With no exact match the first one offered still meets every minimum.
    if (!config_) config_ = configs[0];
  }

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLConfig config_ = nullptr;
};

}  // namespace

std::unique_ptr<Context> Context::create(const Context* share) {
  Display& d = Display::get();
  if (!d.ok()) return nullptr;
  // The bound API belongs to the thread, and the constructor bound it only on the thread that ran
  // it; elsewhere the default is OpenGL ES.
  eglBindAPI(EGL_OPENGL_API);
  const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                               EGL_NONE};
  EGLContext c = eglCreateContext(d.display(), d.config(), share ? share->context_ : EGL_NO_CONTEXT, attributes);
  if (c == EGL_NO_CONTEXT) {
    set_error("eglCreateContext failed");
    return nullptr;
  }
  return std::unique_ptr<Context>(new Context(c));
}

Context::~Context() {
  Display& d = Display::get();
  // EGL puts off destroying a context that is still current, so it is released first. Only the
  // calling thread is checked.
  if (eglGetCurrentContext() == context_) release_current();
  eglDestroyContext(d.display(), context_);
}

std::unique_ptr<Surface> Surface::create(int width, int height) {
  Display& d = Display::get();
  if (!d.ok()) return nullptr;
  width = std::max(width, 1);
  height = std::max(height, 1);
  const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  EGLSurface s = eglCreatePbufferSurface(d.display(), d.config(), attributes);
  if (s == EGL_NO_SURFACE) {
    set_error("eglCreatePbufferSurface failed");
    return nullptr;
  }
  // Stores the sizes after clamping: a request for 0 x 5 reports 1 x 5. DeviceContext::surface
  // clamps the same way before comparing, so an empty target does not get a new pbuffer on each
  // call.
  return std::unique_ptr<Surface>(new Surface(s, width, height));
}

Surface::~Surface() {
  Display& d = Display::get();
  if (eglGetCurrentSurface(EGL_DRAW) == surface_) release_current();
  eglDestroySurface(d.display(), surface_);
}

bool make_current(const Context& context, const Surface& surface) {
  Display& d = Display::get();
  // One surface serves for drawing and reading, so a read-back takes the pixels just drawn.
  if (!eglMakeCurrent(d.display(), surface.native(), surface.native(), context.native())) {
    set_error("eglMakeCurrent failed");
    return false;
  }
  return true;
}

void release_current() {
  Display& d = Display::get();
  // Changes only EGL's state; the current pair recorded in device_context.cpp is left to its
  // make_current.
  if (d.display() != EGL_NO_DISPLAY) eglMakeCurrent(d.display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

std::string last_error() {
  std::lock_guard lock(error_mutex);
  // Returns a copy made under the lock, so a later failure on another thread cannot change the
  // caller's text.
  return error_text;
}

}  // namespace platform::gl

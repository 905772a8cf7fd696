#pragma once
// OpenGL rendering contexts on EGL's surfaceless platform: no display
// server is needed. Every context uses one configuration (8-bit red,
// green, blue and alpha, 24-bit depth, 8-bit stencil, OpenGL API with the
// compatibility profile) and draws into pbuffer surfaces of any size.

#include <memory>
#include <string>

namespace platform::gl {

class Context {
 public:
  // A new context sharing objects with `share` when given; null on failure
  // (see last_error()).
  static std::unique_ptr<Context> create(const Context* share = nullptr);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  void* native() const { return context_; }

 private:
  explicit Context(void* context) : context_(context) {}
  void* context_;
};

class Surface {
 public:
  // A pbuffer of width x height pixels (at least 1 x 1); null on failure.
  static std::unique_ptr<Surface> create(int width, int height);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  int width() const { return width_; }
  int height() const { return height_; }
  void* native() const { return surface_; }

 private:
  Surface(void* surface, int width, int height) : surface_(surface), width_(width), height_(height) {}
  void* surface_;
  int width_;
  int height_;
};

// Makes the pair current on the calling thread.
bool make_current(const Context& context, const Surface& surface);
// Leaves the calling thread with no current context.
void release_current();

// Makes a pair current for the life of the object and releases it after.
class CurrentScope {
 public:
  CurrentScope(const Context& context, const Surface& surface) : ok_(make_current(context, surface)) {}
  ~CurrentScope() { release_current(); }
  CurrentScope(const CurrentScope&) = delete;
  CurrentScope& operator=(const CurrentScope&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

// What the last failing call of this file met, for messages.
std::string last_error();

}  // namespace platform::gl

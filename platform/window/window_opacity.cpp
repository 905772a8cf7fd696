/*
 * Hands the alpha to the installed back end after clamping, so 300 arrives as 255 and -5 as 0;
 * without one it returns false.
 */
#include "platform/window/window_opacity.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {
WindowOpacityBackend& backend() {
  static WindowOpacityBackend installed;
  return installed;
}
}  // namespace

bool set_window_alpha(WindowHandle window, int alpha) {
  return backend() ? backend()(window, std::clamp(alpha, 0, 255)) : false;
}

void set_window_opacity_backend(WindowOpacityBackend b) { backend() = std::move(b); }

}  // namespace platform

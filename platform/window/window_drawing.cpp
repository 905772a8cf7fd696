/*
 * Passes a drawing to the one installed back end and returns its answer, or false without running
 * the drawing when none is installed.
 */
#include "platform/window/window_drawing.h"

#include <utility>

namespace platform {

namespace {
WindowDrawingBackend& backend() {
  static WindowDrawingBackend installed;
  return installed;
}
}  // namespace

bool draw_on_window(WindowHandle window, const WindowDrawing& draw) {
  return backend() ? backend()(window, draw) : false;
}

void set_window_drawing_backend(WindowDrawingBackend b) { backend() = std::move(b); }

}  // namespace platform

/*
 * Keeps the current cursor shape and passes each one set to the back end, if one is installed;
 * setting a back end does not send it the present shape.
 */
#include "platform/session/cursors.h"

#include <utility>

namespace platform {
namespace {
CursorShape g_current = CursorShape::arrow;
std::function<void(CursorShape)>& backend() {
  static std::function<void(CursorShape)> b;
  return b;
}
}  // namespace

CursorShape set_cursor(CursorShape shape) {
  // Stored before the back end is called, so current_cursor already answers the new shape there.
  const CursorShape previous = std::exchange(g_current, shape);
  if (backend()) backend()(shape);
  return previous;
}

CursorShape current_cursor() { return g_current; }

void set_cursor_backend(std::function<void(CursorShape)> b) { backend() = std::move(b); }

}  // namespace platform

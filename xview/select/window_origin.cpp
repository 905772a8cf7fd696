/*
 * Climbs from the window through its parents until a handle is no window; an invalid argument
 * gives 0,0.
 */
#include "xview/select/window_origin.h"

platform::DcPoint window_screen_origin(platform::WindowHandle window) {
  platform::DcPoint origin{0, 0};
  for (platform::WindowHandle w = window; platform::is_window(w); w = platform::parent_of(w)) {
    const platform::WindowRect r = platform::window_rect(w);
    origin.x += r.x;
    origin.y += r.y;
  }
  return origin;
}

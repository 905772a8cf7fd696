// Laying the two view windows out inside the owner, and the stereo modes.
#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"

// Only stores the margins and fixed sizes. LayoutWindows uses them later, and it returns early
// while the owner's size and the stereo mode are unchanged.
XView* XView::SetWindowLayout(int left, int top, int right, int bottom, int fixed_width, int fixed_height) {
  layout.left = left;
  layout.top = top;
  layout.right = right;
  layout.bottom = bottom;
  layout.fixed_width = fixed_width;
  layout.fixed_height = fixed_height;
  return this;
}

void XView::LayoutWindows(int /*ignored*/, int cx, int cy) {
  if (cx <= 0 || cy <= 0 || main_window == platform::WindowHandle::none || projection == nullptr) return;
  if (cx == layout.laid_out_width && cy == layout.laid_out_height && stereo_mode == layout.laid_out_stereo) return;
  layout.laid_out_stereo = stereo_mode;
  // A fixed size below 1 means filling the owner less the margins: cx 1000 with left 200 and right
  // 10 gives 790. Stereo mode 1 halves that to 395 for each window, and an origin_x of 5 leaves
  // 385 for the picture.
  int w = layout.fixed_width;
  if (w < 1) w = cx - layout.right - layout.left;
  int h = layout.fixed_height;
  if (h < 1) h = cy - layout.bottom - layout.top;
  if (stereo_mode == 1) w /= 2;
  projection->screen_width = w - 2 * projection->origin_x;
  projection->screen_height = h - 2 * projection->origin_y;
  projection->window_pixel_height = h;
  UpdateMenuScale();
  if (stereo_mode == 1) {
    platform::move_window(second_window, {layout.left + w, layout.top, w, h});
  } else {
    platform::move_window(second_window, {-10, -10, 1, 1});
  }
  platform::move_window(main_window, {layout.left, layout.top, w, h});
  // The size is recorded only once a bridge exists, so a layout done before that does not block a
  // later one at the same size.
  if (bridge != nullptr) {
    bridge->ApplyViewport(projection->origin_x, projection->origin_y, projection->screen_width,
                          projection->screen_height, projection->window_pixel_height);
    layout.laid_out_width = cx;
    layout.laid_out_height = cy;
    bridge->RequestReinitialize();
  }
  RefitAtFirstSize();
}

// Steps through modes 0 to 3 and back to 0. The changed mode is what lets LayoutWindows past its
// check for an unchanged size.
void XView::CycleStereoMode() {
  ++stereo_mode;
  if (stereo_mode < 0 || stereo_mode > 3) stereo_mode = 0;
  LayoutWindows(0, layout.laid_out_width, layout.laid_out_height);
}

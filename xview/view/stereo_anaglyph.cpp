// The red-cyan stereo forms: both eyes rendered into memory pictures of the
// viewport's size, combined and shown in the main window.
#include <algorithm>

#include "common/draw/dib_blocks.h"
#include "platform/gl/device_context.h"
#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"
#include "xview/view/window_picture.h"

platform::MemHandle XView::RenderEyeImage(double eye_offset) {
  if (!bridge || projection == nullptr) return nullptr;
  const int width = std::max(projection->screen_width, 1);
  const int height = std::max(projection->screen_height, 1);
  platform::MemHandle dib = dib_alloc(width, height);
  void* data = platform::mem_lock(dib);
  if (data == nullptr) return platform::mem_free(dib);
  ApplyCameraToModel(eye_offset);
  bridge->DrawToDib(dib_bits(data), dib_stride(width, 3) * height);
  ApplyCameraToModel(0);
  platform::mem_unlock(dib);
  return dib;
}

void XView::DrawAnaglyph(int grey) {
  if (!bridge || projection == nullptr) return;
  // The first picture takes the sign of the eye distance; red-cyan glasses
  // put the red filter before the left eye, which stands at minus.
  const double half = m_sub_base_kyori / 2;
  platform::MemHandle first = RenderEyeImage(half);
  platform::MemHandle second = RenderEyeImage(-half);
  platform::MemHandle combined = dib_make_anaglyph(second, first, grey != 0 ? 1 : 0);
  show_dib_in_window(main_dc.get(), combined, projection->origin_x, projection->origin_y);
  platform::mem_free(combined);
  platform::mem_free(second);
  platform::mem_free(first);
}

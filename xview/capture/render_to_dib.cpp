// Pictures of the view at any size in the four stereo forms: one image,
// the side-by-side pair for cross-eyed viewing, and the red-cyan anaglyph
// in colour or grey. The camera record is changed for the picture only.
#include <cstring>

#include "common/draw/dib_blocks.h"
#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"

namespace {

// A new picture of the view with the container's camera at the eye offset.
platform::MemHandle render_eye(XView& view, double eye_offset, int width, int height) {
  platform::MemHandle dib = dib_alloc(width, height);
  if (dib == nullptr) return nullptr;
  view.ApplyCameraToModel(eye_offset);
  view.RenderIntoDib(dib);
  return dib;
}

// The two pictures side by side, first on the left; null when one is missing.
platform::MemHandle side_by_side(platform::MemHandle left, platform::MemHandle right, int width, int height) {
  const void* l = platform::mem_lock(left);
  const void* r = platform::mem_lock(right);
  platform::MemHandle pair = l != nullptr && r != nullptr ? dib_alloc(width, height) : nullptr;
  if (void* out = platform::mem_lock(pair); out != nullptr) {
    const int half = width / 2;
    const std::size_t stride = static_cast<std::size_t>(dib_stride(width, 3));
    const std::size_t half_stride = static_cast<std::size_t>(dib_stride(half, 3));
    const std::size_t half_bytes = static_cast<std::size_t>(half) * 3;
    for (int y = 0; y < height; ++y) {
      std::uint8_t* row = dib_bits(out) + y * stride;
      std::memcpy(row, dib_bits(l) + y * half_stride, half_bytes);
      std::memcpy(row + half_bytes, dib_bits(r) + y * half_stride, half_bytes);
    }
    platform::mem_unlock(pair);
  }
  if (l != nullptr) platform::mem_unlock(left);
  if (r != nullptr) platform::mem_unlock(right);
  return pair;
}

}  // namespace

void XView::RenderStereoPair(platform::MemHandle* first, platform::MemHandle* second, int width, int height) {
  if (projection == nullptr) return;
  // The container's camera takes the picture's shape, not the window's.
  const int screen[2] = {projection->screen_width, projection->screen_height};
  projection->screen_width = width;
  projection->screen_height = height;
  const double half = m_sub_base_kyori / 2;
  *first = render_eye(*this, half, width, height);
  *second = render_eye(*this, -half, width, height);
  projection->screen_width = screen[0];
  projection->screen_height = screen[1];
  ApplyCameraToModel(0);
}

platform::MemHandle XView::RenderToDib(int width, int height) {
  if (!bridge || projection == nullptr || width <= 0 || height <= 0) return nullptr;
  if (stereo_mode < 0 || stereo_mode > 3) return nullptr;
  const ViewProjection saved = *projection;
  ViewProjection& p = *projection;
  p.screen_width = width;
  p.screen_height = height;
  p.window_width = p.window_height * width / height;
  SetLensFromViewHeight(p.window_height);
  p.window_left = -p.window_width / 2;
  p.window_bottom = -p.window_height / 2;
  p.scale = width / p.window_width;
  platform::MemHandle image = nullptr;
  if (stereo_mode == 0) {
    image = render_eye(*this, 0, width, height);
  } else {
    const bool halves = stereo_mode == 1;
    platform::MemHandle first = nullptr, second = nullptr;
    RenderStereoPair(&first, &second, halves ? width / 2 : width, height);
    image = halves ? side_by_side(first, second, width, height)
                   : dib_make_anaglyph(second, first, stereo_mode == 3 ? 1 : 0);
    platform::mem_free(first);
    platform::mem_free(second);
  }
  *projection = saved;
  SetLensFromViewHeight(projection->window_height);
  ApplyCameraToModel(0);
  return image;
}

// The view rendered into a caller's picture: straight from the window's
// context at the viewport's size or smaller, through an off-screen bitmap
// otherwise.
#include <algorithm>
#include <cstring>

#include "common/draw/dib_blocks.h"
#include "lib3d/gl/gl_modelar.h"
#include "platform/dib.h"
#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"

namespace {

// A picture that fits the window is drawn by the window's own context in a
// corner of its back buffer, which the next frame clears: an off-screen
// context would be made, set up and its shaders built again for every
// picture (a preview at each save). The perspective camera takes the
// picture's shape as the off-screen one does; the axonometric one keeps
// the window's there, so it goes off screen.
bool draw_in_window_corner(CBusMDL& bridge, sub_CO3duGLModelar& model, const _R3idViewport& window, int width,
                           int height, std::uint8_t* bits, int size) {
  if (width > window.width || height > window.height || model.GetCameraMode() != 0) return false;
  _R3idCamera camera;
  model.GetCamera(camera);
  _R3idViewport corner{0, 0, width, height};
  model.SetViewport(corner);
  bridge.DrawToDib(bits, size);
  // Row ends are zero, as in the off-screen bitmap's rows.
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  const std::size_t stride = platform::dib_stride(width, 24);
  if (stride > row)
    for (std::size_t end = row; end + (stride - row) <= static_cast<std::size_t>(size); end += stride)
      std::memset(bits + end, 0, stride - row);
  _R3idViewport restored = window;
  model.SetViewport(restored);
  model.SetCamera(camera);
  return true;
}

}  // namespace

void XView::RenderIntoDib(platform::MemHandle dib) {
  sub_CO3duGLModelar* model = bridge ? bridge->Modelar() : nullptr;
  if (model == nullptr) return;
  void* data = platform::mem_lock(dib);
  if (data == nullptr) return;
  const int width = dib_width(data);
  const int height = dib_height(data);
  const std::size_t held = platform::mem_size(dib) - sizeof(platform::DibHeader);
  const std::size_t image = std::min(platform::dib_stride(width, 24) * static_cast<std::size_t>(std::max(height, 0)), held);
  _R3idViewport viewport{};
  model->GetViewport(viewport);
  if (width == viewport.width && height == viewport.height) {
    bridge->DrawToDib(dib_bits(data), static_cast<int>(image));
  } else if (width > 0 && height > 0 &&
             !draw_in_window_corner(*bridge, *model, viewport, width, height, dib_bits(data), static_cast<int>(image))) {
    // The off-screen rendering puts the container back on the context given.
    _OfuBitmap bitmap;
    ModelarToOfuBitmap(*model, bitmap, {0, 0, width, height}, bridge->DeviceContext());
    const std::size_t rendered = std::min(image, static_cast<std::size_t>(bitmap.pixels.GetSize()));
    if (rendered > 0) std::memcpy(dib_bits(data), bitmap.pixels.GetData(), rendered);
  }
  platform::mem_unlock(dib);
}

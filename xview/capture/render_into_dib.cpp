// The view rendered into a caller's picture: straight from the window's
// context at the viewport's size, through an off-screen bitmap otherwise.
#include <algorithm>
#include <cstring>

#include "common/draw/dib_blocks.h"
#include "lib3d/gl/gl_modelar.h"
#include "platform/dib.h"
#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"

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
  } else if (width > 0 && height > 0) {
    _OfuBitmap bitmap;
    ModelarToOfuBitmap(*model, bitmap, {0, 0, width, height}, bridge->DeviceContext());
    const std::size_t rendered = std::min(image, static_cast<std::size_t>(bitmap.pixels.GetSize()));
    if (rendered > 0) std::memcpy(dib_bits(data), bitmap.pixels.GetData(), rendered);
    // The off-screen rendering leaves the container on the bitmap.
    bridge->InitializeModelar(nullptr);
  }
  platform::mem_unlock(dib);
}

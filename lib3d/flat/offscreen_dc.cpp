/*
 * Gives callers a device context backed by a window of its own, and reads single pixels back from
 * the last frame that target holds. The caller owns what Kobu3dOpenOffscreenDC returns and ends it
 * with Kobu3dCloseOffscreenDC.
 */
#include "kobu3d/offscreen_dc.h"

#include "platform/dib.h"
#include "platform/gl/device_context.h"
#include "platform/window/window.h"

#include <vector>

namespace {

// The window target owns its window, so closing the device context ends both.
class OffscreenTarget final : public platform::gl::WindowTarget {
 public:
  explicit OffscreenTarget(platform::WindowHandle window) : WindowTarget(window) {}
  ~OffscreenTarget() override { platform::destroy_window(window()); }
};

}  // namespace

O3duDC Kobu3dOpenOffscreenDC(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  platform::WindowDesc desc;
  desc.rect = {0, 0, width, height};
  const platform::WindowHandle window = platform::create_window(desc);
  if (window == platform::WindowHandle::none) return nullptr;
  return new OffscreenTarget(window);
}

// The cast yields null for a null or foreign device context, and deleting null does nothing.
void Kobu3dCloseOffscreenDC(O3duDC dc) { delete dynamic_cast<OffscreenTarget*>(dc); }

int Kobu3dOffscreenPixel(O3duDC dc, int x, int y, unsigned char rgb[3]) {
  const auto* target = dynamic_cast<const OffscreenTarget*>(dc);
  if (target == nullptr || rgb == nullptr) return 0;
  const int width = target->width();
  const int height = target->height();
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const std::vector<std::uint8_t>& dib = target->last_frame();
  const std::size_t stride = platform::dib_stride(width, 24);
  // Rows are stored bottom up, so y = 0 in a frame of height 10 is row 9 after the header. Each
  // pixel is blue, green, red, hence the reversed copy below.
  const std::size_t at = sizeof(platform::DibHeader) + static_cast<std::size_t>(height - 1 - y) * stride +
                         3 * static_cast<std::size_t>(x);
  // Catches a frame shorter than the size implies, such as an empty one.
  if (at + 3 > dib.size()) return 0;
  rgb[0] = dib[at + 2];
  rgb[1] = dib[at + 1];
  rgb[2] = dib[at];
  return 1;
}

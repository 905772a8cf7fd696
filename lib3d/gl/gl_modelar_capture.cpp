#include "lib3d/gl/gl_device.h"
#include "lib3d/gl/gl_modelar.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

void CO3duGLModelar::MemDCToBitmap(std::uint8_t* buffer, int length, _OFURECT& rect, O3duDC dc) {
  if (m_pScene == nullptr || buffer == nullptr || length <= 0) return;
  const int width = std::abs(rect.left - rect.right);
  const int height = std::abs(rect.top - rect.bottom);
  // The context goes back to the window it was on when no DC is given.
  O3duDC home = dc != nullptr ? dc : m_renderer.m_hdc;
  {
    platform::gl::BitmapTarget target(width, height);
    O3duDC memory = &target;
    DeviceSetting();
    if (m_renderer.CreateBitmapContext(memory) != 0) {
      m_pScene->InitState();
      UploadTextures();
      if (m_pScene->m_cameraMode == 0 && height != 0) {
        _R3idCamera camera = m_pScene->m_camera;
        camera.aspect = static_cast<float>(m_pScene->m_viewport[2]) / static_cast<float>(m_pScene->m_viewport[3]);
        SetCamera(camera);
      }
      DrawModel(memory);
      // Never more than the bitmap holds.
      const std::size_t bytes = std::min(static_cast<std::size_t>(length), target.bits_size());
      std::memcpy(buffer, target.bits(), bytes);
    }
    m_renderer.ReleaseContext();
    m_renderer.m_hdc = nullptr;
  }
  // The container's own context comes back on its window.
  if (home == nullptr || Initialize(home) == 0) {
    // Without a window to return to the scene stays, waiting for the next
    // Initialize.
    return;
  }
}

void ModelarToOfuBitmap(CO3duModelar& model, _OfuBitmap& bitmap, _OFURECT rect, O3duDC dc) {
  SetBmpFileHeader(bitmap, 24);
  SetBmpInfoHeader(bitmap.infoHeader, 24);
  bitmap.infoHeader.biWidth = std::abs(rect.right - rect.left);
  bitmap.infoHeader.biHeight = std::abs(rect.bottom - rect.top);
  if (AllocOfuBitmapPixels(bitmap) == 0) return;
  model.MemDCToBitmap(bitmap.pixels.GetData(), bitmap.pixels.GetSize(), rect, dc);
}

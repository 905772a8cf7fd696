/*
 * Manages the life of the container's scene and rendering context, its texture list, and the
 * capture of the model into a bitmap. The first Initialize makes the scene; each call then creates
 * a context, uploads the textures and fits the camera to the viewport's shape, while a repeated
 * call keeps the scene's view state. Capture borrows the same scene for a context on a memory
 * bitmap and afterwards calls Initialize to return to a window. A null scene pointer means the
 * container is not initialized.
 */
#include "lib3d/gl/gl_modelar.h"

#include "lib3d/gl/gl_device.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

namespace {

// The screen: where a context is made when no device context is given.
O3duDC screen_dc() {
  static platform::gl::WindowTarget screen(platform::WindowHandle::none);
  return &screen;
}

// 1, 24 or 32 bits per pixel and a pixel count that is a power of two from
// 2 to 2^24.
bool acceptable_texture(const _OfuBitmap& bitmap) {
  const int bits = bitmap.infoHeader.biBitCount;
  if (bits != 1 && bits != 24 && bits != 32) return false;
  const std::uint32_t pixels =
      static_cast<std::uint32_t>(bitmap.infoHeader.biWidth) * static_cast<std::uint32_t>(bitmap.infoHeader.biHeight);
  // Clearing the lowest set bit leaves zero only for a power of two: 256 by 256 gives 65536 and
  // passes, 100 by 100 gives 10000 and is refused, as is a single pixel.
  return pixels >= 2 && pixels <= 0x1000000u && (pixels & (pixels - 1)) == 0;
}

float aspect_of(int width, int height) { return static_cast<float>(width) / static_cast<float>(height); }

}  // namespace

CO3duGLModelar::CO3duGLModelar() = default;

CO3duGLModelar::~CO3duGLModelar() { Finalize(); }

// Runs from the destructor and also before Initialize makes a new scene, so it has to work when
// nothing was made yet. The shapes go too, not just the context.
void CO3duGLModelar::Finalize() {
  m_structure.Destroy();
  delete m_pScene;
  m_pScene = nullptr;
  m_renderer.ReleaseShareGroup();
  m_structure.m_retired.clear();  // gone with their group
}

O3duDC CO3duGLModelar::GetCurrent() { return platform::gl::current_dc(); }

// Empty here, but called just before each context is created, so an override can act at that
// moment.
void CO3duGLModelar::DeviceSetting() {}

// The dynamic type must be exactly this class: a subclass gets false, even if it overrides no
// hook, until it overrides this method as well.
bool CO3duGLModelar::DrawsShapesAsStored() const { return typeid(*this) == typeid(CO3duGLModelar); }

// Needs the new context to be current, so it follows each successful context creation. AddTexture
// and ChangeTexture alter only the list and do not call it.
void CO3duGLModelar::UploadTextures() {
  CO3duGLDevice device(m_pScene);
  device.UploadTextures(m_structure.m_textures);
}

int CO3duGLModelar::Initialize(O3duDC dc) {
  if (dc == nullptr) return 0;
  const bool again = m_pScene != nullptr;
  if (!again) {
    Finalize();
    m_pScene = new CO3duGLScene(&m_structure, this);
  }
  DeviceSetting();
  // A failure drops the scene even on a repeated call, so the next Initialize counts as a first
  // one and runs Finalize, which destroys the shapes.
  if (m_renderer.CreateContext(dc) == 0) {
    delete m_pScene;
    m_pScene = nullptr;
    return 0;
  }
  m_pScene->InitState();
  UploadTextures();
  const int w = m_pScene->m_viewport[2];
  const int h = m_pScene->m_viewport[3];
  _R3idCamera camera = m_pScene->m_camera;
  if (!again) {
    if (h > 0) camera.aspect = aspect_of(w, h);
    m_pScene->SetCamera(&camera);
    return 1;
  }
  // A ratio of 0 stands for a viewport without height; the tests below then leave the stored
  // aspect and axonometric width as they are.
  const float ratio = h > 0.00001 ? aspect_of(w, h) : 0.0f;
  if (ratio > 0.00001f) camera.aspect = ratio;
  if (m_pScene->m_cameraMode == 0) {
    m_pScene->SetCamera(&camera);
  } else if (ratio > 0.00001f) {
    m_pScene->SetCamera(&camera);
    _R3idAxoCamera axo = m_pScene->m_axoCamera;
    // The height is kept and the width follows: height 10 in an 800 by 400 viewport has ratio 2
    // and gets width 20.
    axo.width = axo.height * ratio;
    m_pScene->SetAxoCamera(&axo);
  }
  return 1;
}

int CO3duGLModelar::Initialize(O3duDC dc, _R3idViewport viewport) {
  const bool again = m_pScene != nullptr;
  const int area[4] = {viewport.x, viewport.y, viewport.width, viewport.height};
  if (!again) {
    Finalize();
    m_pScene = new CO3duGLScene(&m_structure, this);
    for (int i = 0; i < 4; ++i) m_pScene->m_viewport[i] = area[i];
  }
  DeviceSetting();
  // Null means the screen here, whereas the overload without a viewport refuses it.
  O3duDC target = dc != nullptr ? dc : screen_dc();
  if (m_renderer.CreateContext(target) == 0) {
    delete m_pScene;
    m_pScene = nullptr;
    return 0;
  }
  m_pScene->SetViewport(area);
  m_pScene->InitState();
  UploadTextures();
  // InitState read the viewport just set.
  const float ratio = aspect_of(viewport.width, viewport.height);
  if (!again || m_pScene->m_cameraMode == 0) {
    _R3idCamera camera = m_pScene->m_camera;
    camera.aspect = ratio;
    m_pScene->SetCamera(&camera);
  } else {
    _R3idAxoCamera axo = m_pScene->m_axoCamera;
    axo.width = axo.height * ratio;
    m_pScene->SetAxoCamera(&axo);
  }
  return 1;
}

unsigned int CO3duGLModelar::AddTexture(_OfuBitmap& bitmap) {
  if (!acceptable_texture(bitmap)) return 0;
  const int before = m_structure.m_textures.GetSize();
  m_structure.m_textures.Add(bitmap);
  if (m_structure.m_textures.GetSize() != before + 1) return 0;
  // The new size doubles as the texture's number, counted from 1, which leaves 0 free to mean
  // refused. ChangeTexture takes this same number.
  return static_cast<unsigned int>(m_structure.m_textures.GetSize());
}

int CO3duGLModelar::ChangeTexture(unsigned int number, _OfuBitmap& bitmap) {
  if (!acceptable_texture(bitmap)) return 0;
  if (number < 1 || number > static_cast<unsigned int>(m_structure.m_textures.GetSize())) return 0;
  m_structure.m_textures[static_cast<int>(number) - 1] = bitmap;
  return 1;
}

void CO3duGLModelar::RemoveAllTexture() { m_structure.m_textures.RemoveAll(); }

int CO3duGLModelar::GetTexture(unsigned int index, _OfuBitmap& bitmap) {
  // Counted from 0, unlike the number AddTexture returns: texture number 3 is read with index 2.
  if (index >= static_cast<unsigned int>(m_structure.m_textures.GetSize())) return 0;
  bitmap = m_structure.m_textures[static_cast<int>(index)];
  return 1;
}

int CO3duGLModelar::GetTexCount() { return m_structure.m_textures.GetSize(); }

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
        // This aspect goes into the scene's own camera and outlasts the drawing; the Initialize at
        // the end fits it to the window's viewport again.
        camera.aspect = static_cast<float>(m_pScene->m_viewport[2]) / static_cast<float>(m_pScene->m_viewport[3]);
        SetCamera(camera);
      }
      DrawModel(memory);
      // Never more than the bitmap holds.
      const std::size_t bytes = std::min(static_cast<std::size_t>(length), target.bits_size());
      std::memcpy(buffer, target.bits(), bytes);
    }
    // The context must go while the bitmap target still exists, since the target is destroyed at
    // the end of this block. Clearing m_hdc keeps a pointer to it from being left behind.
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
  // The absolute difference accepts corners in either order: left 300 and right 100 give a width
  // of 200.
  bitmap.infoHeader.biWidth = std::abs(rect.right - rect.left);
  bitmap.infoHeader.biHeight = std::abs(rect.bottom - rect.top);
  if (AllocOfuBitmapPixels(bitmap) == 0) return;
  model.MemDCToBitmap(bitmap.pixels.GetData(), bitmap.pixels.GetSize(), rect, dc);
}

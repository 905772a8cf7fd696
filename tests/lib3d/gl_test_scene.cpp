/*
 * Gives the drawing tests a window they can render into and read back, and the simple shapes and
 * bitmaps they put in it. The GlView constructor creates the window, wraps it in a drawing target
 * and initialises the model on that; only then does it set light, camera and background. A test
 * checks that the view is ready, adds shapes, draws, and then reads pixels from the last frame.
 * The shape builders wind their faces to agree with their normals, and flat materials make the lit
 * colours predictable.
 */
#include "tests/lib3d/gl_test_scene.h"

#include "platform/dib.h"

#include <cstdlib>

namespace lib3d_test {

GlView::GlView(int width, int height, std::unique_ptr<CO3duGLModelar> model)
    : width_(width), height_(height), model_(model ? std::move(model) : std::make_unique<CO3duGLModelar>()) {
  platform::WindowDesc desc;
  desc.rect = {0, 0, width, height};
  window_ = platform::create_window(desc);
  target_ = std::make_unique<platform::gl::WindowTarget>(window_);
  dc_ = target_.get();
  // The window is tested first, so the model is never initialised without one. When either step
  // fails the constructor stops here and ready() stays false.
  ready_ = window_ != platform::WindowHandle::none && model_->Initialize(dc_) == 1;
  if (!ready_) return;
  OfuLight head;
  head.type = 1;  // directional, shining along the view: faces turned to the camera are lit evenly
  head.diffuse = {1, 1, 1, 1};
  head.ambient = {0, 0, 0, 1};
  head.specular = {0, 0, 0, 1};
  model_->SetLight(0, head);
  _R3idCamera camera;
  model_->GetCamera(camera);
  camera.eye = OfuVector3(0, -8, 0);
  camera.target = OfuVector3(0, 0, 0);
  camera.nearClip = 1;
  camera.farClip = 100;
  model_->SetCamera(camera);
  model_->SetBkColor({0.0f, 0.0f, 0.0f, 1.0f});
}

// The order matters: the model is finalised while its target and window still exist, then the
// target goes, then the window it was built on.
GlView::~GlView() {
  model_->Finalize();
  target_.reset();
  platform::destroy_window(window_);
}

Rgb GlView::pixel(int x, int y) const {
  const std::vector<std::uint8_t>& dib = frame();
  const std::size_t stride = platform::dib_stride(width_, 24);
  // Rows are stored bottom first, so y counted from the top is turned round: in a 64 pixel high
  // frame y = 0 reads row 63.
  const std::size_t at = sizeof(platform::DibHeader) + static_cast<std::size_t>(height_ - 1 - y) * stride + 3 * x;
  // Past the end of the frame, as when nothing has been drawn, the result is -1 in each channel,
  // which no real pixel can equal.
  if (at + 3 > dib.size()) return {-1, -1, -1};
  return {dib[at + 2], dib[at + 1], dib[at]};
}

// Only the diffuse colour is left to answer the white headlight: 0.8 facing it comes out as 0.8 x
// 255 = 204.
_OfuMaterial flat_material(float r, float g, float b, float a) {
  _OfuMaterial m;
  m.diffuse = {r, g, b, a};
  m.ambient = {0, 0, 0, 1};
  m.specular = {0, 0, 0, 1};
  m.emissive = {0, 0, 0, 1};
  m.power = 10;
  return m;
}

namespace {

// The caller must pass u and v so that u x v = n, or the face is wound inwards. With n = +x, u =
// +y, v = +z and half 1, corner(-1, -1) is (1, -1, -1).
void add_face(CO3duTrianglePolys& set, OfuVector3 n, OfuVector3 u, OfuVector3 v, double half) {
  auto corner = [&](double a, double b) {
    _R3idVertex vertex;
    vertex.position = OfuVector3(half * (n.x + a * u.x + b * v.x), half * (n.y + a * u.y + b * v.y),
                                 half * (n.z + a * u.z + b * v.z));
    vertex.normal = n;
    return vertex;
  };
  const _R3idVertex q[4] = {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)};
  for (int i : {0, 1, 2, 0, 2, 3}) set.m_vertexList.Add(q[i]);
}

}  // namespace

CO3duPrimitive cube(float half, const _OfuMaterial& material) {
  CO3duPrimitive p;
  p.m_polygonList.SetSize(1, -1);
  CO3duTrianglePolys& set = p.m_polygonList[0];
  set.m_type = O3DU_TRIANGLE_LIST;
  set.m_material = material;
  add_face(set, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, half);
  add_face(set, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, half);
  add_face(set, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, half);
  add_face(set, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, half);
  add_face(set, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, half);
  add_face(set, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, half);
  return p;
}

CO3duPrimitive facing_quad(double y, double half, const _OfuMaterial& material) {
  CO3duPrimitive p;
  p.m_polygonList.SetSize(1, -1);
  CO3duTrianglePolys& set = p.m_polygonList[0];
  set.m_type = O3DU_TRIANGLE_FAN;
  set.m_material = material;
  const double corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
  for (const auto& c : corners) {
    _R3idVertex v;
    v.position = OfuVector3(c[0], y, c[1]);
    v.normal = OfuVector3(0, -1, 0);
    set.m_vertexList.Add(v);
  }
  return p;
}

CO3duPrimitive overlay_quad(double left, double top, double right, double bottom, OfuColorValue color) {
  CO3duPrimitive p;
  p.m_2D = 1;
  p.m_polygonList.SetSize(1, -1);
  CO3duTrianglePolys& set = p.m_polygonList[0];
  set.m_type = O3DU_TRIANGLE_FAN;
  set.m_material = flat_material(1, 1, 1);
  // The ambient colour carries the quad's colour, while the diffuse stays white.
  set.m_material.ambient = color;
  // Counter-clockwise as the overlay's view sees it (y runs down).
  const double corners[4][4] = {{left, top, 0, 1}, {left, bottom, 0, 0}, {right, bottom, 1, 0}, {right, top, 1, 1}};
  for (const auto& c : corners) {
    _R3idVertex v;
    v.position = OfuVector3(c[0], c[1], 0);
    v.normal = OfuVector3(0, 0, -1);
    v.texture = OfuVector2(c[2], c[3]);
    set.m_vertexList.Add(v);
  }
  return p;
}

_OfuBitmap bitmap24(int width, int height, Rgb (*pixel)(int x, int y)) {
  _OfuBitmap b;
  b.infoHeader.biWidth = width;
  b.infoHeader.biHeight = height;
  AllocOfuBitmapPixels(b);
  // Rows are padded to a multiple of four bytes: a width of 2 needs 6 bytes and takes 8.
  const int stride = (3 * width + 3) / 4 * 4;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = pixel(x, y);
      std::uint8_t* p = b.pixels.GetData() + (height - 1 - y) * stride + 3 * x;
      p[0] = static_cast<std::uint8_t>(c[2]);
      p[1] = static_cast<std::uint8_t>(c[1]);
      p[2] = static_cast<std::uint8_t>(c[0]);
    }
  }
  return b;
}

bool near(const Rgb& a, const Rgb& b, int tolerance) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  }
  return true;
}

}  // namespace lib3d_test

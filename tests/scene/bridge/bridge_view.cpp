/*
 * Sets up a window, a render target on it and a bridge drawing to that target, then lets tests
 * render into a memory bitmap and read single pixels back. The box helpers form a second path:
 * box_faces lays out corners and normals, build_box turns them into polygons and adds them as one
 * shape, and the read-back helpers query that shape through the model. pixel() sees only what the
 * last render() left in bits_.
 */
#include "tests/scene/bridge/bridge_view.h"

#include <cstdlib>

namespace scene_test {

BridgeView::BridgeView() {
  platform::WindowDesc desc;
  desc.rect = {0, 0, kWidth, kHeight};
  window_ = platform::create_window(desc);
  target_ = std::make_unique<platform::gl::WindowTarget>(window_);
  bridge_ = std::make_unique<CBusMDL>(nullptr, target_.get());
  CO3duGLModelar& m = *bridge_->Modelar();
  // A failed setup leaves light and camera unset, so tests assert ready() before they draw.
  ready_ = window_ != platform::WindowHandle::none && m.m_pScene != nullptr;
  if (!ready_) return;
  OfuLight head;
  head.type = 1;
  head.diffuse = {1, 1, 1, 1};
  head.ambient = {0, 0, 0, 1};
  head.specular = {0, 0, 0, 1};
  // The same direction as the view from (0, -8, 0) to the origin, so surfaces facing the camera
  // are lit head on.
  head.direction = OfuVector3(0, 1, 0);
  m.SetLight(0, head);
  _R3idCamera camera;
  // Read first so that the fields not assigned below, such as the field of view, keep the
  // container's values.
  m.GetCamera(camera);
  camera.eye = OfuVector3(0, -8, 0);
  camera.target = OfuVector3(0, 0, 0);
  camera.nearClip = 1;
  camera.farClip = 100;
  m.SetCamera(camera);
}

BridgeView::~BridgeView() {
  // The bridge holds a raw pointer to the target and the target was made on the window, so they go
  // in that order. Left to the members' own destructors, both would outlive the window.
  bridge_.reset();
  target_.reset();
  platform::destroy_window(window_);
}

void BridgeView::render() {
  // Rows are padded to a multiple of 4 bytes; 3 * 128 = 384 already is one, so the buffer takes
  // 384 * 96 = 36864 bytes.
  const int stride = (3 * kWidth + 3) / 4 * 4;
  bits_.assign(static_cast<std::size_t>(stride) * kHeight, 0);
  bridge_->DrawToDib(bits_.data(), static_cast<int>(bits_.size()));
}

Rgb BridgeView::pixel(int x, int y) const {
  const std::size_t stride = (3 * kWidth + 3) / 4 * 4;
  // Rows are stored bottom up: pixel (1, 1) lies in stored row 94, at 94 * 384 + 3 = 36099.
  const std::size_t at = static_cast<std::size_t>(kHeight - 1 - y) * stride + 3 * static_cast<std::size_t>(x);
  // Before the first render bits_ is empty, and the result is a colour no picture can hold.
  if (at + 3 > bits_.size()) return {-1, -1, -1};
  // The bytes lie blue, green, red; Rgb has red first.
  return {bits_[at + 2], bits_[at + 1], bits_[at]};
}

MaterialColor colour_of(int rgb, double transparency) {
  MaterialColor colour;
  material_color_set_rgb(&colour, rgb);
  colour.trans = transparency;
  return colour;
}

BoxFaces box_faces(ScenePoint c, double h, int rgb, double transparency) {
  BoxFaces faces;
  faces.colour = colour_of(rgb, transparency);
  // Each face: its outward normal n and two in-plane axes u, v with u x v = n,
  // so the corners run counter-clockwise seen from outside.
  const ScenePoint axes[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                 {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                 {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
  const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const auto& [n, u, v] : axes) {
    std::array<ScenePoint, 4> quad{};
    std::array<ScenePoint, 4> normal{};
    for (int k = 0; k < 4; ++k) {
      const double a = corners[k][0];
      const double b = corners[k][1];
      // With c at the origin and h = 1 the first face gets (1, -1, -1), (1, 1, -1), (1, 1, 1), (1,
      // -1, 1).
      quad[k] = {c.x + h * (n.x + a * u.x + b * v.x), c.y + h * (n.y + a * u.y + b * v.y),
                 c.z + h * (n.z + a * u.z + b * v.z)};
      normal[k] = n;
    }
    faces.points.push_back(quad);
    faces.normals.push_back(normal);
  }
  return faces;
}

_OfuPosition* build_box(CBusMDL& bridge, const BoxFaces& faces, std::uint64_t item, int hit_setting,
                        BoundingBox* box, const std::vector<ScenePoint>& strokes) {
  const int face_count = static_cast<int>(faces.points.size());
  CO3duPrimitive primitive;
  // The stroke polygon takes the slot after the faces, and face_count passed to AddItemShape
  // leaves it out.
  primitive.m_polygonList.SetSize(face_count + (strokes.empty() ? 0 : 1), -1);
  BoundingBox bounds;
  // The faces extend the bounds one after another, so they must start empty. The strokes are not
  // given the bounds and do not widen the box.
  bbox_reset(&bounds);
  for (int i = 0; i < face_count; ++i) {
    bridge.FillFacePolygon(primitive.m_polygonList[i], faces.colour, 0, 4, faces.points[i].data(),
                           faces.normals[i].data(), nullptr, bounds);
  }
  if (!strokes.empty()) {
    bridge.FillStrokePolygon(primitive.m_polygonList[face_count], 0xffffff, 3, 1.0, 0,
                             static_cast<int>(strokes.size()), strokes.data());
  }
  if (box != nullptr) *box = bounds;
  return bridge.AddItemShape(primitive, item, face_count, faces.colour.trans, hit_setting);
}

int int_prop(CO3duGLModelar& model, _OfuPosition* position, int key) {
  int value = -99;
  // The result decides, not the value, so whatever a failed call leaves in value is ignored. A
  // stored -99 looks the same as a missing property.
  return model.GetProp1(position, key, value) != 0 ? value : -99;
}

int draw_state(CO3duGLModelar& model, _OfuPosition* position) {
  return read_primitive(model, position, O3DU_PART_DRAW_MODE).m_drawMode;
}

CO3duPrimitive read_primitive(CO3duGLModelar& model, _OfuPosition* position, long parts) {
  CO3duPrimitive primitive;
  model.GetPrimitive(position, primitive, parts);
  return primitive;
}

// Each channel is compared by itself and the tolerance is inclusive: 178 against 179 passes at 1,
// 180 does not.
bool near(const Rgb& a, const Rgb& b, int tolerance) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  }
  return true;
}

}  // namespace scene_test

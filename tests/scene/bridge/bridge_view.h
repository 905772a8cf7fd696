#pragma once
// A bridge on a real window target of 128 x 96 with its default lights and
// background, then light 0 turned into a white headlight and a camera on
// -y looking at the origin, as the controller sets them; and hand-made item
// shapes built through the bridge's primitive steps.

#include "scene/bridge/cbusmdl.h"

#include "platform/gl/device_context.h"
#include "platform/window/window.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace scene_test {

using Rgb = std::array<int, 3>;

class BridgeView {
 public:
  static constexpr int kWidth = 128;
  static constexpr int kHeight = 96;

  BridgeView();
  ~BridgeView();
  BridgeView(const BridgeView&) = delete;
  BridgeView& operator=(const BridgeView&) = delete;

  bool ready() const { return ready_; }
  CBusMDL& bridge() { return *bridge_; }
  sub_CO3duGLModelar& model() { return *bridge_->Modelar(); }

  // Renders through DrawToDib; pixel() reads the last rendering, (x, y)
  // from the top-left corner.
  void render();
  Rgb pixel(int x, int y) const;

 private:
  platform::WindowHandle window_;
  std::unique_ptr<platform::gl::WindowTarget> target_;
  std::unique_ptr<CBusMDL> bridge_;
  std::vector<std::uint8_t> bits_;
  bool ready_ = false;
};

// The faces of an axis-aligned box of the given centre and half size in
// one colour, as a generator hands them over, and a stroke list beside it.
struct BoxFaces {
  std::vector<std::array<ScenePoint, 4>> points;
  std::vector<std::array<ScenePoint, 4>> normals;
  MaterialColor colour;
};
BoxFaces box_faces(ScenePoint centre, double half, int rgb, double transparency = 0);
MaterialColor colour_of(int rgb, double transparency = 0);

// Builds the box as an item's shape (stroke points, when given, become a
// line polygon behind the faces); box receives the local bounding box.
_OfuPosition* build_box(CBusMDL& bridge, const BoxFaces& faces, std::uint64_t item, int hit_setting,
                        BoundingBox* box = nullptr, const std::vector<ScenePoint>& strokes = {});

// Shape values read back from the container.
int int_prop(CO3duGLModelar& model, _OfuPosition* position, int key);
int draw_state(CO3duGLModelar& model, _OfuPosition* position);
CO3duPrimitive read_primitive(CO3duGLModelar& model, _OfuPosition* position, long parts);

bool near(const Rgb& a, const Rgb& b, int tolerance);

}  // namespace scene_test

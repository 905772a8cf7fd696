// The section plane: a frame taken from an item and the clip plane of the
// 3D container along one of its axes.
#include "lib3d/math/ofu_vector_math.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

// Takes a section frame from an item's world matrix and hands the matching clip plane to the 3D
// container. SetSectionFromItem stores the origin and three axis vectors in section, and
// ApplySectionPlane builds the plane from them. SetupProjection also applies it on each run, so
// the stored frame must stay valid between redraws.
constexpr double kSectionAxisLength = 1000;

}  // namespace

int XView::SetSectionFromItem(int trunk_index, int item_index) {
  XTrunk* trunk = trunk_index >= 1 ? GetTrunk(trunk_index) : nullptr;
  if (trunk == nullptr || item_index < 0 || item_index >= trunk->item_count()) {
    // A bad index turns the clipping off but leaves the stored frame as it was.
    ApplySectionPlane(0);
    return 0;
  }
  const SceneMatrix& world = trunk->item(item_index)->world;
  // The end points lie on the negative side, so the stored axes point against the item's own axes.
  const ScenePoint ends[3] = {{-kSectionAxisLength, 0, 0}, {0, -kSectionAxisLength, 0}, {0, 0, -kSectionAxisLength}};
  mat4_transform_point(&section.point, ScenePoint{0, 0, 0}, world);
  for (int k = 0; k < 3; ++k) {
    ScenePoint end{0, 0, 0};
    mat4_transform_point(&end, ends[k], world);
    // Subtracting the transformed origin removes the translation and leaves a pure direction.
    section.axes[k] = {end.x - section.point.x, end.y - section.point.y, end.z - section.point.z};
  }
  section.frame_available = 1;
  section.axis = 0;
  section.reversed = 0;
  ApplySectionPlane(1);
  return 1;
}

int XView::ApplySectionPlane(int on) {
  sub_CO3duGLModelar* model = bridge ? bridge->Modelar() : nullptr;
  if (model == nullptr) return on;
  if (on == 0) {
    model->SetCliping(0, OfuPlane{0, 0, 0, 0}, OfuColorValue{1, 1, 1, 1});
    return on;
  }
  // An axis outside 0 to 2 falls back to axis 0, which keeps the array access in range.
  ScenePoint n = section.axes[section.axis >= 0 && section.axis < 3 ? section.axis : 0];
  // Negated before the plane is built, so both its direction and the offset from section.point
  // turn round.
  if (section.reversed > 0) n = {-n.x, -n.y, -n.z};
  const OfuPlane plane = MakeOfuPlane(OfuVector3(n.x, n.y, n.z), OfuVector3(section.point.x + n.x, section.point.y + n.y,
                                                                            section.point.z + n.z));
  const MaterialColor& c = section.colour;
  const OfuColorValue colour{static_cast<float>(c.red / 255), static_cast<float>(c.green / 255),
                             static_cast<float>(c.blue / 255), 1.0f};
  model->SetCliping(1, plane, colour);
  return on;
}

/*
 * Reads from an item's record what a generator needs for one face: its colour through
 * GetFaceColour, and normals_mode 2 as the condition for passing normals on.
 */
#include "scene/generators/face_steps.h"

#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"

namespace face_steps {

MaterialColor colour_of(XLeaves& item, int face_number) {
  MaterialColor colour;
  item.GetFaceColour(item.record(), face_number, &colour, nullptr);
  return colour;
}

bool smooth(const XLeaves& item) { return item.record().normals_mode == 2; }

const ScenePoint* normals_if_smooth(const XLeaves& item, const ScenePoint* normals) {
  return smooth(item) ? normals : nullptr;
}

}  // namespace face_steps

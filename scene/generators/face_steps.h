#pragma once
// The steps every generator takes per face: a face whose paste entry is
// "clear" is left out, the colour block comes from the paste list, and the
// adder gets per-point normals only in smooth mode.

#include "common/text/colour.h"

class XLeaves;
struct ScenePoint;

namespace face_steps {

// The face's colour block: the item's material, the colour of a colour
// paste covering the number, the item's transparency.
MaterialColor colour_of(XLeaves& item, int face_number);

// Whether the item's faces take per-point normals (smooth mode).
bool smooth(const XLeaves& item);

// The normals to hand to an adder: the given ones in smooth mode, else null.
const ScenePoint* normals_if_smooth(const XLeaves& item, const ScenePoint* normals);

}  // namespace face_steps

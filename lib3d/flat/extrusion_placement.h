#pragma once
// Where an extrusion built in its outline's own x-y plane goes: the rotation
// that turns the outline's z axis into the direction from start to end, the
// outline's x axis horizontal and its y axis upward across the extrusion.

#include "lib3d/core/ofu_records.h"

namespace o3dx {

struct Rotation {
  double m[3][3];  // row-major: m[row][column]
};

// False when start and end are closer than 1e-5: nothing is to be placed.
bool extrusion_rotation(const OfuVector3& start, const OfuVector3& end, Rotation& out);
// origin + R · q
OfuVector3 place_point(const Rotation& rotation, const OfuVector3& origin, const OfuVector3& q);

}  // namespace o3dx

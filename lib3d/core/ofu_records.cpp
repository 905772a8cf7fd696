#include "lib3d/core/ofu_records.h"

#include "lib3d/math/ofu_vector_math.h"

OfuMatrix4x4::OfuMatrix4x4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

OfuMatrix3x3::OfuMatrix3x3() : m{1, 0, 0, 0, 1, 0, 0, 0, 1} {}

OfuPlane MakeOfuPlane(const OfuVector3& normal, const OfuVector3& point) {
  OfuVector3 n = normal;
  NormalizeXYZ(n.x, n.y, n.z);
  return {n.x, n.y, n.z, -(n.x * point.x + n.y * point.y + n.z * point.z)};
}

// Shapes and world points under a window point.
#include "scene/bridge/cbusmdl.h"

namespace {

// A point packs x in the low 32 bits and y in the high 32, both signed: 0xFFFFFFFF00000005 is x 5,
// y -1. The casts to 32 bits restore the sign.
int point_x(std::int64_t point) { return static_cast<std::int32_t>(static_cast<std::uint64_t>(point) & 0xffffffffu); }
int point_y(std::int64_t point) { return static_cast<std::int32_t>(static_cast<std::uint64_t>(point) >> 32); }

}  // namespace

_OfuPosition* CBusMDL::PickPosition(std::int64_t point) {
  if (!m_model) return nullptr;
  _R3idSelect hits[3];
  const int found = m_model->HitTest(m_dc, point_x(point), point_y(point), hits, 1);
  return found > 0 ? hits[0].position : nullptr;
}

// world needs room for three doubles. It is written only on a hit, so a miss leaves the caller's
// values; null asks for the shape alone.
_OfuPosition* CBusMDL::PickPoint(std::int64_t point, double* world) {
  if (!m_model) return nullptr;
  const int x = point_x(point);
  const int y = point_y(point);
  _R3idSelect hit;
  _OfuPosition* position = m_model->HitTestS(m_dc, x, y, hit);
  if (position != nullptr && world != nullptr) {
    double depth = 0.0;
    OfuVector3 at;
    m_model->GetDepthToPoint3_Hi(m_dc, position, x, y, depth, at);
    world[0] = at.x;
    world[1] = at.y;
    world[2] = at.z;
  }
  return position;
}

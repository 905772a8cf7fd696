#pragma once
// Rules the straight and the bent cylinder share about their sizes.

#include <cmath>

#include "scene/generators/cylinder_section.h"
#include "scene/generators/generator_numbers.h"
#include "scene/tree/generator_ops.h"

// Division counts outside 3..1440: 24 below, 1440 above.
inline int cylinder_divisions(int n) { return generator_numbers::clamp_divisions(n, 3, 1440, 24); }

// Sizes and angles from model text may be anything; a cylinder is built
// only from finite ones.
inline bool cylinder_params_usable(const CylinderParams& p) {
  for (double v : {p.width, p.depth, p.height, p.top_width, p.start_radians, p.end_radians, p.depth_ratio,
                   p.bottom_thickness, p.top_thickness, p.divisions})
    if (!std::isfinite(v)) return false;
  return p.depth_ratio > 0;
}

// A sector's cut faces exist without a wall, or on a wall whose ends are
// both at least 0 thick and not both 0.
inline bool cylinder_has_end_walls(int thickness_switch, double tb, double tt) {
  return thickness_switch == 0 || (tt >= 0 && tb >= 0 && !(tb == 0 && tt == 0));
}

inline CylinderSectionInput cylinder_section_input(const CylinderParams& p, int n, double rb, double rt, double tb,
                                                 double tt, double length, double bottom_z, double top_z) {
  return {rb, rt, tb, tt, p.thickness_switch, p.depth_ratio, length, p.start_radians, p.end_radians,
          2 * 3.14159265358979323846 / n, bottom_z, top_z};
}

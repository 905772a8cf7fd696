#pragma once
// One straight piece of a cylinder between two end rings: radii and wall
// thicknesses made safe, inner ellipses, slant lengths and the four point
// rings. The straight cylinder is one such piece; a bent tube is a chain
// of them whose rings are bent afterwards.

#include <vector>

#include "common/geometry/scene_point.h"

struct CylinderSectionInput {
  double bottom_radius;
  double top_radius;
  double bottom_thickness;
  double top_thickness;
  int thickness_switch;
  double ratio;  // depth / width of every cross-section
  double length;  // along the axis, for the slants
  double start_radians;
  double end_radians;
  double step;  // radians per division
  double bottom_z;
  double top_z;
};

struct CylinderSection {
  double rb = 0, rt = 0;  // outer radii
  double tb = 0, tt = 0;  // thicknesses cut to the radii
  double rib = 0, rit = 0;  // inner radii (0 without a wall)
  double qib = 0, qit = 0;  // inner depth ratios
  double outer_slant = 0, inner_slant = 0;
  // Rings of k arc points from the start angle, then the end's centre at
  // index k and point 0 again at k + 1.
  std::vector<ScenePoint> bo, to, bi, ti;
  int k = 0;
  double pob = 0, pot = 0, pib = 0, pit = 0;  // perimeters along the rings
  double last_outer_chord = 0, last_inner_chord = 0;  // the last division's xy chords
};

CylinderSection make_cylinder_section(const CylinderSectionInput& input);

// Length of the segment seen from above.
double xy_chord(const ScenePoint& a, const ScenePoint& b);

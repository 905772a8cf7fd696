#pragma once
// Values the solid generators share (XLeaves' generator operations): arcs
// of ellipses, the sizes of cones and cylinders, the angles of sphere cells
// and the bend of a bent cylinder.

#include <cmath>

#include "common/geometry/scene_point.h"
#include "common/rules/paste_item.h"
#include "common/text/colour.h"

// 1 when every coordinate differs by less than 1e-6. Inline: the face
// adders compare every point they are given.
inline int point_equals(const ScenePoint& a, const ScenePoint& b) {
  constexpr double kSamePoint = 1e-6;
  return std::fabs(a.x - b.x) < kSamePoint && std::fabs(a.y - b.y) < kSamePoint && std::fabs(a.z - b.z) < kSamePoint;
}
// 1 when low <= value <= high.
int int_in_range(int low, int high, int value);

struct ArcSpan {
  int partial;  // 0 for a full turn
  double sweep;  // (0, 360]
  double start;
  double end;
};

struct CylinderParams {
  double width;
  double depth;
  double height;
  double depth_ratio;
  double top_width;
  double sweep_written;
  double divisions;
  ArcSpan arc;
  double start_radians;
  double end_radians;
  double volume;
  double bottom_area;
  int thickness_switch;
  double bottom_thickness;
  double top_thickness;
};

struct CellAngles {
  double longitude0;
  double longitude1;
  double elevation0;  // the upper edge of the cell
  double elevation1;
};

struct Bend {
  double axis_height;
  double cosine;
  double sine;
};

// One cell of a bent cylinder's surface grid, kept until every cell's face
// normal is known so that vertex normals can be smoothed across cells.
struct StoredBentFace {
  int clear_mark = 0;  // 1: the cell is not shown
  MaterialColor colour;
  ScenePoint corners[4] = {};
  bool has_paste = false;
  PasteItem paste;  // a view of the record's entry, not owned
  ScenePoint normal{0, 0, 0};
  ScenePoint vertex_normals[4] = {};
};

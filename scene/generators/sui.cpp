// The sui: a cone over an elliptic base, whole or as a sector, solid or
// hollow, with a flat, domed or missing bottom.

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"
#include "common/geometry/small_geometry.h"
#include "common/geometry/trig_memo.h"
#include "scene/generators/face_numbers.h"
#include "scene/generators/face_steps.h"
#include "scene/generators/generator_numbers.h"
#include "scene/tree/generator_ops.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"

using generator_numbers::clamp_divisions;
using generator_numbers::finite_or_zero;
using generator_numbers::truncate_to_int;

namespace {

// The points of an elliptic ring from the start to the end angle (radians)
// in steps, the last step ending exactly at the end; then the centre and
// the first point again.
struct Ring {
  std::vector<ScenePoint> points;
  std::vector<double> chords;  // between consecutive ring points
  double perimeter = 0;
  // Valid indexes are 0 to m - 1 for the ring, m for the centre and m + 1 for the repeated first
  // point; there are m - 1 chords.
  int m = 0;  // ring points before the centre
};

// A sector from 0 to 40 degrees in 15 degree steps gives points at 0, 15, 30 and 40, so m is 4 and
// the list holds 6 points.
Ring make_ring(double radius, double ratio, double start, double end, double step, int divisions) {
  Ring ring;
  const auto at = [&](double a) {
    const CosSin cs = cos_sin(a);
    // The angle is the ellipse's parameter, not the direction seen from the centre: radius 10,
    // ratio 0.5 and 45 degrees give about (7.07, 3.54).
    return ScenePoint{radius * cs.cos, radius * ratio * cs.sin, 0};
  };
  ring.points.push_back(at(start));
  for (int j = 0; j < divisions; ++j) {
    double a1 = start + (j + 1) * step;
    // A step ending less than half a degree before the end is stretched to it, which avoids a
    // sliver as last face: with 15 degree steps and an end at 30.3, the second step goes straight
    // to 30.3.
    const bool last = a1 + kScenePi / 360 > end;
    if (last) a1 = end;
    ring.points.push_back(at(a1));
    if (last) break;
  }
  ring.m = static_cast<int>(ring.points.size());
  for (int j = 0; j + 1 < ring.m; ++j) {
    ring.chords.push_back(vec3_distance(ring.points[j], ring.points[j + 1]));
    ring.perimeter += ring.chords.back();
  }
  ring.points.push_back({0, 0, 0});
  ring.points.push_back(ring.points[0]);
  return ring;
}

}  // namespace

int XLeaves::MakeSui() {
  const COBJECTA& r = record();
  const double w = finite_or_zero(r.sizes[0]);
  if (w <= 0) return 0;
  const CylinderParams cone = ComputeCylinderVolume(r, 1);
  bottom_area = cone.bottom_area;
  volume = cone.volume;
  length = 0;
  height = cone.height;

  const int divisions = clamp_divisions(truncate_to_int(r.div), 3, 1440, 24);
  // The divisions are those of a full turn, so a 90 degree sector with 24 of them gets 6 side
  // faces.
  const double step = 2 * kScenePi / divisions;
  const double radius = w / 2;
  const double ratio = cone.depth_ratio;
  const double h = finite_or_zero(cone.height);
  const bool wall = r.thickness_switch == 1;
  double t1 = std::min(finite_or_zero(r.thickness[0]), radius);
  const double t2 = std::min(finite_or_zero(r.thickness[1]), radius);
  // Keeps inner_radius off zero, since inner_ratio divides by it: a radius of 50 with t1 50 leaves
  // an inner radius of 0.0001.
  if (std::fabs(t1 - radius) < 1e-8) t1 = radius - 0.0001;
  const double inner_radius = wall ? radius - t1 : 0;
  // Makes the wall t1 thick along both axes: radius 50, ratio 0.8 and t1 10 give an inner radius
  // of 40 and a ratio of 30 / 40 = 0.75. Without a wall the inner ring collapses into the centre,
  // which the cuts below make use of.
  const double inner_ratio = wall ? (radius * ratio - t1) / inner_radius : ratio;
  // t2 lowers the inner apex in proportion to the radius: h 100, radius 50 and t2 10 give 80.
  const double inner_height = wall ? h - h * t2 / radius : h;
  const double slant = std::hypot(radius, h);
  const double inner_slant = wall ? std::hypot(inner_radius, inner_height) : h;
  const bool closed = cone.arc.partial == 0;

  const Ring outer = make_ring(radius, ratio, cone.start_radians, cone.end_radians, step, divisions);
  const Ring inner = make_ring(inner_radius, inner_ratio, cone.start_radians, cone.end_radians, step, divisions);
  // Both rings are built from the same angles and step, so m holds for the inner one too and index
  // j pairs their points.
  const int m = outer.m;
  const ScenePoint apex{0, 0, h};
  const ScenePoint inner_apex{0, 0, inner_height};

  if (!wall || t2 >= 0) {
    double u_origin = 0;
    for (int j = 0; j + 1 < m; ++j) {
      const int number = face_numbers::kOuter + j;
      const double chord = outer.chords[j];
      int clear = 0;
      PasteItem* paste =
          FindWrappedPasteItem(number, outer.perimeter, slant, u_origin, 0, 0, face_numbers::kWrappedTriangle, &clear);
      // Moves on before the clear test, so a skipped face still takes up its width and the next
      // ones keep their place in the wrapped picture.
      u_origin += chord;
      if (clear != 0) continue;
      MaterialColor colour = face_steps::colour_of(*this, number);
      const ScenePoint points[3] = {outer.points[j], outer.points[j + 1], apex};
      ScenePoint normals[3];
      normals[2] = ConeSideNormals(apex, outer.points.data(), m, j, closed, 1, normals);
      AddFace(points, 3, &colour, face_steps::normals_if_smooth(*this, normals), paste, number);
    }
  }

  if (wall && inner_height > 0.001) {
    double u_origin = inner.perimeter;
    for (int j = 0; j + 1 < m; ++j) {
      const int number = face_numbers::kInner + j;
      const double chord = inner.chords[j];
      // These faces list point j + 1 before j, so the origin counts down from the perimeter:
      // chords 3, 4 and 5 give 9, 5 and 0, where the same chords outside would give 0, 3 and 7.
      u_origin -= chord;
      int clear = 0;
      PasteItem* paste = FindWrappedPasteItem(number, inner.perimeter, inner_slant, u_origin, 0, 0,
                                              face_numbers::kWrappedTriangle, &clear);
      if (clear != 0) continue;
      MaterialColor colour = face_steps::colour_of(*this, number);
      const ScenePoint points[3] = {inner.points[j + 1], inner.points[j], inner_apex};
      // Seen from the hollow: the normals point towards the axis.
      ScenePoint ring_normals[2];
      const ScenePoint own = ConeSideNormals(inner_apex, inner.points.data(), m, j, closed, -1, ring_normals);
      // The ring normals are swapped to match the swapped points, and the returned apex normal is
      // turned round here.
      const ScenePoint normals[3] = {ring_normals[1], ring_normals[0], {-own.x, -own.y, -own.z}};
      AddFace(points, 3, &colour, face_steps::normals_if_smooth(*this, normals), paste, number);
    }
  }

  const double dome = finite_or_zero(r.domebtm);
  int bottom_clear = 0;
  // A walled bottom is looked up face by face further down, so bottom_clear stays 0 for it. A
  // negative dome enters none of the three branches and leaves the base open.
  PasteItem* bottom_paste = wall ? nullptr : FindPasteItem(face_numbers::kBottom, &bottom_clear);
  if (dome > 0 && bottom_clear == 0) {
    MakeEllipsoidSegment(face_numbers::kBottom, 0, w, cone.depth, w * dome, divisions, cone.arc.sweep, cone.arc.start,
                         90, 180, t1, t1, r.thickness_switch, -2);
  } else if (dome == 0 && wall) {
    double u_origin = outer.perimeter;
    for (int j = 0; j + 1 < m; ++j) {
      const int number = face_numbers::kBottom + j;
      const double chord = outer.chords[j];
      u_origin -= chord;
      int clear = 0;
      PasteItem* paste =
          FindWrappedPasteItem(number, outer.perimeter, t1, u_origin, 0, 0, face_numbers::kWrappedQuad, &clear);
      if (clear != 0) continue;
      MaterialColor colour = face_steps::colour_of(*this, number);
      const ScenePoint points[4] = {outer.points[j + 1], outer.points[j], inner.points[j], inner.points[j + 1]};
      AddFace(points, 4, &colour, nullptr, paste, number);
    }
  } else if (dome == 0 && bottom_clear == 0) {
    // The ring read backwards; a sector also runs through the centre.
    std::vector<ScenePoint> polygon;
    // Either way the polygon starts and ends at the first ring position. For a sector with m 4 the
    // indexes run 5, 4, 3, 2, 1, 0: first point, centre, then the arc backwards.
    const int first = closed ? m - 1 : m + 1;
    for (int k = first; k >= 0; --k) polygon.push_back(outer.points[k]);
    MaterialColor colour = face_steps::colour_of(*this, face_numbers::kBottom);
    AddSplitFace(polygon.data(), static_cast<int>(polygon.size()), &colour, nullptr, bottom_paste,
                 face_numbers::kBottom, 0, nullptr);
  }

  if (!closed) {
    const auto add_cut = [&](std::initializer_list<ScenePoint> points, int number) {
      int clear = 0;
      PasteItem* paste = FindPasteItem(number, &clear);
      if (clear != 0) return;
      MaterialColor colour = face_steps::colour_of(*this, number);
      AddFace(points.begin(), static_cast<int>(points.size()), &colour, nullptr, paste, number);
    };
    // With both thicknesses 0 the inner and outer outlines coincide and the cut would have no
    // area.
    const bool wall_cut = t1 >= 0 && t2 >= 0 && !(t1 == 0 && t2 == 0);
    // At half a turn both cuts lie in one plane through the axis, so a single triangle numbered
    // kStart covers them and kEnd is not used.
    if (r.dtop == 180 && !wall) {
      add_cut({outer.points[0], apex, outer.points[m - 1]}, face_numbers::kStart);
    } else if (!wall || wall_cut) {
      // Without a wall inner.points[0] is the centre and inner_apex equals apex, so each quad
      // shrinks to a triangle. The two cuts run in opposite directions so that both face out of
      // the sector.
      add_cut({inner.points[0], outer.points[0], apex, inner_apex}, face_numbers::kStart);
      add_cut({outer.points[m - 1], inner.points[m - 1], inner_apex, apex}, face_numbers::kEnd);
    }
  }

  outline_pen = 0;
  AddStrokeTexts();
  return 1;
}

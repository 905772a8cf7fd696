/*
 * Computes the head placement that gives a trunk the same world position under another parent,
 * then rehangs it. Three points of the trunk's frame are carried through the world into the new
 * parent's frame; the first gives the position, the other two the angles. Both matrices are copied
 * before anything is changed, and the world transforms are updated last.
 */
#include "panels/tree/trunk_move.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "common/geometry/scene_matrix.h"
#include "common/text/heap_string.h"
#include "common/text/number_text.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"

namespace tree {
namespace {

// Goes through text and back, so tiny remainders vanish: 1e-15 becomes 0.
double rounded(double value) {
  std::array<char, 64> text{};
  num_format_decimals(10, value, text.data(), static_cast<int>(text.size()));
  return std::strtod(text.data(), nullptr);
}

ScenePoint minus(const ScenePoint& a, const ScenePoint& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

ScenePoint rotated(const ScenePoint& p, int axis, double radians) {
  SceneMatrix turn{};
  mat4_rotation_rad(&turn, axis, radians);
  ScenePoint out{};
  mat4_transform_point_copy(&out, p, turn);
  return out;
}

}  // namespace

void move_trunk_keeping_place(XTrunk& trunk, XTrunk& new_parent) {
  // Children hang on the parent's matrix without its base offset, and a
  // trunk's own base is applied on top of its placement: both sides use the
  // matrices without base, so a base offset is not counted twice.
  const SceneMatrix world = trunk.head()->world_no_base();
  const SceneMatrix into_parent = new_parent.head()->inverse_world_no_base();
  auto through = [&](const ScenePoint& p) {
    ScenePoint in_world{}, in_parent{};
    mat4_transform_point_copy(&in_world, p, world);
    mat4_transform_point_copy(&in_parent, in_world, into_parent);
    return in_parent;
  };
  const ScenePoint o = through({0, 0, 0});
  // Subtracting the moved origin leaves pure directions, here of the y and z axes.
  ScenePoint b = minus(through({0, 100, 0}), o);
  ScenePoint c = minus(through({0, 0, 100}), o);

  // The angles are peeled off in the order z, x, y, each turned back before the next is read. For
  // a quarter turn about z, b is (-100, 0, 0), so gamma is 90 degrees and the others are 0.
  const double gamma = std::atan2(-b.x, b.y);
  b = rotated(b, 'z', -gamma);
  c = rotated(c, 'z', -gamma);
  const double alpha = std::atan2(b.z, b.y);
  c = rotated(c, 'x', -alpha);
  const double beta = std::atan2(c.x, c.z);

  constexpr double kDegrees = 180.0 / std::numbers::pi;
  COBJECTA& head = trunk.head_record();
  head.position[0] = rounded(o.x);
  head.position[1] = rounded(o.y);
  head.position[2] = rounded(o.z);
  head.rotation[0] = rounded(alpha * kDegrees);
  head.rotation[1] = rounded(beta * kDegrees);
  head.rotation[2] = rounded(gamma * kDegrees);
  head.elder_name = str_set(head.elder_name, "");
  trunk.elder_index_cache = 0;
  trunk.SetParent(&new_parent);
  trunk.UpdateWorldTransforms(1);
}

}  // namespace tree

/*
 * Builds placement and base matrices by handing mat4_compose_codes one row of transform codes,
 * listed in the order in which they act. Each function also holds the row for the inverse: the
 * same steps backwards with opposite signs. The two rows must be changed together, or a matrix and
 * its inverse no longer cancel.
 */
#include "scene/tree/placement.h"

namespace {

constexpr int kY = transform_code("y");
constexpr int kX = transform_code("x");
constexpr int kZ = transform_code("z");
constexpr int kMove = transform_code("M");
constexpr int kNegY = transform_code("-y");
constexpr int kNegX = transform_code("-x");
constexpr int kNegZ = transform_code("-z");
constexpr int kNegMove = transform_code("-M");

}  // namespace

void placement_matrices(const ScenePoint& position, const ScenePoint& rotation, SceneMatrix* placement,
                        SceneMatrix* inverse) {
  mat4_compose_codes(0, placement, &position, &rotation, 0, kY, kX, kZ, kMove);
  if (inverse != nullptr) mat4_compose_codes(0, inverse, &position, &rotation, 0, kNegMove, kNegZ, kNegX, kNegY);
}

void trunk_base_matrices(const ScenePoint& base_position, const ScenePoint& base_rotation, SceneMatrix* base,
                         SceneMatrix* inverse) {
  mat4_compose_codes(0, base, &base_position, &base_rotation, 0, kNegMove, kNegZ, kNegX, kNegY);
  if (inverse != nullptr) mat4_compose_codes(0, inverse, &base_position, &base_rotation, 0, kY, kX, kZ, kMove);
}

void item_base_matrices(const ScenePoint& base_position, const ScenePoint& base_rotation, SceneMatrix* base,
                        SceneMatrix* inverse) {
  // Only the move is negated here, while trunk_base_matrices negates the turns as well: a y
  // rotation of 30 degrees turns by 30 here and by -30 there.
  mat4_compose_codes(0, base, &base_position, &base_rotation, 0, kNegMove, kY, kX, kZ);
  if (inverse != nullptr) mat4_compose_codes(0, inverse, &base_position, &base_rotation, 0, kNegZ, kNegX, kNegY, kMove);
}

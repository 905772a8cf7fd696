#pragma once
// One more rotation or translation composed onto a matrix in place, with
// the bits of mat4_multiply by the elementary matrix. For finite matrices
// the products by the elementary matrix's zeros are left out: every element
// is still summed from +0 in the order k = 0..3, a sum from +0 is never -0,
// so a zero term (finite times zero) never changes it. Anything else (an
// infinity or NaN, whose products by zero are NaN) takes the full product.

#include "common/geometry/scene_matrix.h"

// m = identity * m: m with -0 as +0.
void mat4_identity_times(SceneMatrix* m);
// m = m * mat4_rotation(axis, degrees, 1).
void mat4_then_rotate(SceneMatrix* m, int axis, double degrees);
// m = R * m, R = identity * mat4_rotation(axis, degrees, 1) (as a product
// started from the identity has it).
void mat4_rotate_first(SceneMatrix* m, int axis, double degrees);
// m = m * mat4_translation(&v, factor).
void mat4_then_translate(SceneMatrix* m, const ScenePoint& v, double factor);

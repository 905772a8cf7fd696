#pragma once
// The matrices of one placement (position and rotation in degrees) and of
// one base placement, for row vectors with the left factor acting first.
// Trunks and items share the placement; their base placements turn in
// opposite senses, as the model files have always read them. An inverse
// given as null is not worked out.

#include "common/geometry/scene_matrix.h"

// placement = Ry(ry) Rx(rx) Rz(rz) T(d), its inverse T(-d) Rz(-rz) Rx(-rx) Ry(-ry).
void placement_matrices(const ScenePoint& position, const ScenePoint& rotation, SceneMatrix* placement,
                        SceneMatrix* inverse);

// Trunk base = T(-o) Rz(-orz) Rx(-orx) Ry(-ory), inverse Ry(ory) Rx(orx) Rz(orz) T(o).
void trunk_base_matrices(const ScenePoint& base_position, const ScenePoint& base_rotation, SceneMatrix* base,
                         SceneMatrix* inverse);

// Item base = T(-o) Ry(ory) Rx(orx) Rz(orz), inverse Rz(-orz) Rx(-orx) Ry(-ory) T(o).
void item_base_matrices(const ScenePoint& base_position, const ScenePoint& base_rotation, SceneMatrix* base,
                        SceneMatrix* inverse);

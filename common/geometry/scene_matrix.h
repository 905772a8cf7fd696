#pragma once
// 4x4 matrices of the scene, used with row vectors: element (r, c) at index
// 4r + c, a point is [x y z 1] * M, the translation sits in elements 12-14,
// and in A * B the matrix A acts first. This is the 3D library's matrix
// layout too, so a SceneMatrix may be handed over as 16 doubles.
//
// Placements are composed from transform codes: integers of one to three
// characters, the first in the highest used byte ("-z" is 0x2D7A).

#include <cstdint>
#include <string_view>

#include "common/geometry/scene_point.h"
#include "common/geometry/small_geometry.h"
#include "common/geometry/trig_memo.h"

struct SceneMatrix {
  double m[16];

  double& operator[](int k) { return m[k]; }
  double operator[](int k) const { return m[k]; }
  double* data() { return m; }
  const double* data() const { return m; }
};
static_assert(sizeof(SceneMatrix) == 16 * sizeof(double));

// The integer value of a code written as text, e.g. transform_code("-M").
constexpr int transform_code(std::string_view chars) {
  std::uint32_t v = 0;
  for (char c : chars) v = (v << 8) | static_cast<unsigned char>(c);
  return static_cast<int>(v);
}

// --- Matrices ---
// Zero, then s on the first three diagonal elements and 1 on the last.
void mat4_scaled_identity(SceneMatrix* m, double s);
void mat4_copy(SceneMatrix* dst, const SceneMatrix& src);
// out = a * b; out may be a or b.
void mat4_multiply(SceneMatrix* out, const SceneMatrix& a, const SceneMatrix& b);
// The inverse of an affine matrix (last column 0 0 0 1) whose 3x3 part is
// invertible, as every placement's is; out may be m.
void mat4_affine_inverse(SceneMatrix* out, const SceneMatrix& m);
// Identity with row 3 = factor * v; plain identity when v is null.
SceneMatrix* mat4_translation(SceneMatrix* out, const ScenePoint* v, double factor);
// Diagonal (vx, vy, vz, 1) for sign > 0, reciprocals otherwise; components
// within 1e-8 of zero count as 1; identity when v is null.
SceneMatrix* mat4_scaling(SceneMatrix* out, const ScenePoint* v, double sign);
// Counter-clockwise about the positive axis by degrees * sign. The axis is
// read from the low byte ('X'/'x', 'Y'/'y', 'Z'/'z'); any other gives the
// identity.
SceneMatrix* mat4_rotation(SceneMatrix* out, int axis, double degrees, double sign);
// The cosine and sine mat4_rotation puts in its matrix.
CosSin mat4_rotation_cos_sin(double degrees, double sign);
SceneMatrix* mat4_rotation_rad(SceneMatrix* out, int axis, double radians);

// The elementary matrix of one code: "0" zeros, "1" identity, "M"/"-M"
// translation by +-v, "S"/"-S" scaling by v or its reciprocals, "X" "Y" "Z"
// rotations by the matching angle (with their sign), "ZY" rotation about Z
// by angles.y; "Y" turns about Z instead when y_about_z is set. Letters in
// either case, an optional "+". An unknown code leaves out unchanged and
// returns false. v may be null (identity for M and S); null angles count as
// zeros.
bool mat4_from_code(SceneMatrix* out, const ScenePoint* v, const ScenePoint* angles, int code, int y_about_z);

// m = T(code1) * T(code2) * ... (first code acts first), or with onto set
// m = m * T(code1) * ...; codes 2-7 end at the first 0. Unknown codes count
// as the identity. The callers' placement is y, x, z, M and its inverse
// -M, -z, -x, -y.
void mat4_compose_codes(int onto, SceneMatrix* m, const ScenePoint* v, const ScenePoint* angles, int y_about_z,
                        int code1, int code2 = 0, int code3 = 0, int code4 = 0, int code5 = 0, int code6 = 0,
                        int code7 = 0);

// --- Points and vectors through matrices ---
// out[i] = sum_j v[j] * M[j][i] for i < n (n clamped to 0..4); out may be v.
void vec_mul_mat4(double* out, const double* v, const SceneMatrix& m, int n);
void mat4_transform_point(ScenePoint* out, const ScenePoint& p, const SceneMatrix& m);
ScenePoint* mat4_transform_point_copy(ScenePoint* out, const ScenePoint& p, const SceneMatrix& m);
// Image of d less image of the origin, normalised into out; returns the
// length before normalising.
double mat4_transform_direction(ScenePoint* out, const ScenePoint& d, const SceneMatrix& m);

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
// Identity with row 3 = factor * v; plain identity when v is null.
SceneMatrix* mat4_translation(SceneMatrix* out, const ScenePoint* v, double factor);
// Diagonal (vx, vy, vz, 1) for sign > 0, reciprocals otherwise; components
// within 1e-8 of zero count as 1; identity when v is null.
SceneMatrix* mat4_scaling(SceneMatrix* out, const ScenePoint* v, double sign);
// Counter-clockwise about the positive axis by degrees * sign. The axis is
// read from the low byte ('X'/'x', 'Y'/'y', 'Z'/'z'); any other gives the
// identity.
SceneMatrix* mat4_rotation(SceneMatrix* out, int axis, double degrees, double sign);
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

// --- Vectors ---
// out = b x a (note: the reverse of vec3_cross_product); out may alias.
ScenePoint* vec3_cross(const ScenePoint& a, ScenePoint* out, const ScenePoint& b);
double vec3_distance(const ScenePoint& p, const ScenePoint& q);
// Length of (a, b, c); writes the unit components (zeros below 1e-12) to
// the outputs that are given.
double vec3_unit_components(double a, double b, double c, double* out_x, double* out_y, double* out_z);
double vec3_normalize_to(const ScenePoint& v, ScenePoint* out);
// Distance from -> to; the unit direction into out when given.
double vec3_direction_to(const ScenePoint& from, const ScenePoint& to, ScenePoint* out);
// As vec3_direction_to; a null point counts as the origin.
double vec3_direction_length(const ScenePoint* p1, const ScenePoint* p2, ScenePoint* out);
// Polar values of to - from: polar = (length, elevation, azimuth) in
// degrees; unit direction too. Both outputs may be null. Returns the length.
double vec3_polar_to(const ScenePoint& from, const ScenePoint& to, ScenePoint* polar, ScenePoint* unit);
// origin + polar (distance, elevation, azimuth in degrees).
void vec3_polar_offset(const ScenePoint& origin, const ScenePoint& polar, ScenePoint* out);
void vec3_from_angles(double azimuth, double elevation, ScenePoint* out);
// Radians; the elevation is atan2(-c, horizontal), positive for negative c.
void vec3_to_spherical(double a, double b, double c, double* azimuth, double* elevation, double* length);
// Turns (a, b) by degrees; writes its unit components, (1, 0) below 1e-12;
// returns its length.
double vec2_rotate_unit(double a, double b, double* out_x, double* out_y, double degrees);
// cross = a*d - b*c, dot = a*c + b*d; either output may be null.
void vec2_cross_dot(double a, double b, double c, double d, double* cross, double* dot);

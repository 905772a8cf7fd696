/*
 * Builds 4x4 placement matrices for row vectors and carries points and directions through them. An
 * integer transform code goes through decode to a kind and a sign, mat4_from_code turns these into
 * one elementary matrix, and mat4_compose_codes multiplies such matrices left to right, so the
 * first code acts first. The elementary builders start from mat4_scaled_identity and overwrite
 * only the elements they need. The product and the inverse are finished in a local before being
 * stored, which lets the output be one of the inputs.
 */
#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"
#include "common/geometry/trig_memo.h"

#include <cmath>

namespace {

enum class CodeKind { kZero, kIdentity, kMove, kScale, kRotX, kRotY, kRotZ, kRotZByY, kUnknown };

struct CodeEntry {
  CodeKind kind;
  double sign;
};

// Being constexpr, it can stand in case labels, where two spellings of equal value would not
// compile.
constexpr int tc(std::string_view s) { return transform_code(s); }

// Every code spelled out, so that a near miss (another sign, a stray byte)
// stays unknown rather than decoding as its neighbour.
CodeEntry decode(int code) {
  switch (code) {
    // This is the character '0', value 48. The integer 0 falls to the default instead and is what
    // ends the list in mat4_compose_codes.
    case tc("0"): return {CodeKind::kZero, 1};
    case tc("1"): return {CodeKind::kIdentity, 1};
    case tc("M"): case tc("m"): case tc("+M"): case tc("+m"): return {CodeKind::kMove, 1};
    case tc("-M"): case tc("-m"): return {CodeKind::kMove, -1};
    case tc("S"): case tc("s"): case tc("+S"): case tc("+s"): return {CodeKind::kScale, 1};
    case tc("-S"): case tc("-s"): return {CodeKind::kScale, -1};
    case tc("X"): case tc("x"): case tc("+X"): case tc("+x"): return {CodeKind::kRotX, 1};
    case tc("-X"): case tc("-x"): return {CodeKind::kRotX, -1};
    case tc("Y"): case tc("y"): case tc("+Y"): case tc("+y"): return {CodeKind::kRotY, 1};
    case tc("-Y"): case tc("-y"): return {CodeKind::kRotY, -1};
    case tc("Z"): case tc("z"): case tc("+Z"): case tc("+z"): return {CodeKind::kRotZ, 1};
    case tc("-Z"): case tc("-z"): return {CodeKind::kRotZ, -1};
    case tc("ZY"): case tc("zy"): case tc("+ZY"): case tc("+zy"): return {CodeKind::kRotZByY, 1};
    case tc("-ZY"): case tc("-zy"): return {CodeKind::kRotZByY, -1};
    default: return {CodeKind::kUnknown, 0};
  }
}

}  // namespace

void mat4_scaled_identity(SceneMatrix* m, double s) {
  // Written whole: stores in place, no call to clear the block first.
  *m = SceneMatrix{{s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1}};
}

void mat4_copy(SceneMatrix* dst, const SceneMatrix& src) { *dst = src; }

void mat4_multiply(SceneMatrix* out, const SceneMatrix& a, const SceneMatrix& b) {
  // Row by row, as rows of b weighted by the row of a: whole rows at a time
  // for the vector unit, yet every element summed from zero in the order
  // k = 0..3, as element by element.
  SceneMatrix t;
  for (int i = 0; i < 4; ++i) {
    double row[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k)
      for (int j = 0; j < 4; ++j) row[j] += a.m[4 * i + k] * b.m[4 * k + j];
    for (int j = 0; j < 4; ++j) t.m[4 * i + j] = row[j];
  }
  *out = t;
}

void mat4_affine_inverse(SceneMatrix* out, const SceneMatrix& m) {
  const auto a = [&m](int r, int c) { return m.m[4 * r + c]; };
  // Cofactors of the 3x3 part, transposed, then divided by its determinant.
  double inv[9] = {a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1), a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2),
                   a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1), a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2),
                   a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0), a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2),
                   a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0), a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1),
                   a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)};
  // Expansion along the first row: inv is already transposed, so that row's cofactors sit at 0, 3
  // and 6. It must come before the division below, which overwrites them.
  const double det = a(0, 0) * inv[0] + a(0, 1) * inv[3] + a(0, 2) * inv[6];
  for (double& e : inv) e /= det;
  const double t[3] = {a(3, 0), a(3, 1), a(3, 2)};
  SceneMatrix r;
  for (int row = 0; row < 3; ++row) {
    for (int c = 0; c < 3; ++c) r.m[4 * row + c] = inv[3 * row + c];
    r.m[4 * row + 3] = 0;
  }
  // Undoing p * R + t gives p' * inv - t * inv, hence the negated product. With a scale of 2 and a
  // move of 4 along x, 1 maps to 6; the inverse holds 0.5 and -2, and 6 * 0.5 - 2 is 1 again.
  for (int c = 0; c < 3; ++c) r.m[12 + c] = -(t[0] * inv[c] + t[1] * inv[3 + c] + t[2] * inv[6 + c]);
  r.m[15] = 1;
  *out = r;
}

SceneMatrix* mat4_translation(SceneMatrix* out, const ScenePoint* v, double factor) {
  mat4_scaled_identity(out, 1);
  if (v) {
    out->m[12] = factor * v->x;
    out->m[13] = factor * v->y;
    out->m[14] = factor * v->z;
  }
  return out;
}

SceneMatrix* mat4_scaling(SceneMatrix* out, const ScenePoint* v, double sign) {
  mat4_scaled_identity(out, 1);
  if (!v) return out;
  // Near zero both signs give 1, so a scaling and its reciprocal still cancel and nothing is
  // divided by zero: (2, 0, 4) becomes 2, 1, 4, or 0.5, 1, 0.25 for a negative sign.
  auto factor = [sign](double c) {
    if (c > -1e-8 && c < 1e-8) return 1.0;
    return sign > 0 ? c : 1.0 / c;
  };
  out->m[0] = factor(v->x);
  out->m[5] = factor(v->y);
  out->m[10] = factor(v->z);
  return out;
}

CosSin mat4_rotation_cos_sin(double degrees, double sign) { return cos_sin(degrees * sign / 180.0 * kScenePi); }

SceneMatrix* mat4_rotation(SceneMatrix* out, int axis, double degrees, double sign) {
  mat4_scaled_identity(out, 1);
  const auto [c, s] = mat4_rotation_cos_sin(degrees, sign);
  double* m = out->m;
  // A whole code such as "-X" (0x2D58) also selects X, but its minus is masked off; the turning
  // sense comes from sign alone.
  switch (axis & 0xFF) {
    case 'X': case 'x':
      m[5] = c; m[6] = s; m[9] = -s; m[10] = c;
      break;
    case 'Y': case 'y':
      m[0] = c; m[2] = -s; m[8] = s; m[10] = c;
      break;
    case 'Z': case 'z':
      // Each row is the image of an axis: at 90 degrees c = 0 and s = 1, so (1, 0, 0) maps to row
      // 0, which is (0, 1, 0).
      m[0] = c; m[1] = s; m[4] = -s; m[5] = c;
      break;
    default:
      break;
  }
  return out;
}

SceneMatrix* mat4_rotation_rad(SceneMatrix* out, int axis, double radians) {
  return mat4_rotation(out, axis, radians * 180.0 / kScenePi, 1);
}

bool mat4_from_code(SceneMatrix* out, const ScenePoint* v, const ScenePoint* angles, int code, int y_about_z) {
  const CodeEntry d = decode(code);
  const ScenePoint a = angles ? *angles : ScenePoint{0, 0, 0};
  switch (d.kind) {
    // mat4_scaled_identity puts 1 in the last element even for s = 0, so that one is cleared
    // separately.
    case CodeKind::kZero: mat4_scaled_identity(out, 0); out->m[15] = 0; return true;
    case CodeKind::kIdentity: mat4_scaled_identity(out, 1); return true;
    case CodeKind::kMove: mat4_translation(out, v, d.sign); return true;
    case CodeKind::kScale: mat4_scaling(out, v, d.sign); return true;
    case CodeKind::kRotX: mat4_rotation(out, 'X', a.x, d.sign); return true;
    case CodeKind::kRotY: mat4_rotation(out, y_about_z ? 'Z' : 'Y', a.y, d.sign); return true;
    case CodeKind::kRotZ: mat4_rotation(out, 'Z', a.z, d.sign); return true;
    case CodeKind::kRotZByY: mat4_rotation(out, 'Z', a.y, d.sign); return true;
    case CodeKind::kUnknown: return false;
  }
  return false;
}

void mat4_compose_codes(int onto, SceneMatrix* m, const ScenePoint* v, const ScenePoint* angles, int y_about_z,
                        int code1, int code2, int code3, int code4, int code5, int code6, int code7) {
  SceneMatrix t;
  // An unknown code leaves t unwritten, so the identity has to be filled in here. A code1 of 0 is
  // such a case and does not end the list: the later codes still apply.
  if (!mat4_from_code(&t, v, angles, code1, y_about_z)) mat4_scaled_identity(&t, 1);
  if (onto) {
    mat4_multiply(m, *m, t);
  } else {
    *m = t;
  }
  for (int code : {code2, code3, code4, code5, code6, code7}) {
    if (code == 0) break;
    // After an unknown code t still holds an earlier matrix; multiplying regardless would apply
    // that one again.
    if (mat4_from_code(&t, v, angles, code, y_about_z)) mat4_multiply(m, *m, t);
  }
}

void vec_mul_mat4(double* out, const double* v, const SceneMatrix& m, int n) {
  if (n < 0) n = 0;
  if (n > 4) n = 4;
  double t[4];
  for (int i = 0; i < n; ++i) t[i] = v[0] * m.m[i] + v[1] * m.m[4 + i] + v[2] * m.m[8 + i] + v[3] * m.m[12 + i];
  for (int i = 0; i < n; ++i) out[i] = t[i];
}

// The last column is not read and nothing is divided by w, so the matrix has to be affine. The
// result is built in full before it is stored, so out may be p.
void mat4_transform_point(ScenePoint* out, const ScenePoint& p, const SceneMatrix& m) {
  const double* e = m.m;
  *out = ScenePoint{p.x * e[0] + p.y * e[4] + p.z * e[8] + e[12], p.x * e[1] + p.y * e[5] + p.z * e[9] + e[13],
                    p.x * e[2] + p.y * e[6] + p.z * e[10] + e[14]};
}

ScenePoint* mat4_transform_point_copy(ScenePoint* out, const ScenePoint& p, const SceneMatrix& m) {
  mat4_transform_point(out, p, m);
  return out;
}

// Subtracting the image of the origin cancels the translation, while scaling stays in the returned
// length. With scale 2 and a move of 10 along x, (1, 0, 0) gives tip 12 and origin 10: length 2,
// direction (1, 0, 0).
double mat4_transform_direction(ScenePoint* out, const ScenePoint& d, const SceneMatrix& m) {
  ScenePoint tip, origin;
  mat4_transform_point(&tip, d, m);
  mat4_transform_point(&origin, ScenePoint{0, 0, 0}, m);
  return vec3_unit_components(tip.x - origin.x, tip.y - origin.y, tip.z - origin.z, &out->x, &out->y, &out->z);
}

#include "common/geometry/matrix_steps.h"

#include <bit>
#include <cstdint>

#include "common/geometry/trig_memo.h"

namespace {

// The rotation's 2x2 block in rows and columns p < q: c on the diagonal,
// pq at (p, q), qp at (q, p); the rest is the identity. No block (p = -1)
// for an axis mat4_rotation does not know.
struct Turn {
  int p = -1;
  int q = -1;
  double c = 1, pq = 0, qp = 0;
};

Turn turn_of(int axis, double degrees) {
  const CosSin cs = mat4_rotation_cos_sin(degrees, 1.0);
  switch (axis & 0xFF) {
    case 'X': case 'x': return {1, 2, cs.cos, cs.sin, -cs.sin};
    case 'Y': case 'y': return {0, 2, cs.cos, -cs.sin, cs.sin};
    case 'Z': case 'z': return {0, 1, cs.cos, cs.sin, -cs.sin};
    default: return {};
  }
}

// Whether every element and extra value is finite (a product by zero of an
// infinity or NaN is NaN). An exponent of all ones, plus one in its lowest
// bit, carries into the sign bit; integer adds and ors, which the vector
// unit takes whole.
std::uint64_t exponent_carry(double v) {
  constexpr std::uint64_t kExponent = 0x7FF0000000000000;
  constexpr std::uint64_t kLowest = 0x0010000000000000;
  return (std::bit_cast<std::uint64_t>(v) & kExponent) + kLowest;
}

bool all_finite(const SceneMatrix& m, double a = 0, double b = 0, double c = 0) {
  std::uint64_t carry = exponent_carry(a) | exponent_carry(b) | exponent_carry(c);
  for (double e : m.m) carry |= exponent_carry(e);
  return (carry >> 63) == 0;
}

SceneMatrix identity() {
  SceneMatrix m;
  mat4_scaled_identity(&m, 1.0);
  return m;
}

SceneMatrix rotation(int axis, double degrees) {
  SceneMatrix r;
  mat4_rotation(&r, axis, degrees, 1.0);
  return r;
}

}  // namespace

void mat4_identity_times(SceneMatrix* m) {
  if (!all_finite(*m)) return mat4_multiply(m, identity(), *m);
  for (double& e : m->m) e = 0.0 + e;
}

namespace {

// The block's rows and columns as constants, so that the loops unroll.
template <int P, int Q>
void then_block(SceneMatrix* m, const Turn& t) {
  for (int i = 0; i < 4; ++i) {
    double* row = m->m + 4 * i;
    for (int j = 0; j < 4; ++j)
      if (j != P && j != Q) row[j] = 0.0 + row[j];
    const double a = row[P], b = row[Q];
    row[P] = 0.0 + a * t.c + b * t.qp;
    row[Q] = 0.0 + a * t.pq + b * t.c;
  }
}

template <int P, int Q>
void first_block(SceneMatrix* m, const Turn& t) {
  for (int i = 0; i < 4; ++i)
    if (i != P && i != Q)
      for (int j = 0; j < 4; ++j) m->m[4 * i + j] = 0.0 + m->m[4 * i + j];
  double* p = m->m + 4 * P;
  double* q = m->m + 4 * Q;
  for (int j = 0; j < 4; ++j) {
    const double a = p[j], b = q[j];
    p[j] = 0.0 + t.c * a + t.pq * b;
    q[j] = 0.0 + t.qp * a + t.c * b;
  }
}

}  // namespace

void mat4_then_rotate(SceneMatrix* m, int axis, double degrees) {
  const Turn t = turn_of(axis, degrees);
  if (!all_finite(*m, t.c, t.pq)) return mat4_multiply(m, *m, rotation(axis, degrees));
  switch (t.p + t.q) {
    case 3: return then_block<1, 2>(m, t);
    case 2: return then_block<0, 2>(m, t);
    case 1: return then_block<0, 1>(m, t);
    default: return mat4_identity_times(m);
  }
}

void mat4_rotate_first(SceneMatrix* m, int axis, double degrees) {
  const Turn t = turn_of(axis, degrees);
  if (!all_finite(*m, t.c, t.pq)) {
    SceneMatrix r = identity();
    mat4_then_rotate(&r, axis, degrees);
    return mat4_multiply(m, r, *m);
  }
  switch (t.p + t.q) {
    case 3: return first_block<1, 2>(m, t);
    case 2: return first_block<0, 2>(m, t);
    case 1: return first_block<0, 1>(m, t);
    default: return mat4_identity_times(m);
  }
}

void mat4_then_translate(SceneMatrix* m, const ScenePoint& v, double factor) {
  const double t[3] = {factor * v.x, factor * v.y, factor * v.z};
  if (!all_finite(*m, t[0], t[1], t[2])) {
    SceneMatrix shift;
    mat4_translation(&shift, &v, factor);
    return mat4_multiply(m, *m, shift);
  }
  for (int i = 0; i < 4; ++i) {
    double* row = m->m + 4 * i;
    for (int j = 0; j < 3; ++j) row[j] = 0.0 + row[j] + row[3] * t[j];
    row[3] = 0.0 + row[3];
  }
}

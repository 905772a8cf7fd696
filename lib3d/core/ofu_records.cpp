// The records' own operations. Inverses of 4 x 4 and 3 x 3 matrices are
// taken by cofactors; the grid is read row-major, and since the inverse of a
// transposed matrix is the transposed inverse, the result holds whichever
// order the caller stores.
#include "lib3d/core/ofu_records.h"

#include <cmath>

namespace {

double det3(const double g[3][3]) {
  return g[0][0] * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) - g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
         g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]);
}

double det2(const double g[2][2]) { return g[0][0] * g[1][1] - g[0][1] * g[1][0]; }

// Cofactor of an N x N row-major grid; a and b 1-based (0 outside).
template <int N>
double cofactor(const double* grid, int a, int b) {
  if (a < 1 || a > N || b < 1 || b > N) return 0.0;
  double minor[N - 1][N - 1];
  for (int i = 0, r = 0; i < N; ++i) {
    if (i == a - 1) continue;
    for (int j = 0, c = 0; j < N; ++j) {
      if (j == b - 1) continue;
      minor[r][c++] = grid[N * i + j];
    }
    ++r;
  }
  double d;
  if constexpr (N == 4) {
    d = det3(minor);
  } else {
    d = det2(minor);
  }
  return (a + b) % 2 != 0 ? -d : d;
}

template <int N>
double determinant(const double* grid) {
  double d = 0.0;
  for (int j = 0; j < N; ++j) d += grid[j] * cofactor<N>(grid, 1, j + 1);
  return d;
}

template <int N>
int inverse(const double* grid, double* out) {
  const double d = determinant<N>(grid);
  if (std::fabs(d) < kOfuZero) return 0;
  double result[N * N];
  for (int i = 0; i < N; ++i) {
    for (int j = 0; j < N; ++j) result[N * j + i] = cofactor<N>(grid, i + 1, j + 1) / d;
  }
  for (int k = 0; k < N * N; ++k) out[k] = result[k];
  return 1;
}

}  // namespace

double OfuMatrix4x4::Cofactor(int a, int b) const { return cofactor<4>(m, a, b); }
double OfuMatrix4x4::Determinant() const { return determinant<4>(m); }
int OfuMatrix4x4::Inverse(double out[16]) const { return inverse<4>(m, out); }

double OfuMatrix3x3::Cofactor(int a, int b) const { return cofactor<3>(m, a, b); }
double OfuMatrix3x3::Determinant() const { return determinant<3>(m); }
int OfuMatrix3x3::Inverse(double out[9]) const { return inverse<3>(m, out); }

OfuMatrix4x4::OfuMatrix4x4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

OfuMatrix3x3::OfuMatrix3x3() : m{1, 0, 0, 0, 1, 0, 0, 0, 1} {}

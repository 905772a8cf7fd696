/*
 * Supplies the matrix members and the vector, plane and polygon functions. Points are rows
 * multiplied from the left, so a translation sits in elements 12 to 14 and Multiply adds a step
 * that acts after those already there. GetPolarAngles turns a direction into the two angles from
 * which MakePlaneFrame builds its turns; MakePlaneFrameWithX and OrientPolygon start from that
 * frame. Both polygon normals share one Newell sum.
 */
#include "lib3d/math/ofu_vector_math.h"

#include "lib3d/math/matrix_builders.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Sine and cosine with values below the zero threshold made exact, so that
// quarter turns give exact zeros.
void clean_sin_cos(double angle, double& s, double& c) {
  s = std::sin(angle);
  c = std::cos(angle);
  if (std::fabs(s) < kOfuZero) s = 0.0;
  if (std::fabs(c) < kOfuZero) c = 0.0;
}

// Runs over each edge, the last one closing back to the first point. The length of the sum is
// twice the area of a flat polygon: the unit square gives z = 2.
OfuVector3 newell_sum(int n, const OfuVector3* p) {
  OfuVector3 sum;
  for (int i = 0; i < n; ++i) {
    const OfuVector3& a = p[i];
    const OfuVector3& b = p[i + 1 < n ? i + 1 : 0];
    sum.x += (a.y - b.y) * (a.z + b.z);
    sum.y += (a.z - b.z) * (a.x + b.x);
    sum.z += (a.x - b.x) * (a.y + b.y);
  }
  return sum;
}

}  // namespace

void OfuMatrix4x4::Multiply(const OfuMatrix4x4& b) {
  // Collected apart because each element needs the old row; this also lets a matrix be multiplied
  // by itself.
  double r[16];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r[4 * i + j] =
          m[4 * i] * b.m[j] + m[4 * i + 1] * b.m[4 + j] + m[4 * i + 2] * b.m[8 + j] + m[4 * i + 3] * b.m[12 + j];
    }
  }
  std::copy(r, r + 16, m);
}

void OfuMatrix4x4::TransformPoint(OfuVector3& v) const {
  const double x = v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12];
  const double y = v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13];
  const double z = v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14];
  // Stays 1 for turns and shifts; the divide matters once a projection has been multiplied in.
  const double w = v.x * m[3] + v.y * m[7] + v.z * m[11] + m[15];
  v.x = x / w;
  v.y = y / w;
  v.z = z / w;
}

namespace {

// A turn in the plane of axes i and j, from i towards j.
void set_rotation(OfuMatrix4x4& r, int i, int j, double angle) {
  double s, c;
  clean_sin_cos(angle, s, c);
  // Starts from the identity, so whatever the matrix held before, a translation included, is gone.
  r = OfuMatrix4x4();
  r.m[4 * i + i] = c;
  r.m[4 * i + j] = s;
  r.m[4 * j + i] = -s;
  r.m[4 * j + j] = c;
}

}  // namespace

void OfuMatrix4x4::SetRotationX(double angle) { set_rotation(*this, 1, 2, angle); }
// The axes run from z to x, which keeps the cyclic order of the other two turns; a positive angle
// therefore carries +x towards -z.
void OfuMatrix4x4::SetRotationY(double angle) { set_rotation(*this, 2, 0, angle); }
void OfuMatrix4x4::SetRotationZ(double angle) { set_rotation(*this, 0, 1, angle); }

void CrossOfuVector3(OfuVector3& out, const OfuVector3& a, const OfuVector3& b) {
  // Computed in full before out is written, so out may be a or b itself.
  const OfuVector3 r(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  out = r;
  out.dim = 3;
}

int UnitCrossOfuVector3(const OfuVector3& a, const OfuVector3& b, OfuVector3& out) {
  CrossOfuVector3(out, a, b);
  return NormalizeXYZ(out.x, out.y, out.z);
}

void SubtractOfuVector3(OfuVector3& out, const OfuVector3& a, const OfuVector3& b) {
  out = OfuVector3(a.x - b.x, a.y - b.y, a.z - b.z);
  out.dim = 3;
}

int NormalizeXYZ(double& x, double& y, double& z) {
  const double length = std::sqrt(x * x + y * y + z * z);
  if (length < kOfuZero) return 0;
  x /= length;
  y /= length;
  z /= length;
  return 1;
}

int CalcArrayNormal(const COfuArray<OfuVector3>& points, int n, OfuVector3& out) {
  out = OfuVector3();
  n = std::min(n, points.GetSize());
  // Two points pass, but their edge there and back cancels to a zero sum, so the answer is still
  // 0.
  if (n < 2) return 0;
  out = newell_sum(n, points.GetData());
  return NormalizeXYZ(out.x, out.y, out.z);
}

int CalcPointsNormal(int n, const OfuVector3* points, OfuVector3& out) {
  if (points == nullptr || n < 2) return 0;
  out = newell_sum(n, points);
  return NormalizeXYZ(out.x, out.y, out.z);
}

void CalcCentroid(OfuVector3& out, const COfuArray<OfuVector3>& points) {
  OfuVector3 sum;
  const int n = points.GetSize();
  for (int i = 0; i < n; ++i) {
    sum.x += points[i].x;
    sum.y += points[i].y;
    sum.z += points[i].z;
  }
  if (n > 0) sum = OfuVector3(sum.x / n, sum.y / n, sum.z / n);
  out = sum;
  out.dim = 3;
}

int GetPolarAngles(const OfuVector3& v, double& elevation, double& azimuth) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (std::fabs(length) < kOfuZero) return 0;
  // Rounding can push the quotient just past 1, where asin would give NaN.
  elevation = std::asin(std::clamp(v.z / length, -1.0, 1.0));
  if (v.x != 0.0) {
    azimuth = std::atan(v.y / v.x);
    // The arctangent covers only the half turn around +x, so the other half is added here. (-1,
    // -1) gives 45 + 180 = 225 degrees; azimuths thus run from -90 to 270.
    if (v.x < 0.0) azimuth += std::numbers::pi;
    return 1;
  }
  // Reached only when x is exactly zero. Answer 2 needs y to be exactly zero as well, so a
  // direction merely close to the z axis still answers 1.
  if (v.y < 0.0) {
    azimuth = -std::numbers::pi / 2;
  } else if (v.y > 0.0) {
    azimuth = std::numbers::pi / 2;
  } else {
    azimuth = 0.0;
    return 2;
  }
  return 1;
}

int MakePlaneFrame(const OfuVector3& normal, const OfuVector3& origin, OfuMatrix4x4& out) {
  OfuMatrix4x4 frame;
  frame.m[12] = -origin.x;
  frame.m[13] = -origin.y;
  frame.m[14] = -origin.z;
  // Set before the normal is examined, so a refused normal leaves a frame that only moves the
  // origin.
  out = frame;
  double elevation = 0.0, azimuth = 0.0;
  const int answer = GetPolarAngles(normal, elevation, azimuth);
  if (answer == 0) return 0;
  if (answer == 2) {
    // A normal along +z needs no turn here, one along -z a half turn.
    frame.Multiply(OfuRotationY(std::numbers::pi / 2 - elevation));
  } else {
    // Brings the normal over -y; the turn about x then lifts it onto +z.
    frame.Multiply(OfuRotationZ(-std::numbers::pi / 2 - azimuth));
    frame.Multiply(OfuRotationX(elevation - std::numbers::pi / 2));
  }
  out = frame;
  return 1;
}

int MakePlaneFrameWithX(const OfuVector3& normal, const OfuVector3& origin, const OfuVector3& xDirection,
                        OfuMatrix4x4& out) {
  OfuMatrix4x4 frame;
  MakePlaneFrame(normal, origin, frame);
  OfuVector3 x = xDirection;
  NormalizeXYZ(x.x, x.y, x.z);
  OfuMatrix4x4 turn = frame;
  // A direction must be turned but not moved, so the origin's shift is taken out of this copy.
  turn.m[12] = turn.m[13] = turn.m[14] = 0.0;
  turn.TransformPoint(x);
  // Preset to zero because GetPolarAngles leaves them alone for a too short xDirection, which then
  // causes no extra turn.
  double elevation = 0.0, azimuth = 0.0;
  GetPolarAngles(x, elevation, azimuth);
  frame.Multiply(OfuRotationZ(-azimuth));
  out = frame;
  return 1;
}

int IntersectLinePlane(const OfuPlane& plane, const OfuLine& line, OfuVector3& out, double tolerance) {
  double nx = plane.a, ny = plane.b, nz = plane.c;
  NormalizeXYZ(nx, ny, nz);
  const OfuVector3& d = line.direction;
  const OfuVector3& p = line.point;
  const double k = nx * d.x + ny * d.y + nz * d.z;
  // The normal has unit length but the direction is used as given, so a longer direction passes
  // the tolerance more easily.
  if (std::fabs(k) < tolerance) return 0;
  OfuVector3 q;
  // Picks a point of the plane on an axis the normal leans towards, which avoids dividing by a
  // tiny component. For normal +z and d -5 it is (0, 0, 5).
  if (std::fabs(nz) >= tolerance) {
    q.z = -plane.d / nz;
  } else if (std::fabs(nx) >= tolerance) {
    q.x = -plane.d / nx;
  } else if (std::fabs(ny) >= tolerance) {
    q.y = -plane.d / ny;
  } else {
    return 0;
  }
  // Steps along the direction to the plane. From z 1 with direction (0, 0, 2) to the plane z = 5,
  // s is (5 - 1) / 2 = 2.
  const double s = ((q.x - p.x) * nx + (q.y - p.y) * ny + (q.z - p.z) * nz) / k;
  out.x = p.x + s * d.x;
  out.y = p.y + s * d.y;
  out.z = p.z + s * d.z;
  return 1;
}

int OrientPolygon(COfuArray<OfuVector3>& points, OfuVector3& normal) {
  const int n = points.GetSize();
  if (n < 3) return 0;
  if (normal.x == 0.0 && normal.y == 0.0 && normal.z == 0.0) CalcArrayNormal(points, n, normal);
  OfuMatrix4x4 frame;
  MakePlaneFrame(normal, points[0], frame);
  COfuArray<OfuVector3> flat(points);
  for (int i = 0; i < n; ++i) frame.TransformPoint(flat[i]);
  // Measured in the plane frame, where the wanted side is +z, so the sign of z tells the running
  // direction.
  CalcArrayNormal(flat, n, normal);
  if (normal.z >= 0.0) return 0;
  // Starting at the second point keeps the first in place: A B C D becomes A D C B.
  std::reverse(points.GetData() + 1, points.GetData() + n);
  return 1;
}

OfuPlane MakeOfuPlane(const OfuVector3& normal, const OfuVector3& point) {
  OfuVector3 n = normal;
  NormalizeXYZ(n.x, n.y, n.z);
  // Every point on the plane gives a zero sum with d. Normal (0, 0, 2) through (1, 1, 5) yields 0,
  // 0, 1, -5.
  return {n.x, n.y, n.z, -(n.x * point.x + n.y * point.y + n.z * point.z)};
}

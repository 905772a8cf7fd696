#pragma once
// Measures of 3D polygons and solids: a polygon's normal and signed area,
// the frame that lays it flat, a line meeting a plane, and points on an
// ellipsoid.

#include "common/geometry/scene_point.h"
#include "common/geometry/trig_memo.h"

// Unit vector of the sum of Pi x Pi+1 over the closed ring (zeros when that
// sum is shorter than 1e-12); area = sum (xi+1 - xi)(yi+1 + yi) / 2, negative
// for a counter-clockwise ring in the xy-plane. area may be null.
void poly_normal_area(const ScenePoint* points, int n, ScenePoint* normal, double* area);

// Lays a planar polygon flat: origin = P0, angles = (rx, 0, rz) that turn
// its normal onto +z, in_plane_angle = direction of the first edge once
// turned; returns `reuse` reallocated (realloc, release with free_null) to n
// points expressed in the plane with the first edge along +x and z = 0.
// Given per-point vectors are turned into the same frame in place. With
// fewer than 3 points the array comes back unchanged and nothing is written.
ScenePoint* poly_plane_frame(const ScenePoint* points, int n, ScenePoint* reuse, ScenePoint* origin,
                             ScenePoint* angles, double* in_plane_angle, ScenePoint* vectors);

// line = point, direction; plane = point, normal. 1 and the meeting point;
// 0 when |normal . direction| < 1e-11, the out point then the line's point.
int line_plane_intersection(const ScenePoint* line, const ScenePoint* plane, ScenePoint* out);

struct Ellipsoid {
  double rx, ry, rz;
  double cx, cy, cz;
};

void ellipsoid_set(Ellipsoid* e, double rx, double ry, double rz, double cx, double cy, double cz);
// Point at azimuth and elevation (degrees; the elevation clamped to -90..90)
// and the outward unit normal, reversed for side < 0; either may be null.
// Returns the point's z (sin of the elevation without a point) when no normal
// is asked; otherwise the unnormalised normal's length (side >= 0) or the
// reversed normal's z (side < 0).
double ellipsoid_point(const Ellipsoid& e, double azimuth, double elevation, ScenePoint* point, ScenePoint* normal,
                       int side);
// The same from the cosines and sines of the two angles, for callers that
// meet each angle many times; the angles' own give ellipsoid_point's values.
CosSin ellipsoid_azimuth(double azimuth);
CosSin ellipsoid_elevation(double elevation);
double ellipsoid_point_at(const Ellipsoid& e, const CosSin& azimuth, const CosSin& elevation, ScenePoint* point,
                          ScenePoint* normal, int side);

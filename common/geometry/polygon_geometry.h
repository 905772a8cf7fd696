#pragma once
// Plane geometry of faces: polygon normal and signed area, the frame that
// lays a 3D polygon flat, the split of a polygon into convex pieces,
// point-in-polygon and segment-crossing tests, a line meeting a plane,
// points on an ellipsoid, and a descending sort that carries an index array
// (faces ordered by depth). The plane tests use x and y only.

#include <cstdint>

#include "common/geometry/line_intersection.h"
#include "common/geometry/scene_point.h"

// One convex piece; pieces form a singly linked chain. Each array holds
// count + 1 entries: the last repeats the first (closing copy).
struct PolygonRec {
  ScenePoint* points;
  std::int32_t count;
  std::int32_t capacity;
  ScenePoint* normals;     // zeros when none were given
  double* texture_coords;  // two per vertex; zeros when none were given
  PolygonRec* next;
};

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

// Copies the polygon (normals and texture coordinates may be null) and
// splits it into convex pieces; the caller owns the chain. Null for n < 1.
PolygonRec* polygon_rec_new(const ScenePoint* points, int n, const ScenePoint* normals,
                            const double* texture_coords);
// Splits one piece off at the first vertex of the wanted turn (1 right, 2
// left) and appends it to the chain: 0. 1 when the record is a triangle or
// has no such vertex.
int polygon_rec_split(PolygonRec* rec, int turn);
// Frees the chain from this record on.
void polygon_rec_free(PolygonRec* first);

// 1 when the segment from vertex i to vertex j lies inside the ring, meets
// the edges at i and j only at its ends and crosses no other edge.
int poly_diagonal_ok(const ScenePoint* points, int count, int i, int j);

// 1 on a vertex, 2 on an edge, 3 inside, 0 outside, within the tolerance.
// A ring whose last point differs from its first is closed: the closing copy
// is written to points[count] only when capacity > count, otherwise the ring
// is closed without touching the array.
int point_in_polygon_2d(double x, double y, ScenePoint* points, int count, double tolerance, int capacity = 0);

// Segments p and q as (x1, y1, x2, y2). 1 and the crossing point (outputs may
// be null) when they cross, each lengthened by its tolerance at both ends; 0
// when they miss or one has no length. Parallel lines: 0 in mode 0; in mode
// 1, 1 when the segments lie on one line and overlap.
int seg2_cross_test(const double* p, const double* q, double* x, double* y, double tolerance_p,
                    double tolerance_q, int mode);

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

// The index brought into 0 .. n-1; 0 when n < 1.
int index_wrap(int index, int n);

// Sorts values[start, end) largest first and applies every exchange to index
// (which may be null) too. Nothing unless 0 <= start < end. A range of equal
// values is left as it is; ranges holding NaN terminate.
void sort_desc_indexed(double* values, std::int32_t* index, int start, int end);
// Splits about the mean until ranges of cut_off elements or fewer remain.
void sort_desc_partition(double* values, std::int32_t* index, int start, int end, int cut_off);
// Exchange sort for short ranges.
void sort_desc_simple(double* values, std::int32_t* index, int start, int end);

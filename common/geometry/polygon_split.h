#pragma once
// The split of a polygon into convex pieces, kept as a chain of records.

#include <cstdint>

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
// Whether polygon_rec_new leaves the polygon (n >= 1) as one piece, its
// points, normals and texture coordinates as given.
bool polygon_stays_whole(const ScenePoint* points, int n);
// Splits one piece off at the first vertex of the wanted turn (1 right, 2
// left) and appends it to the chain: 0. 1 when the record is a triangle or
// has no such vertex.
int polygon_rec_split(PolygonRec* rec, int turn);
// Frees the chain from this record on.
void polygon_rec_free(PolygonRec* first);

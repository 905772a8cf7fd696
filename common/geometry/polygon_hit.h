#pragma once
// Point-in-polygon, segment-crossing and diagonal tests in the plane (x and
// y only).

#include "common/geometry/scene_point.h"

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

// 1 when the segment from vertex i to vertex j lies inside the ring, meets
// the edges at i and j only at its ends and crosses no other edge.
int poly_diagonal_ok(const ScenePoint* points, int count, int i, int j);

// The index brought into 0 .. n-1; 0 when n < 1.
int index_wrap(int index, int n);

#pragma once
// Ear clipping of a flat polygon in its own plane, and the circle through
// three points that the hole triangulation shares. Internal to the library;
// only x and y of the points are read.

#include "lib3d/core/ofu_array.h"
#include "lib3d/core/ofu_records.h"

#include <vector>

namespace o3du {

// Side of the corner-merging grid laid over a polygon.
constexpr int kMergeGridSize = 100;

// Triangulates a polygon that runs counter-clockwise in its plane frame.
// Writes three corner numbers per triangle; fewer than 3 points leave the
// output untouched. With merge, corners that share a grid cell (or a
// neighbouring one) collapse onto the earlier corner.
void TriangulateFlatPolygon(const COfuArray<OfuVector3>& points, COfuArray<int>& triangles, int merge);

// Cuts ears off the corner sequence, smallest circumcircle first; writes
// three corner numbers per ear into out and returns how many it wrote.
int ClipEars(const OfuVector3* points, std::vector<int>& sequence, std::vector<int>& out);

// Circumradius of the ear with its tip at position p; 0 for a reflex or flat
// corner, or an ear that holds another corner; 1 when its neighbours are the
// same corner.
double EarQuality(const OfuVector3* points, const std::vector<int>& sequence, int m, int p);

// The inverse of the rows (1, 1, 1), (a.x, b.x, c.x), (a.y, b.y, c.y); 0
// when the triangle is too thin to have one.
int BarycentricMatrix(const OfuVector3& a, const OfuVector3& b, const OfuVector3& c, OfuMatrix3x3& out);

// Centre and radius of the circle through a, b and c; 0 when they are
// (within the tolerance) on one line.
template <class Point>
int CircumCircle(const Point& a, const Point& b, const Point& c, double tolerance, double& cx, double& cy,
                 double& radius);

}  // namespace o3du

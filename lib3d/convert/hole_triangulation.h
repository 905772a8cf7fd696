#pragma once
// Triangulation of a polygon with holes without bridges: a Delaunay
// triangulation of all loop corners, loop edges restored by inserting their
// midpoints until every one is an edge, and only the triangles whose
// centroid lies inside the outline and outside every hole kept. Internal to
// the library; every tolerance is the absolute 1e-5.

#include "lib3d/core/ofu_array.h"
#include "lib3d/core/ofu_records.h"
#include "lib3d/shape/ofu_geometry.h"

#include <vector>

namespace o3du {

// Result points lie on the plane through the outline's first corner: the
// input corners first, loop by loop, then the points added on loop edges.
// Fails (returns 0, points untouched) when the outline has no normal, when
// restoring loop edges needs more than 12 points per corner, when 12 or more
// triangles per corner are kept, or when none is. merge is accepted and
// plays no part.
int TriangulateHolePolygon(const COfuHolePolygon* polygon, COfuArray<OfuVector3>& points, COfuArray<int>& triangles,
                           int merge);

// Works on plane points (x, y) of loops given by their sizes, outline first
// and counter-clockwise. Writes the points (with the added ones) and the
// kept triangles into the buffers, whose capacities it respects; answers the
// number of ints written, 0 on failure.
int ConformingTriangulation(const std::vector<OfuVector2>& planePoints, const std::vector<int>& loopSizes,
                            std::vector<OfuVector2>& pointsOut, int pointCapacity, std::vector<int>& trianglesOut,
                            int intCapacity);

// 0 outside, 1 inside, 2 on an edge, 3 on a corner of the loop of n points.
int PointInLoop(const OfuVector2& q, const OfuVector2* loop, int n, double tolerance);

}  // namespace o3du

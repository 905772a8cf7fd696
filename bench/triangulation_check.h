#pragma once
// What the meshing's Delaunay step promises of its result, checked apart
// from how it is computed. Its triangulator tiles a seed square that holds
// the points and never removes a point, and the step keeps the triangles
// of the points alone: those that touch the square's corners are dropped.
// So, of n distinct points:
// - n nodes come back, each at its point and with its type;
// - every triangle names three nodes and turns counter-clockwise, and no
//   edge runs the same way in two triangles;
// - no node lies inside a triangle;
// - what is kept has no hole (every dropped triangle reaches the square's
//   border): its triangles form pieces of disks, T = 2V - B - 2C for the V
//   nodes they use, their B outline edges and C pieces.
// A triangulation that covers the points' convex hull (h points on it)
// holds 2n - 2 - h triangles; this one may hold fewer, as the triangles at
// the seed corners may take slivers of the hull's border, the more so the
// more points. Nor need it be Delaunay: the empty-circle test has an
// absolute threshold.

#include <string>

#include "lib3d/mesh/o3du_auto_mesh.h"

namespace mesh_check {

// The triangles the result holds, and those it lacks for a cover of the
// points' convex hull (2n - 2 - h less the triangles).
struct Counts {
  long triangles = 0;
  long short_of_hull = 0;
};

// Empty when the result of triangulating `points` (with the node types
// `types`) holds every promise above, else the first one it breaks.
std::string triangulation_fault(const CO3duAutoMesh::Nodes& points, const CO3duAutoMesh::Ints& types,
                                const CO3duAutoMesh::Nodes& nodes, const CO3duAutoMesh::Ints& node_types,
                                const CO3duAutoMesh::Ints& triangles, Counts* counts = nullptr);

}  // namespace mesh_check

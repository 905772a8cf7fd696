#pragma once
// The geometry of stencil shadow volumes, in the shadow light's space
// (light towards +z): one prism per triangle, and the loops that bound the
// light-facing region of an indexed mesh.

#include "lib3d/core/ofu_array.h"
#include "lib3d/export.h"

#include <cstdint>
#include <vector>

// The light-facing test of a triangle: twice its signed area seen from +z.
double ShadowFacing(const float* p0, const float* p1, const float* p2);

// The three side walls of the triangle's extrusion by `extrusion` away from
// the light, as one triangle strip (8 points of 3 floats). False for an
// edge-on triangle, and for one facing away when culling (twoSided false);
// with twoSided it is turned around.
KOBU3D_API bool MakePrismStrip(const float* p0, const float* p1, const float* p2, bool twoSided, double extrusion,
                               COfuArray<float>& strip);

// The walls along a loop of vertices of points (3 floats each) as one
// triangle strip of 2k + 2 points.
KOBU3D_API void MakeLoopStrip(const float* points, const std::vector<int>& loop, double extrusion,
                              COfuArray<float>& strip);

// The closed loops of the boundary of the region of triangles facing the
// light (backFacing: facing away, taken in reverse), over n points and the
// triangles of indices (triples). Marks are kept per edge, so memory grows
// with the number of triangles, never with n squared. Triples that name no
// point are left out.
KOBU3D_API std::vector<std::vector<int>> FindSilhouetteLoops(const float* points, int n,
                                                             const std::vector<std::uint32_t>& indices,
                                                             bool backFacing);

// The triangles of a strip or a fan of `primitives` triangles over n
// vertices, as index triples in the orientation drawing gives them.
KOBU3D_API std::vector<std::uint32_t> StripTriangles(int primitives, int n);
KOBU3D_API std::vector<std::uint32_t> FanTriangles(int primitives, int n);

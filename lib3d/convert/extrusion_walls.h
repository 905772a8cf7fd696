#pragma once
// The side walls that extrusions and finite columns share: one triangle
// strip of four vertices per side, or the outline of the sides and of the
// two loops. Loops come closed (n + 1 points, the first repeated). Internal
// to the library.

#include "lib3d/core/o3du_primitive.h"
#include "lib3d/shape/ofu_geometry.h"

namespace o3du {

enum class WallKind {
  kOuter,  // sides face out of the solid
  kHole,   // sides face into a hole
};

// Where the texture plane of each side has its origin.
enum class WallTextureOrigin {
  kFirstBottomCorner,  // B0 for every side
  kFirstVertex,        // the side's first vertex (Ti outer, Bi hole)
  kSideBottomCorner,   // Bi
};

struct WallTexture {
  WallTextureOrigin origin;
  OfuVector3 direction;  // x direction of the plane; zero: the plain plane frame
};

// Fills set with the strip of n sides, the geometry's material and, when it
// has a texture, texture coordinates in each side's plane.
void FillWallStrip(CO3duTrianglePolys& set, const COfuArray<OfuVector3>& bottom, const COfuArray<OfuVector3>& top,
                   int n, WallKind kind, const COfuGeometry& geometry, const WallTexture& texture);

// Sets list to n + 2 entries: a line list of the two vertical edges of each
// side, then the bottom and the top loop as line strips with the normals
// given.
void FillWallOutline(CO3duPolygonList& list, const COfuArray<OfuVector3>& bottom, const COfuArray<OfuVector3>& top,
                     int n, WallKind kind, const OfuVector3& bottomNormal, const OfuVector3& topNormal,
                     const _OfuMaterial& material);

// The loop with its first point repeated at the end.
COfuArray<OfuVector3> ClosedLoop(const COfuArray<OfuVector3>& points);

// Turns both loops counter-clockwise about the axis from the bottom's
// centroid to the top's; answers that axis (unit when it has a length).
OfuVector3 OrientLoops(COfuArray<OfuVector3>& bottom, COfuArray<OfuVector3>& top);
void OrientLoops(COfuArray<OfuVector3>& bottom, COfuArray<OfuVector3>& top, const OfuVector3& axis);

// The Newell normal of the bottom negated and of the top, left as summed
// when they cannot be made unit length.
void LoopNormals(const COfuArray<OfuVector3>& bottom, const COfuArray<OfuVector3>& top, OfuVector3& bottomNormal,
                 OfuVector3& topNormal);

}  // namespace o3du

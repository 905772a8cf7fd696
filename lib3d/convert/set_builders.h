#pragma once
// Pieces of polygon sets that several converters fill the same way.
// Internal to the library.

#include "lib3d/core/o3du_primitive.h"
#include "lib3d/shape/ofu_geometry.h"

namespace o3du {

OfuVector3 Negated(const OfuVector3& v);

// count triangles from three ints each, corner order reversed on request.
void SetTriangleIndices(CO3duVertexIndexList& indices, const int* corners, int count, bool reversed);

// The geometry's material and texture number; texture mode when it has one.
void SetSetMaterial(CO3duTrianglePolys& set, const COfuGeometry& geometry);

// A line strip through the points and back to the first, every vertex with
// the given normal. Nothing for an empty loop.
void SetClosedLoop(CO3duTrianglePolys& set, const COfuArray<OfuVector3>& points, const OfuVector3& normal);

}  // namespace o3du

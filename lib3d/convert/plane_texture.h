#pragma once
// Texture coordinates of a flat face: each vertex expressed in a plane frame
// of the face, turned and shifted, divided by the texture's repeat lengths.
// Internal to the library.

#include "lib3d/core/o3du_primitive.h"
#include "lib3d/core/ofu_records.h"

namespace o3du {

// u = x / width and v = y / height (0 where that length is 0) of q = T(G(p)).
void SetPlaneTextureCoordinates(_R3idVertex& vertex, const OfuMatrix4x4& frame, double width, double height);

// Sets every vertex's texture coordinates in the frame of vertex 0's normal
// with its origin at vertex 0 and x along vertex 1 - vertex 0, turned by the
// azimuth of the texture direction (in that frame) and shifted by the
// offset; a zero direction leaves the frame unturned and unshifted.
void SetFaceTextureCoordinates(CO3duVertexList& vertices, double width, double height, const OfuVector3& direction,
                               const OfuVector3& offset);

}  // namespace o3du

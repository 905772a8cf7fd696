/*
 * Lays a texture on a flat face by expressing its vertices in one frame built from vertex 0's
 * normal and the first edge. Sharing that frame keeps the texture continuous across the face.
 */
#include "lib3d/convert/plane_texture.h"

#include "lib3d/math/matrix_builders.h"
#include "lib3d/math/ofu_vector_math.h"

namespace o3du {

void SetPlaneTextureCoordinates(_R3idVertex& vertex, const OfuMatrix4x4& frame, double width, double height) {
  const OfuVector3 q = OfuTransformed(vertex.position, frame);
  // The result is not limited to 0..1: x = 3 with width 2 gives u = 1.5, a texture and a half
  // along.
  vertex.texture.x = width != 0.0 ? q.x / width : 0.0;
  vertex.texture.y = height != 0.0 ? q.y / height : 0.0;
}

void SetFaceTextureCoordinates(CO3duVertexList& vertices, double width, double height, const OfuVector3& direction,
                               const OfuVector3& offset) {
  const int n = vertices.GetSize();
  if (n == 0) return;
  const _R3idVertex& first = vertices[0];
  OfuVector3 xDirection;
  if (n > 1) SubtractOfuVector3(xDirection, vertices[1].position, first.position);
  OfuMatrix4x4 frame;
  MakePlaneFrameWithX(first.normal, first.position, xDirection, frame);
  const bool turned = direction.x != 0.0 || direction.y != 0.0 || direction.z != 0.0;
  if (n > 1 && turned) {
    const OfuVector3 tip = OfuTransformed(direction, frame);
    // Subtracting the transformed origin cancels the frame's translation, so d holds the
    // direction's rotation alone.
    const OfuVector3 base = OfuTransformed(OfuVector3(), frame);
    OfuVector3 d;
    SubtractOfuVector3(d, tip, base);
    double elevation = 0.0, azimuth = 0.0;
    if (GetPolarAngles(d, elevation, azimuth) == 0) azimuth = 0.0;
    frame.Multiply(OfuRotationZ(azimuth));
    frame.Multiply(OfuTranslation(offset.x, offset.y, offset.z));
  }
  for (int i = 0; i < n; ++i) SetPlaneTextureCoordinates(vertices[i], frame, width, height);
}

}  // namespace o3du

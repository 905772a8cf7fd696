/*
 * Fills the parts of a polygon set that converters share: triangle indices, material and texture,
 * and closed outlines.
 */
#include "lib3d/convert/set_builders.h"

namespace o3du {

OfuVector3 Negated(const OfuVector3& v) { return OfuVector3(-v.x, -v.y, -v.z); }

void SetTriangleIndices(CO3duVertexIndexList& indices, const int* corners, int count, bool reversed) {
  indices.SetSize(count, -1);
  // SetSize keeps the old size when memory runs out, so writing on would overrun the buffer.
  if (indices.GetSize() != count) return;
  for (int k = 0; k < count; ++k) {
    const int* t = corners + 3 * k;
    _R3idVertexIndex& index = indices[k];
    // Swapping the outer corners flips the winding: 4, 5, 6 becomes 6, 5, 4.
    index.index[0] = static_cast<std::uint32_t>(reversed ? t[2] : t[0]);
    index.index[1] = static_cast<std::uint32_t>(t[1]);
    index.index[2] = static_cast<std::uint32_t>(reversed ? t[0] : t[2]);
  }
}

void SetSetMaterial(CO3duTrianglePolys& set, const COfuGeometry& geometry) {
  set.m_material = geometry.m_material;
  // Without a texture the set keeps the mode it already had.
  if (geometry.m_textureNo != 0) set.m_materialMode = O3DU_TEXTURE;
  set.m_textureNo = geometry.m_textureNo;
}

void SetClosedLoop(CO3duTrianglePolys& set, const COfuArray<OfuVector3>& points, const OfuVector3& normal) {
  const int n = points.GetSize();
  if (n == 0) return;
  set.m_type = O3DU_LINE_STRIP;
  set.m_vertexList.SetSize(n + 1, -1);
  if (set.m_vertexList.GetSize() != n + 1) return;
  // Four points give five vertices; at i = 4 point 0 is repeated.
  for (int i = 0; i <= n; ++i) {
    set.m_vertexList[i].position = points[i < n ? i : 0];
    set.m_vertexList[i].normal = normal;
  }
}

}  // namespace o3du

#include "scene/bridge/shape_scratch.h"

namespace {

void reset_set(CO3duTrianglePolys& set) {
  static const CO3duTrianglePolys fresh;
  set.m_type = fresh.m_type;
  set.m_material = fresh.m_material;
  set.m_materialMode = fresh.m_materialMode;
  set.m_lineWidth = fresh.m_lineWidth;
  set.m_textureNo = fresh.m_textureNo;
  set.m_indexList.RemoveAll();
}

}  // namespace

CO3duPrimitive& ShapeScratch::Begin(int sets) {
  CO3duPolygonList& list = primitive_.m_polygonList;
  const int had = list.GetSize();
  // Sets that go hand their vertex buffers to the spares first.
  for (int i = sets; i < had; ++i) {
    COfuArray<_R3idVertex>& vertices = list[i].m_vertexList.m_array;
    if (vertices.GetCapacity() == 0) continue;
    // The spare array never shrinks: a size of 0 would free its own room.
    if (spares_ == spare_.GetSize()) spare_.SetSize(spares_ + 1, -1);
    spare_[spares_++].Swap(vertices);
  }
  list.SetSize(sets, -1);
  for (int i = had; i < sets && spares_ > 0; ++i) list[i].m_vertexList.m_array.Swap(spare_[--spares_]);
  for (int i = 0; i < sets; ++i) reset_set(list[i]);
  return primitive_;
}

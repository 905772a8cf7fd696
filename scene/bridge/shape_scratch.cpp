/*
 * Hands out one reused primitive whose sets are reset field by field, leaving their vertex lists
 * and room as they were.
 */
#include "scene/bridge/shape_scratch.h"

namespace {

void reset_set(CO3duTrianglePolys& set) {
  // One newly constructed set supplies the defaults, so they follow the library's constructor.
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
  list.SetSize(sets, -1);
  for (int i = 0; i < sets; ++i) reset_set(list[i]);
  return primitive_;
}

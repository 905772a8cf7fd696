/*
 * Defines the constructors and destructor of the list classes from one macro. It needs the
 * complete CO3duTrianglePolys, since CO3duPolygonList copies and destroys such elements.
 */
#include "lib3d/core/o3du_lists.h"

#include "lib3d/core/o3du_primitive.h"

#define KOBU3D_DEFINE_LIST(LIST)                           \
  LIST::LIST() = default;                                  \
  LIST::LIST(const LIST& other) { m_array.Copy(other.m_array); } \
  LIST::~LIST() { RemoveAll(); }

KOBU3D_DEFINE_LIST(CO3duIntegerList)
KOBU3D_DEFINE_LIST(CO3duPoint2List)
KOBU3D_DEFINE_LIST(CO3duPoint3List)
KOBU3D_DEFINE_LIST(CO3duPolygonList)
KOBU3D_DEFINE_LIST(CO3duPosList)
KOBU3D_DEFINE_LIST(CO3duVertexIndexList)
KOBU3D_DEFINE_LIST(CO3duVertexList)

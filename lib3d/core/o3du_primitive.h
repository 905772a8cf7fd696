#pragma once
// The drawable geometry of one shape: polygon sets (one primitive type, one
// material, vertices and indices each) and the state of the whole shape.

#include "lib3d/core/o3du_lists.h"
#include "lib3d/core/ofu_records.h"
#include "lib3d/export.h"

// Primitive types of a polygon set.
enum : int {
  O3DU_POINTS = 0,
  O3DU_LINE_LIST = 1,
  O3DU_LINE_STRIP = 2,
  O3DU_TRIANGLE_LIST = 3,
  O3DU_TRIANGLE_STRIP = 4,
  O3DU_TRIANGLE_FAN = 5,
  O3DU_INDEXED_TRIANGLES = 6,
  O3DU_INDEXED_LINES = 7,
};

// How a polygon set is coloured.
enum : int {
  O3DU_MATERIAL_COLOR = 0,
  O3DU_VERTEX_COLOR = 1,
  O3DU_TEXTURE = 2,
  O3DU_SPHERE_MAP = 3,
};

class KOBU3D_API CO3duTrianglePolys {
 public:
  CO3duTrianglePolys();
  CO3duTrianglePolys(const CO3duTrianglePolys& other);
  CO3duTrianglePolys& operator=(const CO3duTrianglePolys& other);
  virtual ~CO3duTrianglePolys();

  // Empties the lists and resets type, material mode and texture; the
  // material and the line width stay.
  void RemoveAll();

  int m_type;
  _OfuMaterial m_material;
  CO3duVertexList m_vertexList;
  CO3duVertexIndexList m_indexList;
  int m_materialMode;
  float m_lineWidth;
  int m_textureNo;  // counted from 1; 0 none
};

class KOBU3D_API CO3duPrimitive {
 public:
  CO3duPrimitive();
  CO3duPrimitive(const CO3duPrimitive& other);
  CO3duPrimitive& operator=(const CO3duPrimitive& other);
  virtual ~CO3duPrimitive();

  // Empties the polygon list; the other fields stay.
  void DeleteAll();

  CO3duPolygonList m_polygonList;
  int m_drawMode;  // bit 1: hidden
  OfuMatrix4x4 m_matrix;
  OfuMatrix4x4 m_textureMatrix;
  int m_2D;
  int m_layer;
  int m_polygonMode;  // 0 filled, 1 outlines, 2 vertices
};

/*
 * Sets the starting state of polygon sets and primitives and handles their copying and clearing.
 * Each copy constructor builds a default object and then assigns, so operator= is the one place
 * that lists the fields to copy, and a new field must be added there.
 */
#include "lib3d/core/o3du_primitive.h"

CO3duTrianglePolys::CO3duTrianglePolys()
    : m_type(O3DU_TRIANGLE_STRIP),
      m_materialMode(O3DU_MATERIAL_COLOR),
      m_lineWidth(1.0f),
      m_textureNo(0) {
  // A new set is yellow.
  m_material.diffuse = {0.8f, 0.8f, 0.0f, 1.0f};
  m_material.ambient = {0.4f, 0.4f, 0.0f, 1.0f};
  m_material.specular = {1.0f, 1.0f, 0.0f, 1.0f};
  m_material.emissive = {0.0f, 0.0f, 0.0f, 0.0f};
  m_material.power = 80.0f;
}

CO3duTrianglePolys::CO3duTrianglePolys(const CO3duTrianglePolys& other) : CO3duTrianglePolys() { *this = other; }

CO3duTrianglePolys& CO3duTrianglePolys::operator=(const CO3duTrianglePolys& other) {
  m_type = other.m_type;
  m_material = other.m_material;
  // Assigning a set to itself keeps its lists, because the array copy returns at once when source
  // and target are the same.
  m_vertexList = other.m_vertexList;
  m_indexList = other.m_indexList;
  m_materialMode = other.m_materialMode;
  m_lineWidth = other.m_lineWidth;
  m_textureNo = other.m_textureNo;
  return *this;
}

CO3duTrianglePolys::~CO3duTrianglePolys() { RemoveAll(); }

void CO3duTrianglePolys::RemoveAll() {
  // Shrinking to zero frees the buffers, so refilling the set allocates again.
  m_vertexList.RemoveAll();
  m_indexList.RemoveAll();
  m_type = O3DU_TRIANGLE_STRIP;
  m_materialMode = O3DU_MATERIAL_COLOR;
  m_textureNo = 0;
}

CO3duPrimitive::CO3duPrimitive() : m_drawMode(2), m_2D(0), m_layer(0), m_polygonMode(0) {}

CO3duPrimitive::CO3duPrimitive(const CO3duPrimitive& other) : CO3duPrimitive() { *this = other; }

CO3duPrimitive& CO3duPrimitive::operator=(const CO3duPrimitive& other) {
  // Copies each set with its own vertices and indices, so the two primitives share no buffers.
  m_polygonList = other.m_polygonList;
  m_drawMode = other.m_drawMode;
  m_matrix = other.m_matrix;
  m_textureMatrix = other.m_textureMatrix;
  m_2D = other.m_2D;
  m_layer = other.m_layer;
  m_polygonMode = other.m_polygonMode;
  return *this;
}

CO3duPrimitive::~CO3duPrimitive() { DeleteAll(); }

void CO3duPrimitive::DeleteAll() { m_polygonList.RemoveAll(); }

#pragma once
// The OpenGL side of one shape: the GL-ready arrays of each polygon set,
// the model and texture matrices, draw-mode bits, polygon mode, layer, the
// shadow strips built for it and the shape's three property stores.

#include "lib3d/core/ofu_array.h"
#include "lib3d/core/ofu_records.h"
#include "lib3d/export.h"
#include "lib3d/gl/ofu_int_map.h"
#include "lib3d/gl/ofu_property_set.h"
#include "lib3d/gl/gl_vertex_floats.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

struct CO3duGLBatch;

// One polygon set: its arrays, from which its entity's buffer object is
// filled, and what drawing it needs.
class KOBU3D_API CO3duGLTrianglePolygons {
 public:
  CO3duGLTrianglePolygons() = default;
  CO3duGLTrianglePolygons(const CO3duGLTrianglePolygons&) = delete;
  CO3duGLTrianglePolygons& operator=(const CO3duGLTrianglePolygons&) = delete;
  virtual ~CO3duGLTrianglePolygons() { Destroy(); }

  void Destroy();

  COfuArray<float> m_positions;  // 3 per vertex
  CO3duGLVertexFloats<3> m_normals;
  CO3duGLVertexFloats<4> m_colors;  // alpha 1
  COfuArray<std::uint32_t> m_indices;
  OfuColorValue m_diffuse{0.8f, 0.8f, 0.8f, 1.0f};
  OfuColorValue m_ambient{0.4f, 0.4f, 0.4f, 1.0f};
  OfuColorValue m_specular{0.5f, 1.0f, 0.5f, 1.0f};
  OfuColorValue m_emissive{0.0f, 0.0f, 0.0f, 0.0f};
  float m_power = 80.0f;
  std::int32_t m_vertexCount = 0;
  std::int32_t m_primitiveCount = 0;
  std::int32_t m_glMode = GL_TRIANGLE_STRIP;
  std::int32_t m_indexed = 0;
  std::int32_t m_colorMode = 0;
  float m_lineWidth = 1.0f;
  CO3duGLVertexFloats<2> m_texCoords;
  std::int32_t m_textureNo = 0;
  // 0 when an index names no vertex: such a set is not drawn.
  std::int32_t m_indicesInRange = 1;
  // Its first vertex in the entity's buffer object.
  std::int32_t m_first = 0;

  // Vertices to draw, and indices (if any) that name only them.
  bool Drawable() const {
    return m_vertexCount > 0 && m_positions.GetSize() >= 3 * m_vertexCount && (m_indexed == 0 || m_indicesInRange != 0);
  }
  bool HasNormals() const { return m_normals.Holds(m_vertexCount); }
  bool HasColours() const { return m_colors.Holds(m_vertexCount); }
  bool HasTexCoords() const { return m_texCoords.Holds(m_vertexCount); }
};

class KOBU3D_API CO3duGLEntity {
 public:
  CO3duGLEntity() = default;
  CO3duGLEntity(const CO3duGLEntity&) = delete;
  CO3duGLEntity& operator=(const CO3duGLEntity&) = delete;
  virtual ~CO3duGLEntity();

  // Empties the sets and the shadow strips.
  void ClearGeometry();

  COfuArray<CO3duGLTrianglePolygons> m_sets;
  std::int32_t m_shadowDirty = 1;
  COfuArray<COfuArray<float>> m_silhouetteStrips;
  COfuArray<COfuArray<float>> m_prismStrips;
  OfuMatrix4x4 m_matrix;
  OfuMatrix4x4 m_texMatrix;
  std::int32_t m_drawMode = 0;
  COfuIntMap<std::int32_t> m_intProps;
  COfuIntMap<std::uint64_t> m_int64Props;
  std::int32_t m_flag2D = 0;
  std::int32_t m_polygonMode = GL_FILL;
  COfuPropertySet m_props;
  std::uint32_t m_layer = 0;

  // The vertex data of every set in one buffer object of the renderer's
  // share group (m_bufferGroup), uploaded at the first drawing after a
  // change: positions, then normals, then (when a set needs them) colours
  // and texture coordinates, each section indexed by the sets' m_first.
  std::uint32_t m_buffer = 0;
  std::uint64_t m_bufferGroup = 0;
  bool m_bufferStale = true;
  std::int64_t m_colorsAt = -1;     // byte offset of the colours, -1 none
  std::int64_t m_texCoordsAt = -1;  // of the texture coordinates, -1 none
  std::int64_t m_normalsAt = 0;
  // Sets that draw alike, in order: the length of each run. Made again when
  // a set changes (m_runs empty).
  std::vector<std::int32_t> m_runs;
  bool m_textured = false;  // a set asks for a texture (made with the runs)
  // Bounds of every set's positions (entity coordinates), for culling the
  // pick; m_boundsStale when positions changed.
  float m_boundsMin[3] = {0, 0, 0};
  float m_boundsMax[3] = {0, 0, 0};
  float m_widest = 1.0f;  // widest line or point of the sets, with the bounds
  bool m_boundsStale = true;
  bool m_boundsEmpty = true;
  // Its entry in the structure's pick index, while that is not stale.
  std::int32_t m_pickSlot = -1;

  // The batch that draws it (gl_batches.h), null when it is drawn on its
  // own; m_batchDirty when it changed since it was last given a batch or
  // found unfit for one, so that the next frame places it again.
  CO3duGLBatch* m_batch = nullptr;
  std::int32_t m_batchSlot = 0;
  std::int32_t m_batchVertices = 0;
  std::uint32_t m_batchFrame = 0;
  bool m_batchDirty = true;

  // Geometry, colours or texture coordinates changed.
  void VertexDataChanged() {
    m_batchDirty = true;
    m_bufferStale = true;
    m_boundsStale = true;
    m_runs.clear();
  }
};

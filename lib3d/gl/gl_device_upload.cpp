#include "lib3d/gl/gl_device.h"

#include <algorithm>
#include <cmath>

namespace {

// GL mode and primitive count of a polygon-set type; false for an unknown
// type (mode and count stay).
bool apply_type(CO3duGLTrianglePolygons& set, int type, int indexCount) {
  const int n = set.m_vertexCount;
  set.m_indexed = 0;
  switch (type) {
    case O3DU_POINTS: set.m_glMode = GL_POINTS; set.m_primitiveCount = n; break;
    case O3DU_LINE_LIST: set.m_glMode = GL_LINES; set.m_primitiveCount = n / 2; break;
    case O3DU_LINE_STRIP: set.m_glMode = GL_LINE_STRIP; set.m_primitiveCount = n - 1; break;
    case O3DU_TRIANGLE_LIST: set.m_glMode = GL_TRIANGLES; set.m_primitiveCount = n / 3; break;
    case O3DU_TRIANGLE_STRIP: set.m_glMode = GL_TRIANGLE_STRIP; set.m_primitiveCount = n - 2; break;
    case O3DU_TRIANGLE_FAN: set.m_glMode = GL_TRIANGLE_FAN; set.m_primitiveCount = n - 2; break;
    case O3DU_INDEXED_TRIANGLES:
    case O3DU_INDEXED_LINES:
      set.m_glMode = type == O3DU_INDEXED_TRIANGLES ? GL_TRIANGLES : GL_LINES;
      set.m_indexed = 1;
      set.m_primitiveCount = indexCount;
      return true;
    default: return false;
  }
  return true;
}

int type_of(const CO3duGLTrianglePolygons& set) {
  switch (set.m_glMode) {
    case GL_POINTS: return O3DU_POINTS;
    case GL_LINES: return set.m_indexed != 0 ? O3DU_INDEXED_LINES : O3DU_LINE_LIST;
    case GL_LINE_STRIP: return O3DU_LINE_STRIP;
    case GL_TRIANGLES: return set.m_indexed != 0 ? O3DU_INDEXED_TRIANGLES : O3DU_TRIANGLE_LIST;
    case GL_TRIANGLE_STRIP: return O3DU_TRIANGLE_STRIP;
    case GL_TRIANGLE_FAN: return O3DU_TRIANGLE_FAN;
    default: return O3DU_INDEXED_TRIANGLES;
  }
}

void copy_color(const OfuColorValue& from, OfuColorValue& to) { to = from; }

// Stores v at p; 1 when that changed what p held. An int, so that callers
// combine several with | and every store still runs.
int store(float& p, double v) {
  const float f = static_cast<float>(v);
  if (p == f) return 0;
  p = f;
  return 1;
}

// Resizes the array; true when its size changed.
template <typename T>
bool resize(COfuArray<T>& array, int size) {
  if (array.GetSize() == size) return false;
  array.SetSize(size);
  return true;
}

// Each fill returns whether the vertex data it wrote changed, so that an
// unchanged part rewritten does not cost a new upload.
bool fill_geometry(CO3duGLTrianglePolygons& set, const CO3duVertexList& vertices) {
  const int n = set.m_vertexCount;
  bool changed = resize(set.m_positions, 3 * n);
  // Out of memory: the set keeps no vertices rather than half of them.
  if (set.m_positions.GetSize() != 3 * n) {
    set.m_vertexCount = 0;
    return true;
  }
  float* p = set.m_positions.GetData();
  for (int i = 0; i < n; ++i) {
    const OfuVector3& v = vertices[i].position;
    changed = store(p[3 * i], v.x) | store(p[3 * i + 1], v.y) | store(p[3 * i + 2], v.z) | changed;
  }
  changed = set.m_normals.Store(n, [&](int i, float* out) {
    const OfuVector3& v = vertices[i].normal;
    out[0] = static_cast<float>(v.x);
    out[1] = static_cast<float>(v.y);
    out[2] = static_cast<float>(v.z);
  }) || changed;
  if (!set.m_normals.Holds(n)) {
    set.m_vertexCount = 0;
    return true;
  }
  return changed;
}

bool fill_material(CO3duGLTrianglePolygons& set, const CO3duTrianglePolys& polys) {
  copy_color(polys.m_material.diffuse, set.m_diffuse);
  copy_color(polys.m_material.ambient, set.m_ambient);
  copy_color(polys.m_material.specular, set.m_specular);
  copy_color(polys.m_material.emissive, set.m_emissive);
  set.m_power = polys.m_material.power;
  bool changed = false;
  if (polys.m_materialMode >= 0 && polys.m_materialMode <= 3 && set.m_colorMode != polys.m_materialMode) {
    set.m_colorMode = polys.m_materialMode;
    changed = true;  // the buffer may need a section of colours
  }
  // Vertex alphas are not used: only the material's diffuse alpha makes a
  // set transparent.
  return set.m_colors.Store(set.m_vertexCount, [&](int i, float* out) {
    const OfuColorValue& color = polys.m_vertexList[i].color;
    out[0] = color.r;
    out[1] = color.g;
    out[2] = color.b;
    out[3] = 1.0f;
  }) || changed;
}

void fill_type(CO3duGLTrianglePolygons& set, const CO3duTrianglePolys& polys) {
  set.m_lineWidth = polys.m_lineWidth;
  const int entries = polys.m_indexList.GetSize();
  set.m_indicesInRange = 1;
  if (!apply_type(set, polys.m_type, entries) || set.m_indexed == 0) return;
  set.m_indices.SetSize(3 * entries);
  if (set.m_indices.GetSize() != 3 * entries) {
    set.m_indicesInRange = 0;
    return;
  }
  std::uint32_t* out = set.m_indices.GetData();
  const auto n = static_cast<std::uint32_t>(set.m_vertexCount);
  for (int i = 0; i < entries; ++i) {
    for (int k = 0; k < 3; ++k) {
      out[3 * i + k] = polys.m_indexList[i].index[k];
      if (out[3 * i + k] >= n) set.m_indicesInRange = 0;
    }
  }
}

bool fill_texture(CO3duGLTrianglePolygons& set, const CO3duTrianglePolys& polys) {
  bool changed = set.m_textureNo != polys.m_textureNo;
  set.m_textureNo = polys.m_textureNo;
  return set.m_texCoords.Store(set.m_vertexCount, [&](int i, float* out) {
    out[0] = static_cast<float>(polys.m_vertexList[i].texture.x);
    out[1] = static_cast<float>(polys.m_vertexList[i].texture.y);
  }) || changed;
}

int polygon_mode_of(int mode) {
  switch (mode) {
    case 0: return GL_FILL;
    case 1: return GL_LINE;
    case 2: return GL_POINT;
    default: return -1;
  }
}

}  // namespace

CO3duGLDevice::CO3duGLDevice(CO3duGLScene* scene)
    : m_pScene(scene),
      m_materialFace(scene != nullptr && scene->m_cullMode != 0 ? GL_FRONT_AND_BACK : GL_FRONT),
      m_textures(scene != nullptr && scene->m_pStructure != nullptr ? &scene->m_pStructure->m_textures : nullptr) {}

CO3duGLDevice::~CO3duGLDevice() = default;

void CO3duGLDevice::UploadSet(CO3duGLTrianglePolygons& set, const CO3duTrianglePolys& polys) {
  set.m_vertexCount = polys.m_vertexList.GetSize();
  fill_geometry(set, polys.m_vertexList);
  fill_material(set, polys);
  set.m_indices.RemoveAll();
  fill_type(set, polys);
  fill_texture(set, polys);
}

int CO3duGLDevice::UploadSets(CO3duGLEntity* entity, const CO3duPolygonList& polygons) {
  const int count = polygons.GetSize();
  entity->m_sets.SetSize(count);
  if (entity->m_sets.GetSize() != count) {
    entity->m_sets.RemoveAll();
    return 0;
  }
  for (int i = 0; i < count; ++i) UploadSet(entity->m_sets[i], polygons[i]);
  entity->VertexDataChanged();
  return 1;
}

_OfuPosition* CO3duGLDevice::AddPrimitive(CO3duGLStructure* structure, CO3duPrimitive& primitive) {
  if (m_pScene == nullptr) return nullptr;
  auto* entity = new CO3duGLEntity;
  if (UploadSets(entity, primitive.m_polygonList) == 0) {
    delete entity;
    return nullptr;
  }
  entity->m_drawMode = primitive.m_drawMode;
  entity->m_matrix = primitive.m_matrix;
  entity->m_texMatrix = primitive.m_textureMatrix;
  entity->m_flag2D = primitive.m_2D;
  _OfuPosition* node = structure->AddTail(entity);
  const int mode = polygon_mode_of(primitive.m_polygonMode);
  if (mode >= 0) entity->m_polygonMode = mode;
  entity->m_shadowDirty = 1;
  return node;
}

bool CO3duGLDevice::UpdateSet(CO3duGLTrianglePolygons& set, const CO3duTrianglePolys& polys, long parts) {
  bool changed = false;
  if ((parts & O3DU_PART_GEOMETRY) != 0) {
    if (set.m_vertexCount != polys.m_vertexList.GetSize()) {
      UploadSet(set, polys);
      return true;
    }
    changed = fill_geometry(set, polys.m_vertexList);
  }
  // Per-vertex parts are read only from a primitive set that has a vertex
  // for each of the set's.
  const bool vertices = polys.m_vertexList.GetSize() >= set.m_vertexCount;
  if ((parts & O3DU_PART_MATERIAL) != 0 && vertices) changed = fill_material(set, polys) || changed;
  if ((parts & O3DU_PART_TYPE) != 0) fill_type(set, polys);
  if ((parts & O3DU_PART_TEXTURE) != 0 && vertices) changed = fill_texture(set, polys) || changed;
  return changed;
}

void CO3duGLDevice::ChangePrimitive(CO3duGLStructure*, _OfuPosition* position, CO3duPrimitive& primitive,
                                    long parts) {
  CO3duGLEntity* entity = CO3duGLStructure::EntityOf(position);
  if (m_pScene == nullptr || entity == nullptr) return;
  if ((parts & O3DU_PART_LAYER) != 0) entity->m_layer = static_cast<std::uint32_t>(primitive.m_layer);
  const int count = primitive.m_polygonList.GetSize();
  if ((parts & O3DU_PART_GEOMETRY) != 0 && entity->m_sets.GetSize() != count) {
    entity->ClearGeometry();
    if (UploadSets(entity, primitive.m_polygonList) == 0) {
      entity->ClearGeometry();
      return;
    }
  }
  // Sets are matched by index; primitive sets without a counterpart are
  // left out.
  const int matched = count < entity->m_sets.GetSize() ? count : entity->m_sets.GetSize();
  bool changed = false;
  for (int i = 0; i < matched; ++i) changed = UpdateSet(entity->m_sets[i], primitive.m_polygonList[i], parts) || changed;
  if (changed) entity->VertexDataChanged();
  if ((parts & (O3DU_PART_GEOMETRY | O3DU_PART_MATERIAL | O3DU_PART_TYPE | O3DU_PART_TEXTURE)) != 0) entity->m_runs.clear();
  if ((parts & O3DU_PART_TYPE) != 0) entity->m_boundsStale = true;  // line widths
  if ((parts & O3DU_PART_DRAW_MODE) != 0) entity->m_drawMode = primitive.m_drawMode;
  if ((parts & O3DU_PART_MATRIX) != 0) entity->m_matrix = primitive.m_matrix;
  if ((parts & O3DU_PART_TEX_MATRIX) != 0) entity->m_texMatrix = primitive.m_textureMatrix;
  entity->m_flag2D = primitive.m_2D;
  if ((parts & O3DU_PART_POLYGON_MODE) != 0) {
    const int mode = polygon_mode_of(primitive.m_polygonMode);
    if (mode >= 0) entity->m_polygonMode = mode;
  }
  if ((parts & (O3DU_PART_GEOMETRY | O3DU_PART_TYPE | O3DU_PART_DRAW_MODE | O3DU_PART_MATRIX)) != 0) {
    entity->m_shadowDirty = 1;
  }
}

void CO3duGLDevice::ReadSet(const CO3duGLTrianglePolygons& set, CO3duTrianglePolys& polys, long parts) {
  polys.m_vertexList.SetSize(set.m_vertexCount, -1);
  if (polys.m_vertexList.GetSize() != set.m_vertexCount) return;
  if ((parts & O3DU_PART_GEOMETRY) != 0) {
    const int n = set.m_positions.GetSize() / 3 < set.m_vertexCount ? set.m_positions.GetSize() / 3 : set.m_vertexCount;
    for (int i = 0; i < n; ++i) {
      _R3idVertex& v = polys.m_vertexList[i];
      v.position = OfuVector3(set.m_positions[3 * i], set.m_positions[3 * i + 1], set.m_positions[3 * i + 2]);
      if (i < set.m_normals.GetVertices()) {
        const float* q = set.m_normals.At(i);
        v.normal = OfuVector3(q[0], q[1], q[2]);
      }
      v.texture = OfuVector2(0, 0);
    }
  }
  if ((parts & O3DU_PART_MATERIAL) != 0) {
    polys.m_material.diffuse = set.m_diffuse;
    polys.m_material.ambient = set.m_ambient;
    polys.m_material.specular = set.m_specular;
    polys.m_material.emissive = set.m_emissive;
    polys.m_material.power = set.m_power;
    if (set.m_colorMode >= 0 && set.m_colorMode <= 3) polys.m_materialMode = set.m_colorMode;
    const int n = std::min(set.m_colors.GetVertices(), set.m_vertexCount);
    for (int i = 0; i < n; ++i) {
      const float* c = set.m_colors.At(i);
      polys.m_vertexList[i].color = {c[0], c[1], c[2], 1.0f};
    }
  }
  if ((parts & O3DU_PART_TYPE) != 0) {
    polys.m_lineWidth = set.m_lineWidth;
    polys.m_type = type_of(set);
    const int entries = set.m_indices.GetSize() / 3;
    polys.m_indexList.SetSize(entries, -1);
    for (int i = 0; i < polys.m_indexList.GetSize(); ++i) {
      for (int k = 0; k < 3; ++k) polys.m_indexList[i].index[k] = set.m_indices[3 * i + k];
    }
  }
  if ((parts & O3DU_PART_TEXTURE) != 0) {
    polys.m_textureNo = set.m_textureNo;
    const int n = std::min(set.m_texCoords.GetVertices(), set.m_vertexCount);
    for (int i = 0; i < n; ++i) polys.m_vertexList[i].texture = OfuVector2(set.m_texCoords.At(i)[0], set.m_texCoords.At(i)[1]);
  }
}

void CO3duGLDevice::GetPrimitive(CO3duGLStructure*, _OfuPosition* position, CO3duPrimitive& primitive, long parts) {
  const CO3duGLEntity* entity = CO3duGLStructure::EntityOf(position);
  if (entity == nullptr) return;
  if ((parts & O3DU_PART_LAYER) != 0) primitive.m_layer = static_cast<int>(entity->m_layer);
  primitive.m_polygonList.SetSize(entity->m_sets.GetSize(), -1);
  for (int i = 0; i < primitive.m_polygonList.GetSize(); ++i) {
    ReadSet(entity->m_sets[i], primitive.m_polygonList[i], parts);
  }
  if ((parts & O3DU_PART_DRAW_MODE) != 0) primitive.m_drawMode = entity->m_drawMode;
  if ((parts & O3DU_PART_MATRIX) != 0) primitive.m_matrix = entity->m_matrix;
  if ((parts & O3DU_PART_TEX_MATRIX) != 0) primitive.m_textureMatrix = entity->m_texMatrix;
  primitive.m_2D = entity->m_flag2D;
  if ((parts & O3DU_PART_POLYGON_MODE) != 0) {
    primitive.m_polygonMode = entity->m_polygonMode == GL_POINT ? 2 : entity->m_polygonMode == GL_LINE ? 1 : 0;
  }
}

void CO3duGLDevice::MoveEntity(CO3duGLEntity* entity, const OfuMatrix4x4& matrix) {
  if (entity == nullptr) return;
  const double* m = matrix.m;
  for (int s = 0; s < entity->m_sets.GetSize(); ++s) {
    CO3duGLTrianglePolygons& set = entity->m_sets[s];
    float* p = set.m_positions.GetData();
    const int n = set.m_positions.GetSize() / 3;
    for (int i = 0; i < n; ++i) {
      const double x = p[3 * i], y = p[3 * i + 1], z = p[3 * i + 2];
      const double w = x * m[3] + y * m[7] + z * m[11] + m[15];
      p[3 * i] = static_cast<float>((x * m[0] + y * m[4] + z * m[8] + m[12]) / w);
      p[3 * i + 1] = static_cast<float>((x * m[1] + y * m[5] + z * m[9] + m[13]) / w);
      p[3 * i + 2] = static_cast<float>((x * m[2] + y * m[6] + z * m[10] + m[14]) / w);
    }
    set.m_normals.Transform([m](float* q) {
      const double x = q[0], y = q[1], z = q[2];
      double nx = x * m[0] + y * m[4] + z * m[8];
      double ny = x * m[1] + y * m[5] + z * m[9];
      double nz = x * m[2] + y * m[6] + z * m[10];
      const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
      if (length >= 1e-5) {
        nx /= length;
        ny /= length;
        nz /= length;
      }
      q[0] = static_cast<float>(nx);
      q[1] = static_cast<float>(ny);
      q[2] = static_cast<float>(nz);
    });
  }
  entity->VertexDataChanged();
  entity->m_shadowDirty = 1;
}

void CO3duGLDevice::RemoveShape(CO3duGLStructure* structure, _OfuPosition* position) {
  if (position == nullptr) return;
  CO3duGLEntity* entity = CO3duGLStructure::EntityOf(position);
  structure->RemoveAt(position);
  structure->DeleteEntity(entity);
}

void CO3duGLDevice::RemoveAllShapes(CO3duGLStructure* structure) { structure->Destroy(); }

void CO3duGLDevice::UploadTextures(const COfuArray<_OfuBitmap>& textures) {
  const int count = textures.GetSize();
  if (count > 0) {
    glEnable(GL_TEXTURE_2D);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // BMP rows are padded to 4 bytes
  for (int i = 0; i < count; ++i) {
    const _OfuBitmap& bitmap = textures[i];
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(i + 1));
    const int width = bitmap.infoHeader.biWidth;
    const int height = bitmap.infoHeader.biHeight;
    const int bits = bitmap.infoHeader.biBitCount;
    if (bits != 24 && bits != 32) continue;
    // Only pixels the bitmap really holds are handed to OpenGL.
    const long long needed = static_cast<long long>((width * bits / 8 + 3) / 4 * 4) * height;
    if (width <= 0 || height <= 0 || bitmap.pixels.GetSize() < needed) continue;
    glTexImage2D(GL_TEXTURE_2D, 0, bits == 24 ? GL_RGB : GL_RGBA, width, height, 0, bits == 24 ? GL_BGR : GL_BGRA,
                 GL_UNSIGNED_BYTE, bitmap.pixels.GetData());
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

/*
 * Moves shape data between a primitive's polygon sets and the float and index pools of a GL
 * entity, in both directions. A new primitive passes through MakeEntity and UploadSets, which
 * converts the vertices of all sets, reserves the pools once and then fills geometry, material,
 * type and texture set by set. ChangePrimitive takes part flags and rewrites the named parts
 * through the same fill functions, while GetPrimitive and ReadSet carry the values back. The
 * converted floats live in per-thread scratch that uploads and changes share, so they have to be
 * used before the next conversion. A set's vertex count has to be right before its fills run,
 * since they work from it. Texture bitmaps go to OpenGL on a path of their own.
 */
#include "lib3d/gl/gl_device.h"

#include "lib3d/gl/gl_vertex_floats.h"
#include "lib3d/gl/gl_vertex_source.h"

#include <cmath>
#include <vector>

namespace {

// GL mode of a polygon-set type; false for an unknown type (the mode
// stays).
bool apply_type(CO3duGLTrianglePolygons& set, int type) {
  // Cleared before the switch, so an unknown type leaves the set unindexed although its GL mode
  // stays.
  set.m_indexed = 0;
  switch (type) {
    case O3DU_POINTS: set.m_glMode = GL_POINTS; break;
    case O3DU_LINE_LIST: set.m_glMode = GL_LINES; break;
    case O3DU_LINE_STRIP: set.m_glMode = GL_LINE_STRIP; break;
    case O3DU_TRIANGLE_LIST: set.m_glMode = GL_TRIANGLES; break;
    case O3DU_TRIANGLE_STRIP: set.m_glMode = GL_TRIANGLE_STRIP; break;
    case O3DU_TRIANGLE_FAN: set.m_glMode = GL_TRIANGLE_FAN; break;
    case O3DU_INDEXED_TRIANGLES:
    case O3DU_INDEXED_LINES:
      // Indexed types share their GL mode with the plain lists, so m_indexed is what lets type_of
      // tell them apart later.
      set.m_glMode = type == O3DU_INDEXED_TRIANGLES ? GL_TRIANGLES : GL_LINES;
      set.m_indexed = 1;
      break;
    default: return false;
  }
  return true;
}

// The inverse of apply_type. A mode that apply_type does not set is reported as indexed triangles.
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

// K is the number of floats per vertex: with K = 3, vertex 2 starts at float 6. Writes go through
// a raw pointer and do not grow the vector, so out must already have room for K * n floats.
template <int K>
void convert(const _R3idVertex* vertices, int n, std::vector<float>& out,
             void (*to_floats)(const _R3idVertex&, float*)) {
  for (int i = 0; i < n; ++i) to_floats(vertices[i], out.data() + static_cast<std::size_t>(K) * i);
}

// The vertices of a primitive's own sets: the values parts read (O3DU_PART
// flags; a set uploaded anew, for its geometry, reads all of them).
class ListVertices : public CO3duGLVertexSource {
 public:
  ListVertices(const CO3duPolygonList& sets, long parts) : sets_(sets), parts_(parts) {}
  void Gather(int set, CO3duGLVertexFloats& out) const override {
    const CO3duVertexList& vertices = sets_[set].m_vertexList;
    // The resize has to come before the conversions, which write into the arrays without growing
    // them.
    out.Resize(vertices.GetSize());
    const _R3idVertex* v = vertices.m_array.GetData();
    const int n = out.Count();
    // Geometry pulls in colours and texture coordinates too, because UpdateSet uploads the whole
    // set again when its vertex count has changed.
    const bool all = (parts_ & O3DU_PART_GEOMETRY) != 0;
    if (all) {
      convert<3>(v, n, out.positions, gl_vertex_floats::position);
      convert<3>(v, n, out.normals, gl_vertex_floats::normal);
      // The alike flags are found on the converted floats, and count_pools and the Store calls
      // rely on them, so each search follows its own conversion.
      out.FindNormalsAlike();
    }
    if (all || (parts_ & O3DU_PART_MATERIAL) != 0) {
      convert<4>(v, n, out.colours, gl_vertex_floats::colour);
      out.FindColoursAlike();
    }
    if (all || (parts_ & O3DU_PART_TEXTURE) != 0) {
      convert<2>(v, n, out.texCoords, gl_vertex_floats::tex_coord);
      out.FindTexCoordsAlike();
    }
  }

 private:
  // Held by reference: the polygon list must outlive this source.
  const CO3duPolygonList& sets_;
  long parts_;
};

// Each set's vertices converted once, for counting its pools and storing
// them, in scratch kept across uploads (so that uploading a model
// allocates no temporaries).
std::vector<CO3duGLVertexFloats>& scratch(int sets) {
  // The vector only grows, and entries keep the values of their last use. A later call asking for
  // more sets can move the elements, so no reference into it may be held across such a call;
  // ChangePrimitive takes its element after UploadSets has returned.
  thread_local std::vector<CO3duGLVertexFloats> kept;
  if (kept.size() < static_cast<std::size_t>(sets)) kept.resize(static_cast<std::size_t>(sets));
  return kept;
}

bool indexed_type(int type) { return type == O3DU_INDEXED_TRIANGLES || type == O3DU_INDEXED_LINES; }

// Floats and indices the set will take in its entity's pools.
void count_pools(const CO3duTrianglePolys& polys, const CO3duGLVertexFloats& values, std::size_t& floats,
                 std::size_t& indices) {
  // Adds to the running totals rather than setting them. Positions are counted in full, a normal
  // shared by all vertices takes 3 floats, and a shared colour or texture coordinate takes none.
  // For 100 vertices with one common normal, differing colours and one common texture coordinate
  // that is 300 + 3 + 400 + 0 = 703 floats.
  const int n = values.Count();
  const auto spread = [n](bool alike, int k, int once) { return static_cast<std::size_t>(alike ? once : k * n); };
  floats += static_cast<std::size_t>(3 * n);
  floats += spread(values.normalsAlike, 3, 3);
  floats += spread(values.coloursAlike, 4, 0);
  floats += spread(values.texCoordsAlike, 2, 0);
  // Three indices per entry for lines as well as triangles, matching what fill_type stores: 10
  // entries count as 30.
  if (indexed_type(polys.m_type)) indices += 3 * static_cast<std::size_t>(polys.m_indexList.GetSize());
}

// Each fill returns whether the vertex data it wrote changed, so that an
// unchanged part rewritten does not cost a new upload.
bool fill_geometry(CO3duGLEntity& entity, CO3duGLTrianglePolygons& set, const CO3duGLVertexFloats& values) {
  // Remembered because StorePositions may change the set's count.
  const int n = set.m_vertexCount;
  // Out of memory: the set keeps no vertices rather than half of them.
  const bool changed = entity.StorePositions(set, values.positions.data());
  // A different count means the positions were not kept, so there is nothing to store normals for.
  // The result is still true, because the vertex data is no longer what it was.
  if (set.m_vertexCount != n) return true;
  // StoreNormals stands left of the ||, so it runs even when the positions have already changed;
  // the other way round it would be skipped.
  return entity.StoreNormals(set, values.normals.data(), values.normalsAlike) || changed;
}

// look: the set's, and then the one it was given (its texture fill starts
// from it rather than reading it back).
bool fill_material(CO3duGLEntity& entity, CO3duGLTrianglePolygons& set, const CO3duTrianglePolys& polys,
                   const CO3duGLVertexFloats& values, CO3duGLLook& look) {
  look.material[0] = polys.m_material.diffuse;
  look.material[1] = polys.m_material.ambient;
  look.material[2] = polys.m_material.specular;
  look.material[3] = polys.m_material.emissive;
  look.power = polys.m_material.power;
  bool changed = false;
  // A mode outside 0 to 3 is ignored and the set keeps its own. The material values copied above
  // do not set changed by themselves; that takes a new mode or a change reported by StoreColours.
  if (polys.m_materialMode >= 0 && polys.m_materialMode <= 3 && set.m_colorMode != polys.m_materialMode) {
    set.m_colorMode = static_cast<std::int8_t>(polys.m_materialMode);
    changed = true;  // the buffer may need a section of colours
  }
  changed = entity.StoreColours(set, values.colours.data(), values.coloursAlike, look) || changed;
  entity.StoreLook(set, look);
  return changed;
}

// Needs the set's current vertex count, since indices are checked against it. It reports no
// change, so callers must not expect a new type or line width to show in their changed flag.
void fill_type(CO3duGLEntity& entity, CO3duGLTrianglePolygons& set, const CO3duTrianglePolys& polys) {
  set.m_lineWidth = polys.m_lineWidth;
  const int entries = polys.m_indexList.GetSize();
  // Starts at 1 so that an unindexed set, which returns early below, does not keep a 0 from an
  // earlier type.
  set.m_indicesInRange = 1;
  if (!apply_type(set, polys.m_type) || set.m_indexed == 0) return;
  thread_local std::vector<std::uint32_t> indices;
  indices.resize(3 * static_cast<std::size_t>(entries));
  const auto n = static_cast<std::uint32_t>(set.m_vertexCount);
  for (int i = 0; i < entries; ++i) {
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t index = polys.m_indexList[i].index[k];
      indices[3 * static_cast<std::size_t>(i) + k] = index;
      // An index out of range is still stored as it is, but it marks the whole set: with 4
      // vertices, indices 0 to 3 pass and a single 4 clears the flag.
      if (index >= n) set.m_indicesInRange = 0;
    }
  }
  // A failed store clears the same flag, so one test covers both bad and missing indices.
  if (!entity.StoreIndices(set, indices.data(), 3 * entries)) set.m_indicesInRange = 0;
}

// look: the set's.
bool fill_texture(CO3duGLEntity& entity, CO3duGLTrianglePolygons& set, const CO3duTrianglePolys& polys,
                  const CO3duGLVertexFloats& values, CO3duGLLook look) {
  // Compared before the next line overwrites the old number. The look is a copy, so the caller's
  // stays as it was.
  bool changed = look.textureNo != polys.m_textureNo;
  look.textureNo = polys.m_textureNo;
  changed = entity.StoreTexCoords(set, values.texCoords.data(), values.texCoordsAlike, look) || changed;
  // Nothing changed: the set has the look already.
  if (changed || set.m_look < 0) entity.StoreLook(set, look);
  return changed;
}

// -1 stands for an unknown mode, on which the callers leave the entity's polygon mode alone.
int polygon_mode_of(int mode) {
  switch (mode) {
    case 0: return GL_FILL;
    case 1: return GL_LINE;
    case 2: return GL_POINT;
    default: return -1;
  }
}

}  // namespace

// A null scene is accepted: the face becomes GL_FRONT and there are no textures, and MakeEntity
// and ChangePrimitive then refuse to work. m_textures is borrowed from the scene's structure and
// is valid only as long as that structure is.
CO3duGLDevice::CO3duGLDevice(CO3duGLScene* scene)
    : m_pScene(scene),
      m_materialFace(scene != nullptr && scene->m_cullMode != 0 ? GL_FRONT_AND_BACK : GL_FRONT),
      m_textures(scene != nullptr && scene->m_pStructure != nullptr ? &scene->m_pStructure->m_textures : nullptr) {}

CO3duGLDevice::~CO3duGLDevice() = default;

// The order matters. The old storage is released first, and the count is set before the fills that
// use it. The type follows the geometry because its range check needs the final count, and the
// texture comes last, starting from the look that fill_material has completed. The results of the
// fills are dropped, as both callers treat the vertex data as changed anyway.
void CO3duGLDevice::UploadSet(CO3duGLEntity& entity, CO3duGLTrianglePolygons& set, const CO3duTrianglePolys& polys,
                              const CO3duGLVertexFloats& values) {
  entity.Release(set);
  set.m_vertexCount = values.Count();
  fill_geometry(entity, set, values);
  CO3duGLLook look = entity.LookOf(set);
  fill_material(entity, set, polys, values, look);
  fill_type(entity, set, polys);
  fill_texture(entity, set, polys, values, look);
}

int CO3duGLDevice::UploadSets(CO3duGLEntity* entity, const CO3duPolygonList& polygons,
                              const CO3duGLVertexSource& vertices) {
  const int count = polygons.GetSize();
  entity->m_sets.SetSize(count);
  // The size is read back because this is how a failed resize shows. The entity is then left with
  // no sets, and the caller gets 0.
  if (entity->m_sets.GetSize() != count) {
    entity->m_sets.RemoveAll();
    return 0;
  }
  // Two passes: the first converts each set and adds up its needs, so that the pools are reserved
  // once for all sets, and the second stores from the same scratch without converting again.
  std::vector<CO3duGLVertexFloats>& values = scratch(count);
  std::size_t floats = 0, indices = 0;
  for (int i = 0; i < count; ++i) {
    vertices.Gather(i, values[static_cast<std::size_t>(i)]);
    count_pools(polygons[i], values[static_cast<std::size_t>(i)], floats, indices);
  }
  entity->Reserve(floats, indices);
  for (int i = 0; i < count; ++i) {
    // Overwrites whatever the array slot held, so UploadSet's release starts from a fresh set.
    entity->m_sets[i] = CO3duGLTrianglePolygons::Fresh();
    UploadSet(*entity, entity->m_sets[i], polygons[i], values[static_cast<std::size_t>(i)]);
  }
  entity->Compact();
  entity->VertexDataChanged();
  return 1;
}

// Returns null without a scene or when the sets cannot be made; a partly built entity is then
// freed by its unique_ptr. A null vertices means that the primitive's own vertices are used.
std::unique_ptr<CO3duGLEntity> CO3duGLDevice::MakeEntity(CO3duPrimitive& primitive,
                                                         const CO3duGLVertexSource* vertices) const {
  if (m_pScene == nullptr) return nullptr;
  auto entity = std::make_unique<CO3duGLEntity>();
  const ListVertices own(primitive.m_polygonList, O3DU_PART_ALL);
  if (UploadSets(entity.get(), primitive.m_polygonList, vertices != nullptr ? *vertices : own) == 0) return nullptr;
  entity->m_drawMode = primitive.m_drawMode;
  entity->m_matrix = primitive.m_matrix;
  entity->SetTexMatrix(primitive.m_textureMatrix);
  entity->m_flag2D = primitive.m_2D;
  const int mode = polygon_mode_of(primitive.m_polygonMode);
  if (mode >= 0) entity->m_polygonMode = mode;
  entity->m_shadowDirty = 1;
  return entity;
}

// Ownership passes to the structure on AddTail. Null is returned, and nothing is added, when no
// entity could be made.
_OfuPosition* CO3duGLDevice::AddPrimitive(CO3duGLStructure* structure, CO3duPrimitive& primitive,
                                          const CO3duGLVertexSource* vertices) {
  std::unique_ptr<CO3duGLEntity> entity = MakeEntity(primitive, vertices);
  return entity != nullptr ? structure->AddTail(entity.release()) : nullptr;
}

bool CO3duGLDevice::UpdateSet(CO3duGLEntity& entity, CO3duGLTrianglePolygons& set, const CO3duTrianglePolys& polys,
                              const CO3duGLVertexFloats& values, long parts) {
  bool changed = false;
  if ((parts & O3DU_PART_GEOMETRY) != 0) {
    // With a new vertex count the per-vertex arrays no longer fit, so the whole set is uploaded
    // again, whichever other parts were asked for. A set of 8 vertices given 12 takes this path;
    // given 8 again, it is rewritten in place.
    if (set.m_vertexCount != values.Count()) {
      UploadSet(entity, set, polys, values);
      return true;
    }
    changed = fill_geometry(entity, set, values);
  }
  // Per-vertex parts are read only from a primitive set that has a vertex
  // for each of the set's.
  const bool enough = values.Count() >= set.m_vertexCount;
  // One look is carried through both fills: fill_material updates it in place, and fill_texture
  // then adds the texture number. Handing the texture fill the earlier look would undo the new
  // material.
  CO3duGLLook look = entity.LookOf(set);
  if ((parts & O3DU_PART_MATERIAL) != 0 && enough) changed = fill_material(entity, set, polys, values, look) || changed;
  // Not tied to enough, because it reads no vertex values. With 8 vertices in the set and 6 in the
  // primitive, material and texture are skipped but the type is still applied.
  if ((parts & O3DU_PART_TYPE) != 0) fill_type(entity, set, polys);
  if ((parts & O3DU_PART_TEXTURE) != 0 && enough) changed = fill_texture(entity, set, polys, values, look) || changed;
  return changed;
}

void CO3duGLDevice::ChangePrimitive(CO3duGLStructure*, _OfuPosition* position, CO3duPrimitive& primitive,
                                    long parts) {
  CO3duGLEntity* entity = CO3duGLStructure::EntityOf(position);
  if (m_pScene == nullptr || entity == nullptr) return;
  if ((parts & O3DU_PART_LAYER) != 0) entity->m_layer = static_cast<std::uint32_t>(primitive.m_layer);
  const int count = primitive.m_polygonList.GetSize();
  // A different number of sets is rebuilt only when geometry is asked for. After a successful
  // rebuild control goes on below, where the matrix, draw mode and other parts that the rebuild
  // does not touch are applied. A failed one leaves the entity without geometry and drops those
  // remaining parts.
  if ((parts & O3DU_PART_GEOMETRY) != 0 && entity->m_sets.GetSize() != count) {
    entity->ClearGeometry();
    const ListVertices all(primitive.m_polygonList, O3DU_PART_ALL);
    if (UploadSets(entity, primitive.m_polygonList, all) == 0) {
      entity->ClearGeometry();
      return;
    }
  }
  // Sets are matched by index; primitive sets without a counterpart are
  // left out.
  const int matched = count < entity->m_sets.GetSize() ? count : entity->m_sets.GetSize();
  bool changed = false;
  // Only the parts read from vertices need them.
  const bool vertices = (parts & (O3DU_PART_GEOMETRY | O3DU_PART_MATERIAL | O3DU_PART_TEXTURE)) != 0;
  const ListVertices own(primitive.m_polygonList, parts);
  CO3duGLVertexFloats& values = scratch(1)[0];
  // The scratch may still hold an earlier upload's vertices. Emptying it makes the count 0 when no
  // part needs vertices and nothing is gathered below.
  values.Resize(0);
  for (int i = 0; i < matched; ++i) {
    if (vertices) own.Gather(i, values);
    // UpdateSet stands left of the ||, so later sets are still updated once one has changed.
    changed = UpdateSet(*entity, entity->m_sets[i], primitive.m_polygonList[i], values, parts) || changed;
  }
  entity->Compact();
  if (changed) entity->VertexDataChanged();
  // Decided by the parts rather than by changed, since a new type, line width or material value
  // may leave the vertex data as it was.
  if ((parts & (O3DU_PART_GEOMETRY | O3DU_PART_MATERIAL | O3DU_PART_TYPE | O3DU_PART_TEXTURE)) != 0) entity->RunsChanged();
  if ((parts & O3DU_PART_TYPE) != 0) entity->m_boundsStale = true;  // line widths
  if ((parts & O3DU_PART_DRAW_MODE) != 0) entity->m_drawMode = primitive.m_drawMode;
  if ((parts & O3DU_PART_MATRIX) != 0) entity->m_matrix = primitive.m_matrix;
  if ((parts & O3DU_PART_TEX_MATRIX) != 0) entity->SetTexMatrix(primitive.m_textureMatrix);
  // Copied whatever the parts say, as GetPrimitive does in the other direction.
  entity->m_flag2D = primitive.m_2D;
  if ((parts & O3DU_PART_POLYGON_MODE) != 0) {
    const int mode = polygon_mode_of(primitive.m_polygonMode);
    if (mode >= 0) entity->m_polygonMode = mode;
  }
  // Material, texture, layer and polygon mode are left out: changing only those does not mark the
  // shadow.
  if ((parts & (O3DU_PART_GEOMETRY | O3DU_PART_TYPE | O3DU_PART_DRAW_MODE | O3DU_PART_MATRIX)) != 0) {
    entity->m_shadowDirty = 1;
  }
}

void CO3duGLDevice::ReadSet(const CO3duGLEntity& entity, const CO3duGLTrianglePolygons& set, CO3duTrianglePolys& polys,
                            long parts) {
  const int n = set.m_vertexCount;
  // The vertex list takes the set's size whichever parts are asked for. If the resize fails,
  // nothing is written to the primitive's set.
  polys.m_vertexList.SetSize(n, -1);
  if (polys.m_vertexList.GetSize() != n) return;
  if ((parts & O3DU_PART_GEOMETRY) != 0) {
    const float* p = entity.Positions(set);
    for (int i = 0; i < n; ++i) {
      _R3idVertex& v = polys.m_vertexList[i];
      v.position = OfuVector3(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
      // Fetched vertex by vertex through the entity, because a normal common to the whole set may
      // be stored only once; positions are stored for each vertex and can be indexed directly.
      const float* q = entity.Normal(set, i);
      v.normal = OfuVector3(q[0], q[1], q[2]);
      // Reading geometry clears the texture coordinates, so the texture part has to come after it.
      v.texture = OfuVector2(0, 0);
    }
  }
  if ((parts & O3DU_PART_MATERIAL) != 0) {
    const CO3duGLLook& look = entity.Look(set);
    polys.m_material.diffuse = look.material[0];
    polys.m_material.ambient = look.material[1];
    polys.m_material.specular = look.material[2];
    polys.m_material.emissive = look.material[3];
    polys.m_material.power = look.power;
    if (set.m_colorMode >= 0 && set.m_colorMode <= 3) polys.m_materialMode = set.m_colorMode;
    for (int i = 0; i < n; ++i) {
      const float* c = entity.Colour(set, i);
      // Alpha comes back as 1 whatever was stored.
      polys.m_vertexList[i].color = {c[0], c[1], c[2], 1.0f};
    }
  }
  if ((parts & O3DU_PART_TYPE) != 0) {
    polys.m_lineWidth = set.m_lineWidth;
    polys.m_type = type_of(set);
    const std::uint32_t* indices = entity.Indices(set);
    // The inverse of fill_type's layout: 30 indices give 10 entries. The loop runs over the size
    // the list really took.
    polys.m_indexList.SetSize(entity.IndexCount(set) / 3, -1);
    for (int i = 0; i < polys.m_indexList.GetSize(); ++i) {
      for (int k = 0; k < 3; ++k) polys.m_indexList[i].index[k] = indices[3 * i + k];
    }
  }
  if ((parts & O3DU_PART_TEXTURE) != 0) {
    polys.m_textureNo = entity.Look(set).textureNo;
    for (int i = 0; i < n; ++i) {
      const float* t = entity.TexCoord(set, i);
      polys.m_vertexList[i].texture = OfuVector2(t[0], t[1]);
    }
  }
}

void CO3duGLDevice::GetPrimitive(CO3duGLStructure*, _OfuPosition* position, CO3duPrimitive& primitive, long parts) {
  const CO3duGLEntity* entity = CO3duGLStructure::EntityOf(position);
  if (entity == nullptr) return;
  if ((parts & O3DU_PART_LAYER) != 0) primitive.m_layer = static_cast<int>(entity->m_layer);
  // Sets of the primitive beyond the entity's are dropped, even when only a single part is read.
  primitive.m_polygonList.SetSize(entity->m_sets.GetSize(), -1);
  for (int i = 0; i < primitive.m_polygonList.GetSize(); ++i) {
    ReadSet(*entity, entity->m_sets[i], primitive.m_polygonList[i], parts);
  }
  if ((parts & O3DU_PART_DRAW_MODE) != 0) primitive.m_drawMode = entity->m_drawMode;
  if ((parts & O3DU_PART_MATRIX) != 0) primitive.m_matrix = entity->m_matrix;
  if ((parts & O3DU_PART_TEX_MATRIX) != 0) primitive.m_textureMatrix = entity->TexMatrix();
  primitive.m_2D = entity->m_flag2D;
  if ((parts & O3DU_PART_POLYGON_MODE) != 0) {
    // The inverse of polygon_mode_of; a mode other than point or line reads back as 0, filled.
    primitive.m_polygonMode = entity->m_polygonMode == GL_POINT ? 2 : entity->m_polygonMode == GL_LINE ? 1 : 0;
  }
}

// Applies the matrix to the stored vertices themselves and leaves the entity's own matrix alone.
// Points are taken as row vectors, with the translation in m[12] to m[14] and a division by w.
// With the identity except for m[12] = 5, the point (1, 2, 3) gives w = 1 and becomes (6, 2, 3).
void CO3duGLDevice::MoveEntity(CO3duGLEntity* entity, const OfuMatrix4x4& matrix) {
  if (entity == nullptr) return;
  const double* m = matrix.m;
  entity->TransformVertices(
      [m](float* p) {
        // Copied first, because p is overwritten in place while all three coordinates are still
        // needed.
        const double x = p[0], y = p[1], z = p[2];
        const double w = x * m[3] + y * m[7] + z * m[11] + m[15];
        p[0] = static_cast<float>((x * m[0] + y * m[4] + z * m[8] + m[12]) / w);
        p[1] = static_cast<float>((x * m[1] + y * m[5] + z * m[9] + m[13]) / w);
        p[2] = static_cast<float>((x * m[2] + y * m[6] + z * m[10] + m[14]) / w);
      },
      [m](float* q) {
        const double x = q[0], y = q[1], z = q[2];
        // Normals are directions, so the translation and w are left out.
        double nx = x * m[0] + y * m[4] + z * m[8];
        double ny = x * m[1] + y * m[5] + z * m[9];
        double nz = x * m[2] + y * m[6] + z * m[10];
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        // A shorter result is stored unscaled, which avoids dividing by zero for a zero normal.
        if (length >= 1e-5) {
          nx /= length;
          ny /= length;
          nz /= length;
        }
        q[0] = static_cast<float>(nx);
        q[1] = static_cast<float>(ny);
        q[2] = static_cast<float>(nz);
      });
  entity->VertexDataChanged();
  entity->m_shadowDirty = 1;
}

void CO3duGLDevice::RemoveShape(CO3duGLStructure* structure, _OfuPosition* position) {
  if (position == nullptr) return;
  // The entity is fetched before its position is removed from the list; afterwards the position
  // could no longer be used to find it.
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
    // Bitmap i gets texture name i + 1, since name 0 is OpenGL's default texture, which is bound
    // again at the end.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(i + 1));
    const int width = bitmap.infoHeader.biWidth;
    const int height = bitmap.infoHeader.biHeight;
    const int bits = bitmap.infoHeader.biBitCount;
    // A skipped bitmap still uses up its number, so the bitmaps after it keep their names.
    if (bits != 24 && bits != 32) continue;
    // Only pixels the bitmap really holds are handed to OpenGL.
    const long long needed = static_cast<long long>((width * bits / 8 + 3) / 4 * 4) * height;
    // Rows are rounded up to 4 bytes: at 24 bits a width of 5 takes 15 bytes, padded to 16, so 10
    // rows need 160. A negative height, which BMP uses for top-down rows, is skipped as well.
    if (width <= 0 || height <= 0 || bitmap.pixels.GetSize() < needed) continue;
    // BMP stores blue first, hence the BGR source formats for RGB textures.
    glTexImage2D(GL_TEXTURE_2D, 0, bits == 24 ? GL_RGB : GL_RGBA, width, height, 0, bits == 24 ? GL_BGR : GL_BGRA,
                 GL_UNSIGNED_BYTE, bitmap.pixels.GetData());
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

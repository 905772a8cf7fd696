// Buffer objects of the entities and the runs drawn from them. Each entity
// keeps its sets' vertex data in one static buffer object, uploaded at the
// first drawing after a change, so that a frame sends no vertices; sets
// that draw alike go to OpenGL in one call.
#define GL_GLEXT_PROTOTYPES 1
#include "lib3d/gl/gl_device.h"
#include "lib3d/gl/gl_modelar.h"


#include <algorithm>
#include <cstring>

namespace {

// Whether drawing b straight after a, in the same call, is drawing it alone.
bool draw_alike(const CO3duGLEntity& entity, const CO3duGLTrianglePolygons& a, const CO3duGLTrianglePolygons& b) {
  const CO3duGLLook& x = entity.Look(a);
  const CO3duGLLook& y = entity.Look(b);
  return a.m_glMode == b.m_glMode && a.m_colorMode == b.m_colorMode && x.textureNo == y.textureNo &&
         a.m_lineWidth == b.m_lineWidth && std::memcmp(x.material, y.material, sizeof x.material) == 0 &&
         x.power == y.power;
}

// Appends K floats a vertex of the set (a value held once is repeated).
template <int K, typename At>
void append(std::vector<float>& out, const CO3duGLTrianglePolygons& set, At at) {
  for (int v = 0; v < set.m_vertexCount; ++v) {
    const float* value = at(set, v);
    out.insert(out.end(), value, value + K);
  }
}

}  // namespace

bool CO3duGLDevice::Drawable(const CO3duGLTrianglePolygons& set) { return CO3duGLEntity::Drawable(set); }

const std::vector<std::int32_t>& CO3duGLDevice::Runs(CO3duGLEntity* entity) {
  CO3duGLOwnDrawing& own = entity->MakeOwnDrawing();
  std::vector<std::int32_t>& runs = own.runs;
  const int n = entity->m_sets.GetSize();
  if (!runs.empty()) return runs;
  own.textured = false;
  auto joins = [](const CO3duGLTrianglePolygons& set) { return Drawable(set) && set.m_indexed == 0; };
  for (int i = 0; i < n;) {
    const CO3duGLTrianglePolygons& head = entity->m_sets[i];
    own.textured = own.textured || head.m_colorMode == 2 || head.m_colorMode == 3;
    int j = i + 1;
    if (joins(head)) {
      while (j < n && joins(entity->m_sets[j]) && draw_alike(*entity, head, entity->m_sets[j])) ++j;
    }
    runs.push_back(j - i);
    i = j;
  }
  return runs;
}

bool CO3duGLDevice::HasTexturedSet(CO3duGLEntity* entity) {
  Runs(entity);
  return entity->OwnDrawing()->textured;
}

void CO3duGLDevice::ReleaseRetired(CO3duGLStructure* structure) {
  const std::uint64_t group = m_pScene->m_pModelar->m_renderer.ShareGroup();
  for (const CO3duGLStructure::Retired& retired : structure->m_retired) {
    if (retired.group == group) glDeleteBuffers(1, &retired.buffer);
  }
  structure->m_retired.clear();
}

void CO3duGLDevice::UploadEntity(CO3duGLEntity* entity) {
  CO3duGLOwnDrawing& own = entity->MakeOwnDrawing();
  const int sets = entity->m_sets.GetSize();
  std::int64_t vertices = 0;
  bool colours = false, texCoords = false;
  own.firsts.resize(static_cast<std::size_t>(sets));
  for (int i = 0; i < sets; ++i) {
    const CO3duGLTrianglePolygons& set = entity->m_sets[i];
    own.firsts[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(vertices);
    vertices += set.m_vertexCount;
    colours = colours || set.m_colorMode == 1;
    texCoords = texCoords || set.m_colorMode == 2;
  }
  std::vector<float>& data = m_staging;
  data.clear();
  data.reserve(static_cast<std::size_t>(vertices) * (6 + (colours ? 4 : 0) + (texCoords ? 2 : 0)));
  const CO3duGLEntity& source = *entity;
  auto section = [&]<int K>(auto at) {
    for (int i = 0; i < sets; ++i) append<K>(data, source.m_sets[i], at);
  };
  section.operator()<3>([&](const CO3duGLTrianglePolygons& set, int v) { return source.Positions(set) + 3 * v; });
  own.normalsAt = static_cast<std::int64_t>(data.size() * sizeof(float));
  section.operator()<3>([&](const CO3duGLTrianglePolygons& set, int v) { return source.Normal(set, v); });
  own.colorsAt = -1;
  if (colours) {
    own.colorsAt = static_cast<std::int64_t>(data.size() * sizeof(float));
    section.operator()<4>([&](const CO3duGLTrianglePolygons& set, int v) { return source.Colour(set, v); });
  }
  own.texCoordsAt = -1;
  if (texCoords) {
    own.texCoordsAt = static_cast<std::int64_t>(data.size() * sizeof(float));
    section.operator()<2>([&](const CO3duGLTrianglePolygons& set, int v) { return source.TexCoord(set, v); });
  }
  // A buffer of an earlier share group went with it: a new name is needed.
  const std::uint64_t group = m_pScene->m_pModelar->m_renderer.ShareGroup();
  if (own.buffer == 0 || own.group != group) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    own.buffer = name;
    own.group = group;
  }
  glBindBuffer(GL_ARRAY_BUFFER, own.buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  own.stale = false;
  // As a batch member's: the buffer draws it from now on, so the floats go
  // back to their source, unless shadows are cast (their volumes are made
  // from them every frame) or a set has vertex colours (the deferred pass
  // draws such sets from them).
  if (!colours && m_pScene->m_shadowLight.on == 0) entity->DropFloats();
  // The staging copy of a very large entity is not kept for the next.
  if (data.capacity() > (std::size_t{1} << 22)) std::vector<float>().swap(data);
}

bool CO3duGLDevice::BindEntityBuffer(CO3duGLEntity* entity) {
  const std::uint64_t group = m_pScene->m_pModelar->m_renderer.ShareGroup();
  if (group == 0) return false;
  const CO3duGLOwnDrawing* own = entity->OwnDrawing();
  if (own == nullptr || own->stale || own->group != group || own->buffer == 0) {
    UploadEntity(entity);
    own = entity->OwnDrawing();
  } else {
    glBindBuffer(GL_ARRAY_BUFFER, own->buffer);
  }
  if (own->buffer == 0) return false;
  glVertexPointer(3, GL_FLOAT, 0, BufferOffset(0));
  glNormalPointer(GL_FLOAT, 0, BufferOffset(own->normalsAt));
  return true;
}

void CO3duGLDevice::DrawRunCall(const CO3duGLEntity* entity, int first, int count) {
  const CO3duGLTrianglePolygons& set = entity->m_sets[first];
  const auto mode = static_cast<GLenum>(set.m_glMode);
  const std::int32_t* firsts = entity->OwnDrawing()->firsts.data();
  if (set.m_indexed != 0) {
    glDrawElementsBaseVertex(mode, entity->IndexCount(set), GL_UNSIGNED_INT, entity->Indices(set), firsts[first]);
    if (m_pacer) m_pacer->Drawn(entity->IndexCount(set));
    return;
  }
  if (count == 1) {
    glDrawArrays(mode, firsts[first], set.m_vertexCount);
    if (m_pacer) m_pacer->Drawn(set.m_vertexCount);
    return;
  }
  m_firsts.resize(static_cast<std::size_t>(count));
  m_counts.resize(static_cast<std::size_t>(count));
  std::int64_t vertices = 0;
  for (int k = 0; k < count; ++k) {
    const CO3duGLTrianglePolygons& s = entity->m_sets[first + k];
    m_firsts[static_cast<std::size_t>(k)] = firsts[first + k];
    m_counts[static_cast<std::size_t>(k)] = s.m_vertexCount;
    vertices += s.m_vertexCount;
  }
  glMultiDrawArrays(mode, m_firsts.data(), m_counts.data(), count);
  if (m_pacer) m_pacer->Drawn(vertices);
}

float CO3duGLDevice::EntityBounds(CO3duGLEntity* entity) { return entity->UpdateBounds(); }

#include "lib3d/gl/gl_entity.h"

#include <cstring>
#include <new>

namespace {

const OfuMatrix4x4& identity() {
  static const OfuMatrix4x4 matrix;
  return matrix;
}

// Copies count floats to out; true when that changed what out held.
bool write(float* out, const float* values, std::size_t count) {
  if (std::memcmp(out, values, count * sizeof(float)) == 0) return false;
  std::memcpy(out, values, count * sizeof(float));
  return true;
}

}  // namespace

CO3duGLTrianglePolygons CO3duGLTrianglePolygons::Fresh() {
  CO3duGLTrianglePolygons set{};
  set.m_positionsAt = set.m_normalsAt = set.m_colorsAt = set.m_texCoordsAt = set.m_look = -1;
  set.m_glMode = GL_TRIANGLE_STRIP;
  set.m_lineWidth = 1.0f;
  set.m_indicesInRange = 1;
  return set;
}

CO3duGLEntity::~CO3duGLEntity() {
  ClearGeometry();
  m_props.Clear();
  m_intProps.RemoveAll();
  m_int64Props.RemoveAll();
}

void CO3duGLEntity::ClearGeometry() {
  m_sets.RemoveAll();
  std::vector<float>().swap(m_floats);
  std::vector<std::uint32_t>().swap(m_indices);
  std::vector<CO3duGLLook>().swap(m_looks);
  m_floatGarbage = m_indexGarbage = 0;
  m_silhouetteStrips.RemoveAll();
  m_prismStrips.RemoveAll();
  VertexDataChanged();
}

const OfuMatrix4x4& CO3duGLEntity::TexMatrix() const { return m_texMatrix != nullptr ? *m_texMatrix : identity(); }

void CO3duGLEntity::SetTexMatrix(const OfuMatrix4x4& matrix) {
  if (std::memcmp(matrix.m, identity().m, sizeof matrix.m) == 0) {
    m_texMatrix.reset();
  } else if (m_texMatrix != nullptr) {
    *m_texMatrix = matrix;
  } else {
    m_texMatrix = std::make_unique<OfuMatrix4x4>(matrix);
  }
}

void CO3duGLEntity::Reserve(std::size_t floats, std::size_t indices) {
  m_floats.reserve(m_floats.size() + floats);
  m_indices.reserve(m_indices.size() + indices);
}

std::int32_t CO3duGLEntity::Region(std::int32_t at, std::int32_t had, std::int32_t count) {
  if (at >= 0 && had == count) return at;
  if (at >= 0) m_floatGarbage += static_cast<std::size_t>(had);
  const std::size_t end = m_floats.size();
  try {
    m_floats.resize(end + static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return static_cast<std::int32_t>(end);
}

void CO3duGLEntity::Release(Set& set) {
  if (set.m_positionsAt >= 0) m_floatGarbage += static_cast<std::size_t>(3 * set.m_vertexCount);
  if (set.m_normalsAt >= 0) m_floatGarbage += static_cast<std::size_t>(set.NormalFloats());
  m_floatGarbage += static_cast<std::size_t>(set.ColourFloats() + set.TexCoordFloats());
  m_indexGarbage += static_cast<std::size_t>(set.m_indexCount);
  set.m_positionsAt = set.m_normalsAt = set.m_colorsAt = set.m_texCoordsAt = -1;
  set.m_normalsUniform = 0;
  set.m_indexCount = 0;
}

bool CO3duGLEntity::StorePositions(Set& set, const float* xyz) {
  const std::int32_t count = 3 * set.m_vertexCount;
  const std::int32_t at = Region(set.m_positionsAt, count, count);
  if (at < 0) {
    set.m_vertexCount = 0;
    return true;
  }
  bool changed = set.m_positionsAt != at;
  set.m_positionsAt = at;
  // Equal floats (0 and -0 alike) are kept as they are.
  float* p = m_floats.data() + at;
  for (std::int32_t i = 0; i < count; ++i) {
    if (p[i] == xyz[i]) continue;
    p[i] = xyz[i];
    changed = true;
  }
  return changed;
}

bool CO3duGLEntity::StoreNormals(Set& set, const float* values) {
  const int n = set.m_vertexCount;
  const bool uniform = Alike<3>(values, n);
  const float none[3] = {0, 0, 0};
  const std::int32_t count = uniform ? 3 : 3 * n;
  const std::int32_t at = Region(set.m_normalsAt, set.NormalFloats(), count);
  if (at < 0) {
    set.m_vertexCount = 0;
    return true;
  }
  bool changed = set.m_normalsAt != at || (set.m_normalsUniform != 0) != uniform;
  set.m_normalsAt = at;
  set.m_normalsUniform = uniform ? 1 : 0;
  return write(m_floats.data() + at, n > 0 ? values : none, static_cast<std::size_t>(count)) || changed;
}

template <int K>
bool CO3duGLEntity::StoreSpread(Set& set, std::int32_t& at, const float* values, float* lookValue) {
  const int n = set.m_vertexCount;
  const std::int32_t had = at < 0 ? 0 : K * n;
  if (Alike<K>(values, n)) {
    float first[K] = {};
    if (n > 0) std::memcpy(first, values, sizeof first);
    m_floatGarbage += static_cast<std::size_t>(had);
    const bool changed = at >= 0;
    at = -1;
    return write(lookValue, first, K) || changed;
  }
  const std::int32_t region = Region(at, had, K * n);
  if (region < 0) {
    set.m_vertexCount = 0;
    return true;
  }
  const bool changed = at != region;
  at = region;
  return write(m_floats.data() + region, values, static_cast<std::size_t>(K * n)) || changed;
}

bool CO3duGLEntity::StoreColours(Set& set, const float* values, CO3duGLLook& look) {
  return StoreSpread<4>(set, set.m_colorsAt, values, look.colour);
}

bool CO3duGLEntity::StoreTexCoords(Set& set, const float* values, CO3duGLLook& look) {
  return StoreSpread<2>(set, set.m_texCoordsAt, values, look.texCoord);
}

CO3duGLLook CO3duGLEntity::LookOf(const Set& set) const {
  if (set.m_look >= 0 && static_cast<std::size_t>(set.m_look) < m_looks.size()) return m_looks[set.m_look];
  return CO3duGLLook{};
}

void CO3duGLEntity::StoreLook(Set& set, const CO3duGLLook& look) {
  auto same = [&](std::int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < m_looks.size() && std::memcmp(&m_looks[i], &look, sizeof look) == 0;
  };
  if (same(set.m_look)) return;
  // Sets in a row mostly look alike; a small table is searched whole.
  const std::ptrdiff_t index = &set - m_sets.GetData();
  if (index > 0 && index < m_sets.GetSize() && same(m_sets[static_cast<int>(index) - 1].m_look)) {
    set.m_look = m_sets[static_cast<int>(index) - 1].m_look;
    return;
  }
  if (m_looks.size() <= kSearchedLooks) {
    for (std::size_t i = 0; i < m_looks.size(); ++i) {
      if (same(static_cast<std::int32_t>(i))) {
        set.m_look = static_cast<std::int32_t>(i);
        return;
      }
    }
  }
  m_looks.push_back(look);
  set.m_look = static_cast<std::int32_t>(m_looks.size() - 1);
}

bool CO3duGLEntity::StoreIndices(Set& set, const std::uint32_t* values, int count) {
  if (count != set.m_indexCount || count == 0) {
    m_indexGarbage += static_cast<std::size_t>(set.m_indexCount);
    set.m_indexCount = 0;
    const std::size_t end = m_indices.size();
    try {
      m_indices.resize(end + static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
      return false;
    }
    set.m_indicesAt = static_cast<std::int32_t>(end);
    set.m_indexCount = count;
  }
  if (count > 0) std::memcpy(m_indices.data() + set.m_indicesAt, values, static_cast<std::size_t>(count) * sizeof *values);
  return true;
}

void CO3duGLEntity::Compact() {
  const int sets = m_sets.GetSize();
  if (m_looks.size() > 2 * static_cast<std::size_t>(sets) + kSearchedLooks) {
    std::vector<std::int32_t> renumbered(m_looks.size(), -1);
    std::vector<CO3duGLLook> kept;
    for (int s = 0; s < sets; ++s) {
      std::int32_t& look = m_sets[s].m_look;
      if (renumbered[static_cast<std::size_t>(look)] < 0) {
        renumbered[static_cast<std::size_t>(look)] = static_cast<std::int32_t>(kept.size());
        kept.push_back(m_looks[static_cast<std::size_t>(look)]);
      }
      look = renumbered[static_cast<std::size_t>(look)];
    }
    m_looks.swap(kept);
  }
  if (2 * m_floatGarbage > m_floats.size()) {
    std::size_t live = 0;
    for (int s = 0; s < sets; ++s) {
      const Set& set = m_sets[s];
      live += static_cast<std::size_t>(3 * set.m_vertexCount + set.NormalFloats() + set.ColourFloats() +
                                       set.TexCoordFloats());
    }
    std::vector<float> floats;
    floats.reserve(live);
    auto move = [&](std::int32_t& at, std::int32_t count) {
      if (at < 0) return;
      const auto to = static_cast<std::int32_t>(floats.size());
      floats.insert(floats.end(), m_floats.begin() + at, m_floats.begin() + at + count);
      at = to;
    };
    for (int s = 0; s < sets; ++s) {
      Set& set = m_sets[s];
      move(set.m_positionsAt, 3 * set.m_vertexCount);
      move(set.m_normalsAt, set.NormalFloats());
      move(set.m_colorsAt, set.ColourFloats());
      move(set.m_texCoordsAt, set.TexCoordFloats());
    }
    m_floats.swap(floats);
    m_floatGarbage = 0;
  }
  if (2 * m_indexGarbage > m_indices.size()) {
    std::vector<std::uint32_t> indices;
    for (int s = 0; s < sets; ++s) {
      Set& set = m_sets[s];
      const auto to = static_cast<std::int32_t>(indices.size());
      indices.insert(indices.end(), m_indices.begin() + set.m_indicesAt,
                     m_indices.begin() + set.m_indicesAt + set.m_indexCount);
      set.m_indicesAt = to;
    }
    m_indices.swap(indices);
    m_indexGarbage = 0;
  }
  m_floats.shrink_to_fit();
  m_indices.shrink_to_fit();
  m_looks.shrink_to_fit();
}

/*
 * Keeps the vertex data of a shape's polygon sets in pools shared by the whole entity, with each
 * set holding only offsets into them. The store methods reuse a set's region when its size is
 * unchanged; otherwise they append a new one and count the old as garbage, which Compact later
 * squeezes out by rewriting the offsets. A set about to take another vertex count must first go
 * through Release, since region sizes are worked out from that count. DropFloats frees the float
 * pool and keeps its length and hash; the next float access runs RefillFloats, which rebuilds it
 * at the same offsets and checks the hash.
 */
#include "lib3d/gl/gl_entity.h"

#include "lib3d/gl/float_bits_hash.h"
#include "lib3d/gl/gl_entity_source.h"
#include "lib3d/gl/gl_vertex_floats.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// One shared default matrix stands in for an absent texture matrix, so TexMatrix can return a
// reference and SetTexMatrix has something to compare with.
const OfuMatrix4x4& identity() {
  static const OfuMatrix4x4 matrix;
  return matrix;
}

// Copies count floats to out; true when that changed what out held. A
// fresh region holds nothing yet.
bool write(float* out, const float* values, std::size_t count, bool fresh) {
  // The comparison is of bits: 0 and -0 count as different here, unlike in StorePositions.
  if (!fresh && std::memcmp(out, values, count * sizeof(float)) == 0) return false;
  std::memcpy(out, values, count * sizeof(float));
  return true;
}

}  // namespace

// Offsets start at -1 because 0 is a real place in a pool: a set left zeroed would seem to own the
// pool's first floats. A look of -1 makes LookOf return a zero look.
CO3duGLTrianglePolygons CO3duGLTrianglePolygons::Fresh() {
  CO3duGLTrianglePolygons set{};
  set.m_positionsAt = set.m_normalsAt = set.m_look = set.m_regions = -1;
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

// Swapping with an empty vector frees the memory, which clear() would keep. The dropped flag goes
// too, or the next float access would ask the source to refill sets that are gone.
// VertexDataChanged also ends refilling until SetSource is called again.
void CO3duGLEntity::ClearGeometry() {
  m_sets.RemoveAll();
  FloatPool().swap(m_floats);
  m_floatsDropped = false;
  std::vector<CO3duGLLook>().swap(m_looks);
  m_floatGarbage = 0;
  m_rare.reset();
  m_strips.reset();
  VertexDataChanged();
}

// Stands for the regions of a set that has none: its -1 offsets send colour and texture coordinate
// readers to the look, and its index count is 0.
const CO3duGLSetRegions& CO3duGLEntity::NoRegions() {
  static const CO3duGLSetRegions none;
  return none;
}

// The set keeps a slot number, not a pointer, because the vector moves as it grows; the returned
// pointer holds only until another slot is added. The number is assigned after the slot exists, so
// a failed allocation leaves the set at -1.
CO3duGLSetRegions* CO3duGLEntity::MakeRegions(Set& set) {
  try {
    if (m_rare == nullptr) m_rare = std::make_unique<RarePools>();
    if (set.m_regions < 0) {
      m_rare->regions.emplace_back();
      set.m_regions = static_cast<std::int32_t>(m_rare->regions.size() - 1);
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return &m_rare->regions[static_cast<std::size_t>(set.m_regions)];
}

// Indexed sets count as separate triangles whatever their mode: 36 indices make 12. Without
// indices, a strip or fan of 5 vertices makes 3 triangles and a line strip of 5 makes 4 lines.
std::int32_t CO3duGLEntity::PrimitiveCount(const Set& set) const {
  const std::int32_t n = set.m_vertexCount;
  if (set.m_indexed != 0) return IndexCount(set) / 3;
  switch (set.m_glMode) {
    case GL_POINTS: return n;
    case GL_LINES: return n / 2;
    case GL_LINE_STRIP: return n - 1;
    case GL_TRIANGLES: return n / 3;
    default: return n - 2;  // strips and fans
  }
}

const OfuMatrix4x4& CO3duGLEntity::TexMatrix() const { return m_texMatrix != nullptr ? *m_texMatrix : identity(); }

// A matrix equal to the identity byte for byte is held as null, so most reads of it need no
// allocation; one that differs only by a -0 is stored like any other.
void CO3duGLEntity::SetTexMatrix(const OfuMatrix4x4& matrix) {
  if (std::memcmp(matrix.m, identity().m, sizeof matrix.m) == 0) {
    m_texMatrix.reset();
  } else if (m_texMatrix != nullptr) {
    *m_texMatrix = matrix;
  } else {
    m_texMatrix = std::make_unique<OfuMatrix4x4>(matrix);
  }
}

const CO3duGLEntity::Strips& CO3duGLEntity::SilhouetteStrips() const {
  static const Strips none;
  return m_strips != nullptr ? m_strips->silhouettes : none;
}

const CO3duGLEntity::Strips& CO3duGLEntity::PrismStrips() const {
  static const Strips none;
  return m_strips != nullptr ? m_strips->prisms : none;
}

CO3duGLShadowStrips& CO3duGLEntity::MakeStrips() {
  if (m_strips == nullptr) m_strips = std::make_unique<CO3duGLShadowStrips>();
  return *m_strips;
}

CO3duGLOwnDrawing& CO3duGLEntity::MakeOwnDrawing() {
  if (m_own == nullptr) m_own = std::make_unique<CO3duGLOwnDrawing>();
  return *m_own;
}

// Dropped floats come back first, since the room is added to the pool's present size, which is 0
// while they are away.
void CO3duGLEntity::Reserve(std::size_t floats, std::size_t indices) {
  EnsureFloats();
  m_floats.reserve(m_floats.size() + floats);
  if (indices == 0) return;
  if (m_rare == nullptr) m_rare = std::make_unique<RarePools>();
  m_rare->indices.reserve(m_rare->indices.size() + indices);
}

// A region is reused only at exactly its old size. Normals of 10 vertices going from uniform to
// one each have had 3 and count 30: 3 floats become garbage and 30 are added at the end. Growing
// may move the pool, so take pointers into it after this call, and never pass a store values that
// lie in the pool.
std::int32_t CO3duGLEntity::Region(std::int32_t at, std::int32_t had, std::int32_t count) {
  EnsureFloats();
  if (at >= 0 && had == count) return at;
  if (at >= 0) m_floatGarbage += static_cast<std::uint32_t>(had);
  const std::size_t end = m_floats.size();
  try {
    m_floats.resize(end + static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return static_cast<std::int32_t>(end);
}

// The garbage is worked out from the old vertex count and normal flag, so both must still be
// unchanged. A set of 4 vertices with a uniform normal and per-vertex colours gives up 12 + 3 + 16
// = 31 floats. The look stays.
void CO3duGLEntity::Release(Set& set) {
  // Must come before the offsets are reset: a refill writes where the records say, and would miss
  // this set's floats and fail the hash.
  EnsureFloats();
  const auto n = static_cast<std::uint32_t>(set.m_vertexCount);
  if (set.m_positionsAt >= 0) m_floatGarbage += 3 * n;
  if (set.m_normalsAt >= 0) m_floatGarbage += static_cast<std::uint32_t>(set.NormalFloats());
  if (set.m_regions >= 0) {
    CO3duGLSetRegions& regions = m_rare->regions[static_cast<std::size_t>(set.m_regions)];
    if (regions.colorsAt >= 0) m_floatGarbage += 4 * n;
    if (regions.texCoordsAt >= 0) m_floatGarbage += 2 * n;
    m_rare->indexGarbage += static_cast<std::size_t>(regions.indexCount);
    // The set keeps its slot for its next regions.
    regions = CO3duGLSetRegions{};
  }
  set.m_positionsAt = set.m_normalsAt = -1;
  set.m_normalsUniform = 0;
}

bool CO3duGLEntity::StorePositions(Set& set, const float* xyz) {
  const std::int32_t count = 3 * set.m_vertexCount;
  // The old size is passed as the new one: a changed vertex count implies a Release, after which
  // the offset is -1 and the old size is not used.
  const std::int32_t at = Region(set.m_positionsAt, count, count);
  if (at < 0) {
    set.m_vertexCount = 0;
    return true;
  }
  const bool fresh = set.m_positionsAt != at;
  set.m_positionsAt = at;
  float* p = m_floats.data() + at;
  // A fresh region is written as if it held zeros: a -0 stays 0.
  if (fresh) {
    for (std::int32_t i = 0; i < count; ++i) p[i] = xyz[i] == 0.0f ? 0.0f : xyz[i];
    return true;
  }
  // Equal floats (0 and -0 alike) are kept as they are.
  bool changed = false;
  for (std::int32_t i = 0; i < count; ++i) {
    if (p[i] == xyz[i]) continue;
    p[i] = xyz[i];
    changed = true;
  }
  return changed;
}

bool CO3duGLEntity::StoreNormals(Set& set, const float* values, bool uniform) {
  const int n = set.m_vertexCount;
  const float none[3] = {0, 0, 0};
  const std::int32_t count = uniform ? 3 : 3 * n;
  // NormalFloats still gives the old size here, as the uniform flag is updated only further down.
  const std::int32_t at = Region(set.m_normalsAt, set.NormalFloats(), count);
  if (at < 0) {
    set.m_vertexCount = 0;
    return true;
  }
  const bool fresh = set.m_normalsAt != at;
  // The flag is compared as well because the size may not tell: a set of one vertex takes 3 floats
  // either way and keeps its region.
  const bool changed = fresh || (set.m_normalsUniform != 0) != uniform;
  set.m_normalsAt = at;
  set.m_normalsUniform = uniform ? 1 : 0;
  // The write stands left of the ||, since the other order would skip it whenever changed is
  // already true.
  return write(m_floats.data() + at, n > 0 ? values : none, static_cast<std::size_t>(count), fresh) || changed;
}

// Shared by colours (K = 4) and texture coordinates (K = 2). Alike values go to the caller's look
// and any per-vertex region becomes garbage; otherwise the set gets a region, whose offset then
// takes precedence over the look when read. Moving from one form to the other always reports a
// change, even if the values are equal.
template <int K>
bool CO3duGLEntity::StoreSpread(Set& set, std::int32_t CO3duGLSetRegions::*at, const float* values, bool alike,
                                float* lookValue) {
  const int n = set.m_vertexCount;
  const std::int32_t current = Regions(set).*at;
  const std::int32_t had = current < 0 ? 0 : K * n;
  if (alike) {
    float first[K] = {};
    if (n > 0) std::memcpy(first, values, sizeof first);
    const bool changed = current >= 0;
    if (changed) {
      m_floatGarbage += static_cast<std::uint32_t>(had);
      m_rare->regions[static_cast<std::size_t>(set.m_regions)].*at = -1;
    }
    return write(lookValue, first, K, false) || changed;
  }
  CO3duGLSetRegions* regions = MakeRegions(set);
  // The regions pointer survives this call, which grows only the float pool.
  const std::int32_t region = regions == nullptr ? -1 : Region(current, had, K * n);
  if (region < 0) {
    set.m_vertexCount = 0;
    return true;
  }
  regions->*at = region;
  const bool fresh = current != region;
  return write(m_floats.data() + region, values, static_cast<std::size_t>(K * n), fresh) || fresh;
}

bool CO3duGLEntity::StoreColours(Set& set, const float* values, bool alike, CO3duGLLook& look) {
  return StoreSpread<4>(set, &CO3duGLSetRegions::colorsAt, values, alike, look.colour);
}

bool CO3duGLEntity::StoreTexCoords(Set& set, const float* values, bool alike, CO3duGLLook& look) {
  return StoreSpread<2>(set, &CO3duGLSetRegions::texCoordsAt, values, alike, look.texCoord);
}

// Returns a copy, because table entries are shared: a caller changes the copy and hands it to
// StoreLook.
CO3duGLLook CO3duGLEntity::LookOf(const Set& set) const {
  if (set.m_look >= 0 && static_cast<std::size_t>(set.m_look) < m_looks.size()) return m_looks[set.m_look];
  return CO3duGLLook{};
}

// An entry is never edited in place, as other sets may use it; a changed look is found elsewhere
// or appended, and the old entry waits for Compact. The set's own look is tried first, then its
// predecessor's, then the table while it has at most 16 entries. Beyond that duplicates may be
// appended, which cost only room.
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

// The same count is overwritten in place. Going from 30 indices to 36 leaves 30 as garbage and
// appends 36.
bool CO3duGLEntity::StoreIndices(Set& set, const std::uint32_t* values, int count) {
  if (count == 0 && IndexCount(set) == 0) return true;
  CO3duGLSetRegions* regions = MakeRegions(set);
  if (regions == nullptr) return false;
  std::vector<std::uint32_t>& pool = m_rare->indices;
  if (count != regions->indexCount || count == 0) {
    m_rare->indexGarbage += static_cast<std::size_t>(regions->indexCount);
    // Zeroed before the pool grows, so that a failed allocation leaves the set without indices
    // rather than with a range already counted as garbage.
    regions->indexCount = 0;
    const std::size_t end = pool.size();
    try {
      pool.resize(end + static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
      return false;
    }
    regions->indicesAt = static_cast<std::int32_t>(end);
    regions->indexCount = count;
  }
  if (count > 0) std::memcpy(pool.data() + regions->indicesAt, values, static_cast<std::size_t>(count) * sizeof *values);
  return true;
}

// Copies the live floats in set order (positions, normals, colours, texture coordinates) and
// rewrites each offset as it goes. Pointers into the old pool are invalid afterwards.
void CO3duGLEntity::CompactFloats() {
  const int sets = m_sets.GetSize();
  FloatPool floats;
  floats.reserve(m_floats.size() - m_floatGarbage);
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
    if (set.m_regions < 0) continue;
    CO3duGLSetRegions& regions = m_rare->regions[static_cast<std::size_t>(set.m_regions)];
    move(regions.colorsAt, 4 * set.m_vertexCount);
    move(regions.texCoordsAt, 2 * set.m_vertexCount);
  }
  m_floats.swap(floats);
  m_floatGarbage = 0;
}

void CO3duGLEntity::Compact() {
  const int sets = m_sets.GetSize();
  // With 10 sets the table is rebuilt from 37 looks on. Every set must have been given a look by
  // then, for its number is used as an index unchecked.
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
  // A dropped pool has no garbage: it was compacted before it went.
  if (2 * m_floatGarbage > m_floats.size()) CompactFloats();
  m_floats.shrink_to_fit();
  m_looks.shrink_to_fit();
  if (m_rare == nullptr) return;
  std::vector<std::uint32_t>& pool = m_rare->indices;
  if (2 * m_rare->indexGarbage > pool.size()) {
    std::vector<std::uint32_t> indices;
    for (int s = 0; s < sets; ++s) {
      if (m_sets[s].m_regions < 0) continue;
      CO3duGLSetRegions& regions = m_rare->regions[static_cast<std::size_t>(m_sets[s].m_regions)];
      const auto to = static_cast<std::int32_t>(indices.size());
      indices.insert(indices.end(), pool.begin() + regions.indicesAt,
                     pool.begin() + regions.indicesAt + regions.indexCount);
      // Set for empty ranges too, so that no offset is left pointing past the end of the smaller
      // pool.
      regions.indicesAt = to;
    }
    pool.swap(indices);
    m_rare->indexGarbage = 0;
  }
  pool.shrink_to_fit();
  m_rare->regions.shrink_to_fit();
}

// The line width is cached along with the bounds, so a changed width is seen only once
// m_boundsStale is set. It never falls below 1, and without vertices the bounds are zero and
// marked empty.
float CO3duGLEntity::UpdateBounds() {
  if (!m_boundsStale) return m_widest;
  float width = 1.0f;
  const int sets = m_sets.GetSize();
  for (int i = 0; i < sets; ++i) width = std::max(width, m_sets[i].m_lineWidth);
  m_widest = width;
  float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  bool empty = true;
  for (int i = 0; i < sets; ++i) {
    const Set& set = m_sets[i];
    const float* p = Positions(set);
    for (int v = 0; v < set.m_vertexCount; ++v) {
      for (int k = 0; k < 3; ++k) {
        const float c = p[3 * v + k];
        if (empty || c < lo[k]) lo[k] = c;
        if (empty || c > hi[k]) hi[k] = c;
      }
      // Cleared only after all three axes of the first vertex; any earlier, its y and z would be
      // compared with the initial 0, and a first vertex of (5, 5, 5) would give a lower bound of
      // (5, 0, 0).
      empty = false;
    }
  }
  std::copy(lo, lo + 3, m_boundsMin);
  std::copy(hi, hi + 3, m_boundsMax);
  m_boundsEmpty = empty;
  m_boundsStale = false;
  return width;
}

namespace {

template <typename T, typename A>
bool same_bytes(const std::vector<T, A>& a, const std::vector<T, A>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

// Sets are compared with their offsets and look numbers, so entities that look the same but have
// differently laid out pools count as different. Two dropped pools are compared without refilling
// either.
bool CO3duGLEntity::DrawsAlike(const CO3duGLEntity& other) const {
  if (this == &other) return true;
  if (m_drawMode != other.m_drawMode || m_flag2D != other.m_flag2D || m_polygonMode != other.m_polygonMode) return false;
  if (std::memcmp(m_matrix.m, other.m_matrix.m, sizeof m_matrix.m) != 0) return false;
  if (std::memcmp(TexMatrix().m, other.TexMatrix().m, sizeof m_matrix.m) != 0) return false;
  const int sets = m_sets.GetSize();
  if (sets != other.m_sets.GetSize() ||
      (sets > 0 && std::memcmp(m_sets.GetData(), other.m_sets.GetData(), sets * sizeof(Set)) != 0))
    return false;
  if (!same_bytes(m_looks, other.m_looks)) return false;
  if ((m_rare == nullptr) != (other.m_rare == nullptr)) return false;
  if (m_rare != nullptr && (!same_bytes(m_rare->regions, other.m_rare->regions) ||
                            !same_bytes(m_rare->indices, other.m_rare->indices)))
    return false;
  if (m_floatsDropped != other.m_floatsDropped) return false;
  if (m_floatsDropped) return m_droppedCount == other.m_droppedCount && m_droppedHash == other.m_droppedHash;
  return same_bytes(m_floats, other.m_floats);
}

std::uint64_t CO3duGLEntity::FloatsHash() const {
  return float_bits_hash::run(m_floats.data(), m_floats.size());
}

bool CO3duGLEntity::DropFloats() {
  // m_refillable is tested before m_source is used, as it is true only when a source was set.
  if (m_floatsDropped || !m_refillable || m_floats.empty() || !m_source->Owns(*this)) return false;
  // The bounds need the positions; left stale, they would bring the floats straight back when next
  // asked for.
  UpdateBounds();
  // A refill writes only what sets use, so garbage left in the pool would enter the hash and could
  // not be made again.
  if (m_floatGarbage != 0) CompactFloats();
  m_droppedCount = static_cast<std::uint32_t>(m_floats.size());
  m_droppedHash = FloatsHash();
  FloatPool().swap(m_floats);
  m_floatsDropped = true;
  return true;
}

void CO3duGLEntity::RefillSet(const Set& set, const CO3duTrianglePolys& polys) {
  // Straight into the pool: a refill may come in the middle of an upload,
  // whose scratch values it must leave alone.
  const CO3duVertexList& vertices = polys.m_vertexList;
  // Writes K floats a vertex from the set's offset and skips values the set does not hold in the
  // pool. The pool must already have its full size and the vertex list at least count entries.
  auto put = [&]<int K>(std::int32_t at, int count, void (*convert)(const _R3idVertex&, float*)) {
    if (at < 0) return;
    for (int v = 0; v < count; ++v) convert(vertices[v], m_floats.data() + at + K * v);
  };
  const int n = set.m_vertexCount;
  put.operator()<3>(set.m_positionsAt, n, gl_vertex_floats::position);
  // StorePositions kept the fresh pool's 0 for a -0, as it keeps equal floats.
  if (set.m_positionsAt >= 0) {
    float* p = m_floats.data() + set.m_positionsAt;
    for (int i = 0; i < 3 * n; ++i) p[i] = p[i] == 0.0f ? 0.0f : p[i];
  }
  // A uniform normal is the first vertex's (zero without vertices).
  put.operator()<3>(set.m_normalsAt, set.m_normalsUniform != 0 ? (n > 0 ? 1 : 0) : n, gl_vertex_floats::normal);
  const CO3duGLSetRegions& regions = Regions(set);
  put.operator()<4>(regions.colorsAt, n, gl_vertex_floats::colour);
  put.operator()<2>(regions.texCoordsAt, n, gl_vertex_floats::tex_coord);
}

void CO3duGLEntity::RefillFloats() {
  // Cleared first, so that a float access made during the refill does not start another one.
  m_floatsDropped = false;
  CO3duPolygonList sets;
  bool whole = m_source->Refill(*this, sets) && sets.GetSize() == m_sets.GetSize();
  // Vertex counts must match set by set, because the offsets were laid out for them and a longer
  // list would write into the next region.
  for (int i = 0; whole && i < m_sets.GetSize(); ++i) whole = sets[i].m_vertexList.GetSize() == m_sets[i].m_vertexCount;
  // Sized even when the source's sets do not match, so that every offset stays inside the pool;
  // the zeros then remain.
  m_floats.assign(m_droppedCount, 0.0f);
  for (int i = 0; whole && i < m_sets.GetSize(); ++i) RefillSet(m_sets[i], sets[i]);
  if (whole && FloatsHash() == m_droppedHash) return;
  // The owner's record changed without a rebuild since the sets were made:
  // they draw as what it gives now, and are not given back again.
  VertexDataChanged();
}

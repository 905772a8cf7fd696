#pragma once
// The OpenGL side of one shape: the GL-ready data of each polygon set, the
// model and texture matrices, draw-mode bits, polygon mode, layer, the
// shadow strips built for it and the shape's three property stores.
//
// A shape may have thousands of sets (one a face), so a set is a small
// record naming its data in pools of its entity: every set's floats in
// one array, indices in another, and its material with its one vertex
// colour and texture coordinate (most sets have one) in a table of looks
// that sets share.
//
// The floats may be given back (DropFloats) when the entity's source can
// make them again; every reader and writer of floats then gets them back
// first (EnsureFloats), so no one reads a dropped pool. Set records,
// looks, indices and bounds stay.

#include "lib3d/core/ofu_array.h"
#include "lib3d/core/ofu_records.h"
#include "lib3d/export.h"
#include "lib3d/gl/gl_float_arena.h"
#include "lib3d/gl/ofu_int_map.h"
#include "lib3d/gl/ofu_property_set.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

struct CO3duGLBatch;
class CO3duGLEntitySource;
class CO3duTrianglePolys;

// What a set looks like besides its shape: its material (diffuse, ambient,
// specular, emissive, power), its texture number, and the colour and
// texture coordinate of every vertex when all its vertices have the same
// (alpha 1).
struct CO3duGLLook {
  OfuColorValue material[4];
  float power;
  float colour[4];
  float texCoord[2];
  std::int32_t textureNo;
};

// Where a set's rarely used data lie: per-vertex colours and texture
// coordinates (floats into the entity's m_floats, -1 when the look holds
// the one value) and indices (entries into the entity's index pool).
struct CO3duGLSetRegions {
  std::int32_t colorsAt = -1;
  std::int32_t texCoordsAt = -1;
  std::int32_t indicesAt = 0;
  std::int32_t indexCount = 0;
};

// One polygon set: where its data lie in its entity's pools, and what
// drawing it needs. Plain bytes: the sets' array starts them zeroed.
struct KOBU3D_API CO3duGLTrianglePolygons {
  // Floats into the entity's m_floats: positions 3 a vertex; normals 3 a
  // vertex, or one normal for all when m_normalsUniform.
  std::int32_t m_positionsAt;
  std::int32_t m_normalsAt;
  std::int32_t m_vertexCount;
  std::int32_t m_look;     // in the entity's m_looks
  std::int32_t m_regions;  // its CO3duGLSetRegions in the entity, -1 none
  float m_lineWidth;
  std::uint8_t m_glMode;
  std::int8_t m_indexed;
  std::int8_t m_colorMode;
  // 0 when an index names no vertex: such a set is not drawn.
  std::int8_t m_indicesInRange;
  std::int8_t m_normalsUniform;

  // A set before its first upload: no regions, no look.
  static CO3duGLTrianglePolygons Fresh();

  // Floats its normals take in the pool.
  std::int32_t NormalFloats() const { return m_normalsUniform != 0 ? 3 : 3 * m_vertexCount; }
};

// An entity's data for drawing it on its own (outside a batch), made at its
// first such drawing: its buffer object of the renderer's share group, the
// sets' first vertices in it, and its runs of sets that draw alike.
struct CO3duGLOwnDrawing {
  // Positions, then normals, then (when a set needs them) colours and
  // texture coordinates, each section indexed by firsts.
  std::uint32_t buffer = 0;
  std::uint64_t group = 0;
  bool stale = true;
  bool textured = false;  // a set asks for a texture (made with the runs)
  std::int64_t colorsAt = -1;     // byte offset of the colours, -1 none
  std::int64_t texCoordsAt = -1;  // of the texture coordinates, -1 none
  std::int64_t normalsAt = 0;
  std::vector<std::int32_t> firsts;
  // The length of each run, in order; made again when empty.
  std::vector<std::int32_t> runs;
};

// Shadow volume strips of an entity (gl_device_shadow.cpp).
struct CO3duGLShadowStrips {
  COfuArray<COfuArray<float>> silhouettes;
  COfuArray<COfuArray<float>> prisms;
};

class KOBU3D_API CO3duGLEntity {
 public:
  using Set = CO3duGLTrianglePolygons;
  using Strips = COfuArray<COfuArray<float>>;

  CO3duGLEntity() = default;
  CO3duGLEntity(const CO3duGLEntity&) = delete;
  CO3duGLEntity& operator=(const CO3duGLEntity&) = delete;
  ~CO3duGLEntity();

  // Empties the sets, their pools and the shadow strips.
  void ClearGeometry();

  // A set's data (v below its vertex count).
  const float* Positions(const Set& set) const { return Floats() + set.m_positionsAt; }
  const float* Normal(const Set& set, int v) const {
    return Floats() + set.m_normalsAt + (set.m_normalsUniform != 0 ? 0 : 3 * v);
  }
  const float* Colour(const Set& set, int v) const {
    const std::int32_t at = Regions(set).colorsAt;
    return at < 0 ? m_looks[set.m_look].colour : Floats() + at + 4 * v;
  }
  const float* TexCoord(const Set& set, int v) const {
    const std::int32_t at = Regions(set).texCoordsAt;
    return at < 0 ? m_looks[set.m_look].texCoord : Floats() + at + 2 * v;
  }
  const std::uint32_t* Indices(const Set& set) const {
    return m_rare == nullptr ? nullptr : m_rare->indices.data() + Regions(set).indicesAt;
  }
  std::int32_t IndexCount(const Set& set) const { return Regions(set).indexCount; }
  const CO3duGLLook& Look(const Set& set) const { return m_looks[set.m_look]; }
  const OfuColorValue& Diffuse(const Set& set) const { return Look(set).material[0]; }
  // Vertices to draw, and indices (if any) that name only them.
  static bool Drawable(const Set& set) {
    return set.m_vertexCount > 0 && (set.m_indexed == 0 || set.m_indicesInRange != 0);
  }
  // Points, lines or triangles its mode makes of its vertices or indices.
  std::int32_t PrimitiveCount(const Set& set) const;

  // Frees the set's regions, before it takes a new vertex count.
  void Release(Set& set);
  // Writing a set's data for its vertex count. Each returns whether what
  // the set held changed; a failed allocation leaves the set no vertices.
  bool StorePositions(Set& set, const float* xyz);
  // values: 3 floats a vertex, for the set's vertex count; when alike (all
  // the first's), only the first is read and held.
  bool StoreNormals(Set& set, const float* values, bool alike);
  // 4 (colours) or 2 (texture coordinates) floats a vertex; when alike, the
  // first value alone is read, and goes to look, which StoreLook then gives
  // the set.
  bool StoreColours(Set& set, const float* values, bool alike, CO3duGLLook& look);
  bool StoreTexCoords(Set& set, const float* values, bool alike, CO3duGLLook& look);
  // The set's indices (count entries); false when memory ran out.
  bool StoreIndices(Set& set, const std::uint32_t* values, int count);
  // The set's look (zero for a set not stored yet), and making it one
  // equal to look, shared with sets that have it.
  CO3duGLLook LookOf(const Set& set) const;
  void StoreLook(Set& set, const CO3duGLLook& look);
  // Room for sets yet to be stored (floats, indices), so that a shape
  // uploaded at once takes no spare capacity.
  void Reserve(std::size_t floats, std::size_t indices);
  // Drops what no set uses any more once it is much of a pool, and spare
  // capacity.
  void Compact();
  // Transforms every stored position by p(float*) and normal by n(float*).
  template <typename P, typename N>
  void TransformVertices(P p, N n) {
    EnsureFloats();
    for (int s = 0; s < m_sets.GetSize(); ++s) {
      const Set& set = m_sets[s];
      for (int v = 0; v < set.m_vertexCount; ++v) p(m_floats.data() + set.m_positionsAt + 3 * v);
      if (set.m_normalsAt < 0) continue;
      for (int k = 0; k < set.NormalFloats(); k += 3) n(m_floats.data() + set.m_normalsAt + k);
    }
  }

  // The owner that can make the floats again (it outlives the entity).
  // The entity is refillable from it until its vertex data change by other
  // means (VertexDataChanged).
  void SetSource(CO3duGLEntitySource* source) {
    m_source = source;
    m_refillable = source != nullptr;
  }
  // Gives the floats back when the source can make them again, the bounds
  // worked out first; whether they were dropped.
  bool DropFloats();
  bool FloatsDropped() const { return m_floatsDropped; }
  // Gets dropped floats back from the source; every float access calls it.
  void EnsureFloats() const {
    if (m_floatsDropped) const_cast<CO3duGLEntity*>(this)->RefillFloats();
  }

  // Works out the bounds when stale; returns the widest line or point.
  float UpdateBounds();

  // Whether drawing this entity gives the same fragments as drawing other:
  // the same matrices, modes, sets, looks, indices and floats (dropped
  // floats by their count and hash). False where unsure.
  bool DrawsAlike(const CO3duGLEntity& other) const;

  const OfuMatrix4x4& TexMatrix() const;
  void SetTexMatrix(const OfuMatrix4x4& matrix);

  // Shadow strips: empty ones cost nothing.
  const Strips& SilhouetteStrips() const;
  const Strips& PrismStrips() const;
  CO3duGLShadowStrips& MakeStrips();
  void DropStrips() { m_strips.reset(); }

  // The data for drawing it on its own: null until first asked for.
  CO3duGLOwnDrawing* OwnDrawing() const { return m_own.get(); }
  CO3duGLOwnDrawing& MakeOwnDrawing();

  // Members in falling order of alignment: an entity a shape, so padding
  // counts.
  COfuArray<Set> m_sets;
  OfuMatrix4x4 m_matrix;
  // An item's shape gets three: its face count, opacity and pick override.
  COfuIntMap<std::int32_t, 3> m_intProps;
  COfuIntMap<std::uint64_t> m_int64Props;
  COfuPropertySet m_props;
  std::int32_t m_shadowDirty = 1;
  std::int32_t m_drawMode = 0;
  std::int32_t m_flag2D = 0;
  std::int32_t m_polygonMode = GL_FILL;
  std::uint32_t m_layer = 0;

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

  // Which sets draw alike may have changed: the runs are made again.
  void RunsChanged() {
    if (m_own != nullptr) m_own->runs.clear();
  }
  // Geometry, colours or texture coordinates changed.
  void VertexDataChanged() {
    m_refillable = false;
    m_batchDirty = true;
    m_boundsStale = true;
    if (m_own != nullptr) m_own->stale = true;
    RunsChanged();
  }

 private:
  // Looks a table may have and still be searched whole for a match.
  static constexpr std::size_t kSearchedLooks = 16;
  // What few sets have: their regions, the indices, and indices no set
  // uses any more.
  struct RarePools {
    std::vector<CO3duGLSetRegions> regions;
    std::vector<std::uint32_t> indices;
    std::size_t indexGarbage = 0;
  };
  static const CO3duGLSetRegions& NoRegions();
  const CO3duGLSetRegions& Regions(const Set& set) const {
    return set.m_regions < 0 ? NoRegions() : m_rare->regions[static_cast<std::size_t>(set.m_regions)];
  }
  // The set's regions, made when it has none; null when memory ran out.
  CO3duGLSetRegions* MakeRegions(Set& set);
  // count floats for a set's values: at when that region has had floats,
  // else a new region at the end of the pool, left for the caller to write
  // whole. -1 when memory ran out.
  std::int32_t Region(std::int32_t at, std::int32_t had, std::int32_t count);
  // Per-vertex values of K floats, or (uniform) one for all held in the
  // look: the set's region of them (colorsAt or texCoordsAt) is -1 then.
  template <int K>
  bool StoreSpread(Set& set, std::int32_t CO3duGLSetRegions::*at, const float* values, bool alike,
                   float* lookValue);
  void CompactFloats();
  const float* Floats() const {
    EnsureFloats();
    return m_floats.data();
  }
  // Entities are never const objects: a const reader may refill them.
  void RefillFloats();
  // The floats of a refilled set, written where the set's records say.
  void RefillSet(const Set& set, const CO3duTrianglePolys& polys);
  std::uint64_t FloatsHash() const;

  // In the arena, so that the floats of a batch's members go back together.
  // A region is made without zeroing it: its store writes every float.
  template <typename T>
  struct PoolAllocator : gl_float_arena::Allocator<T> {
    template <typename U>
    struct rebind {
      using other = PoolAllocator<U>;
    };
    template <typename U>
    void construct(U* at) noexcept {
      ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
      ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
  };
  using FloatPool = std::vector<float, PoolAllocator<float>>;
  FloatPool m_floats;
  CO3duGLEntitySource* m_source = nullptr;
  // Of the dropped floats: how many, and a hash that the refill must meet.
  std::uint64_t m_droppedHash = 0;
  std::uint32_t m_droppedCount = 0;
  bool m_floatsDropped = false;
  bool m_refillable = false;
  std::vector<CO3duGLLook> m_looks;
  // Floats no set uses any more.
  std::uint32_t m_floatGarbage = 0;
  std::unique_ptr<RarePools> m_rare;
  std::unique_ptr<CO3duGLShadowStrips> m_strips;
  std::unique_ptr<CO3duGLOwnDrawing> m_own;
  // Null while the texture matrix is the identity.
  std::unique_ptr<OfuMatrix4x4> m_texMatrix;
};

#include "lib3d/gl/gl_batch_builder.h"

#include "lib3d/gl/float_bits_hash.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

// A vertex's words put the position's last float before the normal's bytes.
static_assert(std::endian::native == std::endian::little);

namespace {

// What the set's vertices make, drawn as a list.
GLenum list_mode(const CO3duGLTrianglePolygons& set) {
  switch (set.m_glMode) {
    case GL_POINTS: return GL_POINTS;
    case GL_LINES:
    case GL_LINE_STRIP: return GL_LINES;
    default: return GL_TRIANGLES;
  }
}

// Calls corner(k) for every vertex k of the set's points, lines or
// triangles in the order OpenGL takes them from its mode: strips and fans
// become lists, an index list is read through.
template <typename Corner>
void for_each_corner(const CO3duGLEntity& entity, const CO3duGLTrianglePolygons& set, Corner corner) {
  const int n = set.m_vertexCount;
  if (set.m_indexed != 0) {
    const int per = set.m_glMode == GL_LINES ? 2 : 3;
    const int count = entity.IndexCount(set) / per * per;
    const std::uint32_t* indices = entity.Indices(set);
    for (int i = 0; i < count; ++i) corner(static_cast<int>(indices[i]));
    return;
  }
  switch (set.m_glMode) {
    case GL_POINTS:
      for (int i = 0; i < n; ++i) corner(i);
      break;
    case GL_LINES:
      for (int i = 0; i < n / 2 * 2; ++i) corner(i);
      break;
    case GL_LINE_STRIP:
      for (int i = 0; i + 1 < n; ++i) corner(i), corner(i + 1);
      break;
    case GL_TRIANGLES:
      for (int i = 0; i < n / 3 * 3; ++i) corner(i);
      break;
    case GL_TRIANGLE_FAN:
      for (int i = 0; i + 2 < n; ++i) corner(0), corner(i + 1), corner(i + 2);
      break;
    default:  // GL_TRIANGLE_STRIP: odd triangles keep the winding of the even ones
      for (int i = 0; i + 2 < n; ++i) {
        if (i % 2 == 0) {
          corner(i), corner(i + 1), corner(i + 2);
        } else {
          corner(i + 1), corner(i), corner(i + 2);
        }
      }
      break;
  }
}

// How many corners for_each_corner gives.
int corner_count(const CO3duGLEntity& entity, const CO3duGLTrianglePolygons& set) {
  const int n = set.m_vertexCount;
  if (set.m_indexed != 0) {
    const int per = set.m_glMode == GL_LINES ? 2 : 3;
    return entity.IndexCount(set) / per * per;
  }
  switch (set.m_glMode) {
    case GL_POINTS: return n;
    case GL_LINES: return n / 2 * 2;
    case GL_LINE_STRIP: return n > 1 ? 2 * (n - 1) : 0;
    case GL_TRIANGLES: return n / 3 * 3;
    default: return n > 2 ? 3 * (n - 2) : 0;  // fans and strips
  }
}

bool coloured(const CO3duGLTrianglePolygons& set) { return set.m_colorMode == 1; }

bool same_range(const CO3duGLBatchRange& range, const CO3duGLEntity& entity, const CO3duGLTrianglePolygons& set) {
  const CO3duGLLook& look = entity.Look(set);
  return range.mode == list_mode(set) && range.lineWidth == set.m_lineWidth && range.power == look.power &&
         range.coloured == coloured(set) && std::memcmp(range.material, look.material, sizeof range.material) == 0;
}

// Asks for the lines of bytes at at ahead of their use. Always inlined: a
// call of its own would be dropped for having no effect.
[[gnu::always_inline]] inline void prefetch(const void* at, std::size_t bytes) {
  constexpr std::size_t kLine = 64;
  for (std::size_t b = 0; b < bytes; b += kLine) __builtin_prefetch(static_cast<const char*>(at) + b);
}

bool same_floats(const float* a, const float* b, int count) {
  return a == b || std::memcmp(a, b, static_cast<std::size_t>(count) * sizeof(float)) == 0;
}

// Positions by the model matrix, normals by its inverse transpose (as
// OpenGL's modelview does), both as floats.
class WorldTransform {
 public:
  explicit WorldTransform(const OfuMatrix4x4& matrix) : m_(matrix.m) {
    // The inverse transpose is the cofactor matrix over the determinant;
    // normals are made unit length anyway, so only its sign counts.
    double g[3][3];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) g[r][c] = m_[4 * c + r];
    for (int r = 0; r < 3; ++r) {
      const int r0 = r == 0 ? 1 : 0, r1 = r == 2 ? 1 : 2;  // the rows left
      for (int k = 0; k < 3; ++k) {
        const int k0 = k == 0 ? 1 : 0, k1 = k == 2 ? 1 : 2;
        const double minor = g[r0][k0] * g[r1][k1] - g[r0][k1] * g[r1][k0];
        n_[r][k] = (r + k) % 2 != 0 ? -minor : minor;
      }
    }
    double determinant = 0.0;
    for (int k = 0; k < 3; ++k) determinant += g[0][k] * n_[0][k];
    if (determinant < 0)
      for (auto& row : n_)
        for (double& v : row) v = -v;
  }

  void Point(const float* p, float* out) const {
    for (int r = 0; r < 3; ++r)
      out[r] = static_cast<float>(p[0] * m_[r] + p[1] * m_[4 + r] + p[2] * m_[8 + r] + m_[12 + r]);
  }
  // The unit normal as three signed bytes (GL_BYTE, 127 for 1) and a
  // zero, in the bits of the float that holds them.
  std::uint32_t Normal(const float* n) const {
    double v[3];
    for (int r = 0; r < 3; ++r) v[r] = n_[r][0] * n[0] + n_[r][1] * n[1] + n_[r][2] * n[2];
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const double unit = length > 0 ? 1 / length : 1;
    std::uint32_t bits = 0;
    for (int r = 0; r < 3; ++r) {
      const auto byte = static_cast<std::int8_t>(std::lround(std::clamp(v[r] * unit, -1.0, 1.0) * 127));
      bits |= std::uint32_t{static_cast<std::uint8_t>(byte)} << (8 * r);
    }
    return bits;
  }

 private:
  const double* m_;
  double n_[3][3];
};

}  // namespace

void CO3duGLBatchBuilder::BeginWeld(std::size_t count) {
  int bits = 4;
  while ((std::size_t{1} << bits) < 2 * count) ++bits;
  const std::size_t slots = std::size_t{1} << bits;
  if (m_weld.size() < slots) {
    m_weld.resize(slots, WeldSlot{0, 0});
    m_sources.resize(slots, SourceSlot{0, 0, nullptr, nullptr, nullptr});
  }
  if (++m_weldStamp == 0) {
    std::fill(m_weld.begin(), m_weld.end(), WeldSlot{0, 0});
    std::fill(m_sources.begin(), m_sources.end(), SourceSlot{0, 0, nullptr, nullptr, nullptr});
    m_weldStamp = 1;
  }
  m_weldShift = 64 - bits;
  m_weldMask = slots - 1;
}

std::int32_t CO3duGLBatchBuilder::Weld(const Vertex& vertex, const Out& out) {
  const std::int32_t candidate = out.vertexCount;
  const float* colour = out.colours == nullptr ? nullptr : out.colours + 4 * static_cast<std::size_t>(candidate);
  std::uint64_t h = float_bits_hash::mix(vertex.words[0], vertex.words[1]);
  if (colour != nullptr)
    h = (h ^ float_bits_hash::mix(float_bits_hash::word(colour), float_bits_hash::word(colour + 2))) *
        float_bits_hash::kOdd[3];
  for (std::size_t i = static_cast<std::size_t>((h ^ (h >> 29)) >> m_weldShift);; i = (i + 1) & m_weldMask) {
    WeldSlot& slot = m_weld[i];
    if (slot.stamp != m_weldStamp) {
      slot = {m_weldStamp, candidate};
      return candidate;
    }
    const auto at = static_cast<std::size_t>(slot.vertex);
    const float* before = out.vertices + kStride * at;
    if (float_bits_hash::word(before) == vertex.words[0] && float_bits_hash::word(before + 2) == vertex.words[1] &&
        (colour == nullptr || same_floats(out.colours + 4 * at, colour, 4)))
      return slot.vertex;
  }
}

CO3duGLBatchBuilder::SourceSlot& CO3duGLBatchBuilder::Source(const float* position, const float* normal, const float* colour) {
  using float_bits_hash::word;
  std::uint64_t h = float_bits_hash::mix(word(position), word(position + 2, normal), word(normal + 1));
  if (colour != nullptr) h = (h ^ float_bits_hash::mix(word(colour), word(colour + 2))) * float_bits_hash::kOdd[3];
  for (std::size_t i = static_cast<std::size_t>((h ^ (h >> 29)) >> m_weldShift);; i = (i + 1) & m_weldMask) {
    SourceSlot& slot = m_sources[i];
    if (slot.stamp != m_weldStamp ||
        (same_floats(slot.position, position, 3) && same_floats(slot.normal, normal, 3) &&
         (colour == nullptr || same_floats(slot.colour, colour, 4))))
      return slot;
  }
}

std::size_t CO3duGLBatchBuilder::ChainPieces(CO3duGLBatch& batch) {
  std::vector<CO3duGLBatchRange>& ranges = batch.ranges;
  ranges.clear();
  m_pieces.clear();
  m_chainTails.clear();
  m_members.clear();
  for (std::vector<std::int32_t>& starts : m_rangeMembers) starts.clear();
  std::size_t vertices = 0;
  const std::vector<CO3duGLEntity*>& members = batch.members;
  for (std::size_t m = 0; m < members.size(); ++m) {
    // Members lie apart in memory: what is read of them is asked for ahead
    // (the records, then their sets, then a set's look), else each costs
    // several waits.
    constexpr std::size_t kRecordsAhead = 8, kSetsAhead = 4, kLooksAhead = 2;
    if (m + kRecordsAhead < members.size()) prefetch(members[m + kRecordsAhead], sizeof(CO3duGLEntity));
    if (m + kSetsAhead < members.size()) {
      const COfuArray<CO3duGLTrianglePolygons>& sets = members[m + kSetsAhead]->m_sets;
      prefetch(sets.GetData(), static_cast<std::size_t>(sets.GetSize()) * sizeof(CO3duGLTrianglePolygons));
    }
    if (m + kLooksAhead < members.size()) {
      const CO3duGLEntity& ahead = *members[m + kLooksAhead];
      if (ahead.m_sets.GetSize() > 0 && ahead.m_sets[0].m_look >= 0)
        prefetch(&ahead.Look(ahead.m_sets[0]), sizeof(CO3duGLLook));
    }
    const CO3duGLEntity* entity = members[m];
    const auto member = static_cast<std::int32_t>(m);
    MemberScratch facts{0, -1};
    const CO3duGLTrianglePolygons* before = nullptr;  // the member's last drawable set
    std::size_t r = 0;                                // its range
    for (int i = 0; i < entity->m_sets.GetSize(); ++i) {
      const CO3duGLTrianglePolygons& set = entity->m_sets[i];
      if (!CO3duGLEntity::Drawable(set)) continue;
      // A set that draws as the one before goes to its range, unless that
      // range would take neither (a power that is not a number).
      const bool asBefore = before != nullptr && set.m_look == before->m_look &&
                            set.m_lineWidth == before->m_lineWidth && list_mode(set) == list_mode(*before) &&
                            coloured(set) == coloured(*before) && ranges[r].power == ranges[r].power;
      before = &set;
      const auto piece = static_cast<std::int32_t>(m_pieces.size());
      if (!asBefore) {
        r = 0;
        while (r < ranges.size() && !same_range(ranges[r], *entity, set)) ++r;
      }
      if (r == ranges.size()) {
        if (m_rangeMembers.size() == r) m_rangeMembers.emplace_back();
        m_rangeMembers[r].push_back(piece);
        CO3duGLBatchRange range;
        const CO3duGLLook& look = entity->Look(set);
        std::memcpy(range.material, look.material, sizeof range.material);
        range.power = look.power;
        range.lineWidth = set.m_lineWidth;
        range.mode = list_mode(set);
        range.coloured = coloured(set);
        range.first = piece;
        ranges.push_back(range);
        m_chainTails.push_back(piece);
      } else {
        Piece& tail = m_pieces[static_cast<std::size_t>(m_chainTails[r])];
        if (tail.entity != entity) m_rangeMembers[r].push_back(piece);
        tail.next = piece;
        m_chainTails[r] = piece;
      }
      ranges[r].count += corner_count(*entity, set);
      facts.vertices += static_cast<std::size_t>(set.m_vertexCount);
      facts.lastRange = std::max(facts.lastRange, static_cast<std::int32_t>(r));
      m_pieces.push_back({entity, &set, member, -1});
    }
    vertices += facts.vertices;
    m_members.push_back(facts);
  }
  return vertices;
}

void CO3duGLBatchBuilder::AddMember(std::int32_t p, Out& out) {
  const CO3duGLEntity& entity = *m_pieces[static_cast<std::size_t>(p)].entity;
  // Sized for all the member's pieces, of whichever range.
  BeginWeld(m_members[static_cast<std::size_t>(m_pieces[static_cast<std::size_t>(p)].member)].vertices);
  const WorldTransform world(entity.m_matrix);
  for (; p >= 0 && m_pieces[static_cast<std::size_t>(p)].entity == &entity;
       p = m_pieces[static_cast<std::size_t>(p)].next) {
    const CO3duGLTrianglePolygons& set = *m_pieces[static_cast<std::size_t>(p)].set;
    const float* positions = entity.Positions(set);
    // A normal shared by the set's vertices is turned once.
    const std::uint32_t shared = set.m_normalsUniform != 0 ? world.Normal(entity.Normal(set, 0)) : 0;
    m_setVertices.resize(static_cast<std::size_t>(set.m_vertexCount));
    for (int k = 0; k < set.m_vertexCount; ++k) {
      const float* position = positions + 3 * k;
      const float* normalIn = entity.Normal(set, k);
      const float* colour = out.colours != nullptr ? entity.Colour(set, k) : nullptr;
      SourceSlot& source = Source(position, normalIn, colour);
      if (source.stamp != m_weldStamp) {
        // Made in registers and written whole: the weld reads its words
        // back from them, not from memory just written in parts.
        float point[3];
        world.Point(position, point);
        const std::uint32_t normal = set.m_normalsUniform != 0 ? shared : world.Normal(normalIn);
        const Vertex vertex{{float_bits_hash::word(point), float_bits_hash::bits(point[2]) | std::uint64_t{normal} << 32}};
        std::memcpy(out.vertices + static_cast<std::size_t>(out.vertexCount) * kStride, vertex.words, sizeof vertex.words);
        if (colour != nullptr) std::memcpy(out.colours + 4 * out.vertexCount, colour, 4 * sizeof(float));
        const std::int32_t v = Weld(vertex, out);
        if (v == out.vertexCount) ++out.vertexCount;
        source = {m_weldStamp, v, position, normalIn, colour};
      }
      m_setVertices[static_cast<std::size_t>(k)] = source.vertex;
    }
    if (out.shortIndices) {
      auto* indices = reinterpret_cast<std::uint16_t*>(out.indices);
      for_each_corner(entity, set, [&](int k) {
        indices[out.indexCount++] = static_cast<std::uint16_t>(m_setVertices[static_cast<std::size_t>(k)]);
      });
    } else {
      auto* indices = reinterpret_cast<std::uint32_t*>(out.indices);
      for_each_corner(entity, set, [&](int k) {
        indices[out.indexCount++] = static_cast<std::uint32_t>(m_setVertices[static_cast<std::size_t>(k)]);
      });
    }
  }
}

namespace {

// count Ts of room, made anew (not zeroed) when there are fewer.
template <typename T>
T* room(std::unique_ptr<T[]>& room, std::size_t& size, std::size_t count) {
  if (size < count) {
    room.reset();
    room = std::make_unique_for_overwrite<T[]>(count);
    size = count;
  }
  return room.get();
}

}  // namespace

CO3duGLBatchBuilder::Made CO3duGLBatchBuilder::Build(CO3duGLBatch& batch, bool dropFloats) {
  const std::size_t upper = ChainPieces(batch);
  std::vector<CO3duGLBatchRange>& ranges = batch.ranges;
  std::size_t indexCount = 0;
  bool anyColoured = false;
  for (const CO3duGLBatchRange& range : ranges) {
    indexCount += static_cast<std::size_t>(range.count);
    anyColoured = anyColoured || range.coloured;
  }
  // Vertices go to the room as they come and stay when no equal one of
  // their member and range came before; colours to a section after room
  // for all. Indices are 16-bit from the start when the vertices cannot
  // need more, else packed to 16 bits at the end when they turned out not
  // to.
  float* data = room(m_vertexRoom, m_vertexRoomSize, upper * (kStride + (anyColoured ? 4 : 0)));
  float* colours = anyColoured ? data + upper * kStride : nullptr;
  const bool shortIndices = upper <= 0x10000;
  std::byte* indices = room(m_indexRoom, m_indexRoomSize, indexCount * sizeof(std::uint32_t));
  Out out{data, nullptr, indices, shortIndices};
  for (std::size_t r = 0; r < ranges.size(); ++r) {
    CO3duGLBatchRange& range = ranges[r];
    range.start = out.vertexCount;
    range.first = static_cast<std::int32_t>(out.indexCount);
    out.colours = range.coloured ? colours : nullptr;
    const std::vector<std::int32_t>& starts = m_rangeMembers[r];
    for (std::size_t i = 0; i < starts.size(); ++i) {
      // What ChainPieces loaded of the members has mostly gone since: their
      // records, then their sets' floats are asked for again ahead.
      constexpr std::size_t kRecordsAhead = 6, kFloatsAhead = 3;
      if (i + kRecordsAhead < starts.size())
        prefetch(m_pieces[static_cast<std::size_t>(starts[i + kRecordsAhead])].entity, sizeof(CO3duGLEntity));
      if (i + kFloatsAhead < starts.size()) {
        const CO3duGLEntity* ahead = m_pieces[static_cast<std::size_t>(starts[i + kFloatsAhead])].entity;
        for (std::int32_t q = starts[i + kFloatsAhead]; q >= 0 && !ahead->FloatsDropped() &&
                                                        m_pieces[static_cast<std::size_t>(q)].entity == ahead;
             q = m_pieces[static_cast<std::size_t>(q)].next) {
          const CO3duGLTrianglePolygons& set = *m_pieces[static_cast<std::size_t>(q)].set;
          prefetch(ahead->Positions(set), 3 * sizeof(float));
          prefetch(ahead->Normal(set, 0), 3 * sizeof(float));
        }
      }
      AddMember(starts[i], out);
      const auto member = static_cast<std::size_t>(m_pieces[static_cast<std::size_t>(starts[i])].member);
      if (dropFloats && m_members[member].lastRange == static_cast<std::int32_t>(r)) batch.members[member]->DropFloats();
    }
    range.end = out.vertexCount - 1;
  }
  if (dropFloats) {
    for (std::size_t m = 0; m < m_members.size(); ++m)
      if (m_members[m].lastRange < 0) batch.members[m]->DropFloats();
  }
  const std::int32_t vertexCount = out.vertexCount;
  const auto vertices = static_cast<std::size_t>(vertexCount);
  batch.colorsAt = anyColoured ? static_cast<std::int64_t>(vertices * kStride * sizeof(float)) : -1;
  if (anyColoured) {
    // Vertices of uncoloured ranges take no colour.
    for (const CO3duGLBatchRange& range : ranges) {
      if (!range.coloured)
        std::fill(colours + 4 * range.start, colours + 4 * (range.end + 1), 0.0f);
    }
    std::copy(colours, colours + 4 * vertices, data + vertices * kStride);
  }
  if (m_weld.size() > (std::size_t{1} << 20)) {
    std::vector<WeldSlot>().swap(m_weld);
    std::vector<SourceSlot>().swap(m_sources);
  }
  const std::size_t vertexBytes = vertices * (kStride + (anyColoured ? 4 : 0)) * sizeof(float);
  batch.indexType = vertexCount <= 0x10000 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  if (batch.indexType == GL_UNSIGNED_INT) return {data, vertexBytes, indices, indexCount * sizeof(std::uint32_t)};
  if (!shortIndices) {
    // Packed over the 32-bit ones from the start.
    for (std::size_t i = 0; i < indexCount; ++i) {
      std::uint32_t wide;
      std::memcpy(&wide, indices + 4 * i, sizeof wide);
      const auto index = static_cast<std::uint16_t>(wide);
      std::memcpy(indices + 2 * i, &index, sizeof index);
    }
  }
  return {data, vertexBytes, indices, indexCount * sizeof(std::uint16_t)};
}

void CO3duGLBatchBuilder::ReleaseRoom() {
  m_vertexRoom.reset();
  m_vertexRoomSize = 0;
  m_indexRoom.reset();
  m_indexRoomSize = 0;
}

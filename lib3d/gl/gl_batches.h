#pragma once
// Batches of plain shapes: opaque, filled, lit, untextured, not 2D shapes
// that a frame draws once with their own matrix. Their vertices are kept
// in world coordinates in one static buffer object per batch, with the
// indices of their points, lines and triangles as lists, so that a frame
// draws thousands of shapes in a few calls. Within one shape, vertices of
// equal bytes are kept once (smooth faces share their corners); never
// across shapes, so a batch is made again only when a member changes,
// leaves or joins. This side keeps the membership and makes the vertex
// data; the device uploads and draws it.

#include "lib3d/core/ofu_records.h"
#include "lib3d/export.h"
#include "lib3d/gl/gl_entity.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The members' sets that draw alike (mode, width, material, colours), in
// one glDrawRangeElements: indices first .. first + count - 1
// name vertices start .. end.
struct CO3duGLBatchRange {
  OfuColorValue material[4];  // diffuse, ambient, specular, emissive
  float power = 0;
  float lineWidth = 1;
  GLenum mode = GL_TRIANGLES;
  bool coloured = false;
  std::int32_t first = 0;
  std::int32_t count = 0;
  std::int32_t start = 0;
  std::int32_t end = 0;
};

struct CO3duGLBatch {
  std::vector<CO3duGLEntity*> members;
  std::int64_t vertices = 0;  // of the members' sets, to bound the batch
  std::int32_t seen = 0;      // members met in the present frame
  bool stale = true;          // the buffer no longer shows the members
  std::uint32_t buffer = 0;
  std::uint64_t group = 0;
  std::vector<CO3duGLBatchRange> ranges;
  std::int64_t colorsAt = -1;  // byte offset of the vertex colours, -1 none
  std::int64_t indicesAt = 0;  // byte offset of the indices
  GLenum indexType = GL_UNSIGNED_SHORT;
};

class KOBU3D_API CO3duGLBatches {
 public:
  // Vertices of the members' sets at which a batch takes no more members:
  // a change to one shape makes at most this much again, and (unless one
  // shape has more) 16-bit indices name them all.
  static constexpr std::int64_t kBatchVertices = 1 << 16;
  // Floats a vertex in the buffer: the position, then the normal as three
  // signed bytes in the room of one; colours follow all vertices in a
  // section of their own, 4 floats each.
  static constexpr int kStride = 4;

  CO3duGLBatches() = default;
  CO3duGLBatches(const CO3duGLBatches&) = delete;
  CO3duGLBatches& operator=(const CO3duGLBatches&) = delete;
  ~CO3duGLBatches();

  // The vertices of the entity's sets when they can all be drawn from a
  // batch, else -1.
  static std::int64_t BatchVertices(const CO3duGLEntity& entity);

  // A new frame: members not met in it leave their batches in Settle.
  void BeginFrame();
  // The entity is drawn plainly in this frame: true when a batch draws it
  // (it joins one in Settle when it was changed), false when it must be
  // drawn on its own.
  bool Visit(CO3duGLEntity* entity);
  // The entity is not drawn plainly in this frame (hidden, drawn in several
  // passes or with another matrix): it leaves its batch.
  void Skip(CO3duGLEntity* entity) {
    if (entity->m_batch == nullptr) return;
    Leave(entity);
    entity->m_batchDirty = true;
  }
  // Members not met leave, new ones join; empty batches go, their buffer
  // objects into retired (group, buffer) pairs.
  template <typename Retire>
  void Settle(Retire retire) {
    SettleMembers();
    for (std::size_t i = 0; i < m_batches.size();) {
      CO3duGLBatch& batch = *m_batches[i];
      if (!batch.members.empty()) {
        ++i;
        continue;
      }
      if (batch.buffer != 0) retire(batch.group, batch.buffer);
      m_batches[i] = std::move(m_batches.back());
      m_batches.pop_back();
    }
  }
  // Removes a deleted entity from its batch.
  void Leave(CO3duGLEntity* entity);
  // Forgets every batch; the members are told, the buffers retired.
  template <typename Retire>
  void Clear(Retire retire) {
    for (const std::unique_ptr<CO3duGLBatch>& batch : m_batches) {
      for (CO3duGLEntity* member : batch->members) member->m_batch = nullptr;
      if (batch->buffer != 0) retire(batch->group, batch->buffer);
    }
    m_batches.clear();
    m_pending.clear();
  }

  // What Build made, in its own room until the next Build or ReleaseRoom.
  struct Made {
    const float* vertices;  // then the colours
    std::size_t vertexBytes;
    const void* indices;
    std::size_t indexBytes;
  };
  // The batch's vertex data in world coordinates (kStride floats each,
  // each range's in one stretch, a member's equal vertices in a range
  // once), then its colours when a range needs them, and its indices (of
  // indexType); sets its ranges, colorsAt and indexType. With dropFloats,
  // each member gives its floats back (DropFloats) once it is put out,
  // while they are still at hand.
  Made Build(CO3duGLBatch& batch, bool dropFloats);
  // Gives back Build's room, kept from batch to batch within a frame.
  void ReleaseRoom();

  const std::vector<std::unique_ptr<CO3duGLBatch>>& All() const { return m_batches; }

 private:
  // A drawable set of a member, in its range's chain of pieces.
  struct Piece {
    const CO3duGLEntity* entity;
    const CO3duGLTrianglePolygons* set;
    std::int32_t member;  // in the batch's members and m_members
    std::int32_t next;    // the range's next piece, -1 none
  };
  // A slot of the weld table: a batch vertex, valid only when stamped with
  // the present weld.
  struct WeldSlot {
    std::uint32_t stamp;
    std::int32_t vertex;
  };
  // A slot of the source table: the batch vertex made from the item-space
  // values at position, normal and colour (null without vertex colours),
  // valid only when stamped with the present weld. Equal values make equal
  // vertices, so they are turned to world space once.
  struct SourceSlot {
    std::uint32_t stamp;
    std::int32_t vertex;
    const float* position;
    const float* normal;
    const float* colour;
  };

  // Where Build puts a batch's vertices, their colours (null for a range
  // without), and indices (16-bit ones when shortIndices), and how many of
  // each so far.
  struct Out {
    float* vertices;
    float* colours;
    std::byte* indices;
    bool shortIndices;
    std::int32_t vertexCount = 0;
    std::size_t indexCount = 0;
  };

  void SettleMembers();
  void Join(CO3duGLEntity* entity);
  // Makes the batch's ranges (their first piece in first, their indices in
  // count) and chains each range's pieces in member and set order; returns
  // the vertices of the pieces, what Build needs of each member in
  // m_members, and each range's members by their first piece in it in
  // m_rangeMembers.
  std::size_t ChainPieces(CO3duGLBatch& batch);
  // Puts out the member of piece p in p's range: its pieces' vertices, a
  // vertex equal to one before kept once, and indices.
  void AddMember(std::int32_t p, Out& out);
  // Starts keeping apart the vertices of one member in one range, at most
  // count of them.
  void BeginWeld(std::size_t count);
  // A vertex's kStride floats as the words of their bytes.
  struct Vertex {
    std::uint64_t words[2];
  };
  // The vertex of this weld equal to the candidate: vertex, put out as
  // out's next one (with its colour when out has colours); the candidate
  // when there is none, which it then becomes.
  std::int32_t Weld(const Vertex& vertex, const Out& out);
  // The source slot of these values in this weld: not stamped when no
  // vertex of this weld had them yet.
  SourceSlot& Source(const float* position, const float* normal, const float* colour);

  std::vector<std::unique_ptr<CO3duGLBatch>> m_batches;
  std::vector<CO3duGLEntity*> m_pending;
  std::uint32_t m_frame = 0;
  // Build's scratch, kept from batch to batch.
  std::vector<Piece> m_pieces;
  std::vector<std::int32_t> m_chainTails;  // of each range's pieces
  // Of each member of the batch: its drawable sets' vertices, and the
  // last range that has one, -1 none.
  struct MemberScratch {
    std::size_t vertices;
    std::int32_t lastRange;
  };
  std::vector<MemberScratch> m_members;
  std::vector<std::vector<std::int32_t>> m_rangeMembers;
  std::vector<WeldSlot> m_weld;
  std::vector<SourceSlot> m_sources;  // as many as m_weld
  std::uint32_t m_weldStamp = 0;
  int m_weldShift = 64;  // a hash's top bits name its first slot
  std::size_t m_weldMask = 0;
  std::vector<std::int32_t> m_setVertices;  // a set's vertex k -> batch vertex
  // Build's output, written whole before it is read: not zeroed first.
  std::unique_ptr<float[]> m_vertexRoom;
  std::size_t m_vertexRoomSize = 0;
  std::unique_ptr<std::byte[]> m_indexRoom;
  std::size_t m_indexRoomSize = 0;
};

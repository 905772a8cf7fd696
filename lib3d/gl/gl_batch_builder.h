#pragma once
// Assembles a batch's buffer (gl_batches.h): its members' vertices in world
// coordinates, a member's equal ones kept once, and their indices. A
// builder keeps its scratch and output room from batch to batch; builders
// share nothing, so that several can work at once on batches of their own.

#include "lib3d/export.h"
#include "lib3d/gl/gl_batch.h"
#include "lib3d/gl/gl_entity.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class KOBU3D_API CO3duGLBatchBuilder {
 public:
  // Floats a vertex in the buffer: the position, then the normal as three
  // signed bytes in the room of one; colours follow all vertices in a
  // section of their own, 4 floats each.
  static constexpr int kStride = 4;

  CO3duGLBatchBuilder() = default;
  CO3duGLBatchBuilder(const CO3duGLBatchBuilder&) = delete;
  CO3duGLBatchBuilder& operator=(const CO3duGLBatchBuilder&) = delete;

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

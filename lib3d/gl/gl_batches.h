#pragma once
// Batches of plain shapes: opaque, filled, lit, untextured, not 2D shapes
// that a frame draws once with their own matrix. Their vertices are kept
// in world coordinates in one static buffer object per batch, with the
// indices of their points, lines and triangles as lists, so that a frame
// draws thousands of shapes in a few calls. Within one shape, vertices of
// equal bytes are kept once (smooth faces share their corners); never
// across shapes, so a batch is made again only when a member changes,
// leaves or joins. This side keeps the membership, its builders
// (gl_batch_builder) make the vertex data, and the device uploads and draws
// it.

#include "lib3d/export.h"
#include "lib3d/gl/gl_batch.h"
#include "lib3d/gl/gl_batch_waves.h"
#include "lib3d/gl/gl_entity.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class KOBU3D_API CO3duGLBatches {
 public:
  // Vertices of the members' sets at which a batch takes no more members:
  // a change to one shape makes at most this much again, and (unless one
  // shape has more) 16-bit indices name them all.
  static constexpr std::int64_t kBatchVertices = 1 << 16;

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

  // Builds the batches that need it, on all cores when several, and hands
  // every batch to each on the calling thread, in order (CO3duGLBatchWaves).
  void Assemble(bool dropFloats, const CO3duGLBatchWaves::Need& need, const CO3duGLBatchWaves::Each& each) {
    m_waves.Assemble(m_batches, dropFloats, need, each);
  }
  // Gives back the room of the builds, kept from batch to batch within a
  // frame.
  void ReleaseRoom() { m_waves.ReleaseRoom(); }

  using Made = CO3duGLBatchWaves::Made;

  const std::vector<std::unique_ptr<CO3duGLBatch>>& All() const { return m_batches; }

 private:
  void SettleMembers();
  void Join(CO3duGLEntity* entity);

  std::vector<std::unique_ptr<CO3duGLBatch>> m_batches;
  std::vector<CO3duGLEntity*> m_pending;
  std::uint32_t m_frame = 0;
  CO3duGLBatchWaves m_waves;
};

/*
 * Keeps track of which entities are drawn from a shared batch. In a frame the calls run
 * BeginFrame, then Visit or Skip for an entity as it is drawn, then Settle. Visit takes a changed
 * entity out of its batch and queues it in m_pending; SettleMembers drops the members not met
 * before it lets the queued ones join. The frame stamp on an entity and the batch's seen count
 * show whether a member is missing without a look at the members.
 */
#include "lib3d/gl/gl_batches.h"

CO3duGLBatches::~CO3duGLBatches() {
  for (const std::unique_ptr<CO3duGLBatch>& batch : m_batches)
    for (CO3duGLEntity* member : batch->members) member->m_batch = nullptr;
}

std::int64_t CO3duGLBatches::BatchVertices(const CO3duGLEntity& entity) {
  // A projective matrix would need whole 4D positions.
  const double* m = entity.m_matrix.m;
  if (entity.m_flag2D != 0 || entity.m_polygonMode != GL_FILL || m[3] != 0 || m[7] != 0 || m[11] != 0 ||
      m[15] != 1)
    return -1;
  std::int64_t vertices = 0;
  for (int i = 0; i < entity.m_sets.GetSize(); ++i) {
    const CO3duGLTrianglePolygons& set = entity.m_sets[i];
    // Textured sets take the entity's texture matrix and may be transparent
    // by their bitmap; transparent sets wait for the deferred pass.
    if (set.m_colorMode == 2 || set.m_colorMode == 3 || entity.Diffuse(set).a < 1.0f) return -1;
    vertices += set.m_vertexCount;
  }
  return vertices;
}

void CO3duGLBatches::BeginFrame() {
  ++m_frame;
  for (const std::unique_ptr<CO3duGLBatch>& batch : m_batches) batch->seen = 0;
}

bool CO3duGLBatches::Visit(CO3duGLEntity* entity) {
  if (!entity->m_batchDirty) {
    if (entity->m_batch == nullptr) return false;
    if (entity->m_batchFrame != m_frame) {
      entity->m_batchFrame = m_frame;
      ++entity->m_batch->seen;
    }
    return true;
  }
  entity->m_batchDirty = false;
  // Leave reads the old m_batchVertices and m_batchFrame, so it has to run before both are set
  // anew below.
  Leave(entity);
  const std::int64_t vertices = BatchVertices(*entity);
  if (vertices < 0) return false;
  entity->m_batchVertices = static_cast<std::int32_t>(vertices);
  entity->m_batchFrame = m_frame;
  m_pending.push_back(entity);
  return true;
}

void CO3duGLBatches::Leave(CO3duGLEntity* entity) {
  CO3duGLBatch* batch = entity->m_batch;
  if (batch == nullptr) return;
  // The last member fills the gap, so nothing else moves; if the entity is itself the last, it is
  // written onto itself and popped.
  CO3duGLEntity* last = batch->members.back();
  batch->members[static_cast<std::size_t>(entity->m_batchSlot)] = last;
  last->m_batchSlot = entity->m_batchSlot;
  batch->members.pop_back();
  batch->vertices -= entity->m_batchVertices;
  if (entity->m_batchFrame == m_frame) --batch->seen;
  batch->stale = true;
  entity->m_batch = nullptr;
}

void CO3duGLBatches::Join(CO3duGLEntity* entity) {
  const std::int64_t vertices = entity->m_batchVertices;  // as Visit found them
  // Only the newest batch takes members: at 60000 vertices, a shape of 6000 opens another, while
  // one of 100000 still goes into an empty batch.
  if (m_batches.empty() || (m_batches.back()->vertices + vertices > kBatchVertices && !m_batches.back()->members.empty()))
    m_batches.push_back(std::make_unique<CO3duGLBatch>());
  CO3duGLBatch& batch = *m_batches.back();
  entity->m_batch = &batch;
  entity->m_batchSlot = static_cast<std::int32_t>(batch.members.size());
  batch.members.push_back(entity);
  batch.vertices += vertices;
  ++batch.seen;
  batch.stale = true;
}

void CO3duGLBatches::SettleMembers() {
  for (const std::unique_ptr<CO3duGLBatch>& batch : m_batches) {
    if (batch->seen == static_cast<std::int32_t>(batch->members.size())) continue;
    // A member not met was skipped by the draw hooks: it is found again
    // when it is next drawn.
    for (std::size_t i = batch->members.size(); i-- > 0;) {
      // Going from the back, Leave fills slot i with a member that was checked already.
      CO3duGLEntity* member = batch->members[i];
      if (member->m_batchFrame == m_frame) continue;
      Leave(member);
      member->m_batchDirty = true;
    }
  }
  for (CO3duGLEntity* entity : m_pending) Join(entity);
  m_pending.clear();
}


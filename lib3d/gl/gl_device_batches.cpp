// Drawing the batches of plain entities: each from its own static buffer
// object of world-space vertices (a member's equal ones once) and their
// indices, one call a range of sets that draw alike.
#define GL_GLEXT_PROTOTYPES 1
#include "lib3d/gl/gl_device.h"
#include "lib3d/gl/gl_draw_pacer.h"
#include "lib3d/gl/gl_modelar.h"

void CO3duGLDevice::UploadBatch(CO3duGLBatch& batch, const CO3duGLBatches::Made& made, std::uint64_t group) {
  if (batch.buffer == 0 || batch.group != group) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    batch.buffer = name;
    batch.group = group;
  }
  batch.indicesAt = static_cast<std::int64_t>(made.vertexBytes);
  glBindBuffer(GL_ARRAY_BUFFER, batch.buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(made.vertexBytes + made.indexBytes), nullptr, GL_STATIC_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(made.vertexBytes), made.vertices);
  glBufferSubData(GL_ARRAY_BUFFER, batch.indicesAt, static_cast<GLsizeiptr>(made.indexBytes), made.indices);
  batch.stale = false;
}

void CO3duGLDevice::DrawBatches(CO3duGLStructure* structure) {
  CO3duGLBatches& batches = structure->m_batches;
  batches.Settle([structure](std::uint64_t group, std::uint32_t buffer) { structure->Retire(group, buffer); });
  const std::uint64_t group = m_pScene->m_pModelar->m_renderer.ShareGroup();
  if (group == 0 || batches.All().empty()) return;
  UnbindTexture();
  constexpr GLsizei stride = CO3duGLBatchBuilder::kStride * sizeof(float);
  // Drawn from the batches now, the members' floats that can be had again
  // go back; not while shadows are cast, whose volumes are made from them
  // whenever the light moves.
  const bool dropFloats = m_pScene->m_shadowLight.on == 0;
  const auto stale = [group](const CO3duGLBatch& batch) {
    return batch.stale || batch.group != group || batch.buffer == 0;
  };
  CO3duGLDrawPacer pacer;
  batches.Assemble(dropFloats, stale, [&](CO3duGLBatch& batch, const CO3duGLBatches::Made* made) {
    if (made != nullptr) {
      UploadBatch(batch, *made, group);
    } else {
      glBindBuffer(GL_ARRAY_BUFFER, batch.buffer);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch.buffer);
    glVertexPointer(3, GL_FLOAT, stride, BufferOffset(0));
    const std::int64_t indexSize = batch.indexType == GL_UNSIGNED_SHORT ? 2 : 4;
    glNormalPointer(GL_BYTE, stride, BufferOffset(3 * sizeof(float)));
    for (const CO3duGLBatchRange& range : batch.ranges) {
      ApplyMaterial(range.material, range.power);
      SetLineWidth(range.lineWidth);
      if (range.coloured) BeginVertexColours(batch.colorsAt);
      glDrawRangeElements(range.mode, static_cast<GLuint>(range.start), static_cast<GLuint>(range.end), range.count,
                          batch.indexType, BufferOffset(batch.indicesAt + indexSize * range.first));
      if (range.coloured) EndVertexColours();
      pacer.Drawn(range.count);
    }
  });
  batches.ReleaseRoom();
  // Other sets' indices are read from client memory.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

#pragma once
// The shapes of the OpenGL container in depth order (a doubly linked list
// of _OfuPosition nodes, each holding a CO3duGLEntity) and its textures.
// Nodes come in blocks of ten and are reused through a free list, so a
// removed shape's handle can come back for a later shape; when the list
// becomes empty every block is freed.

#include "lib3d/core/ofu_array.h"
#include "lib3d/core/ofu_bitmap.h"
#include "lib3d/export.h"
#include "lib3d/gl/gl_batches.h"
#include "lib3d/gl/gl_entity.h"
#include "lib3d/gl/gl_pick_index.h"
#include "lib3d/model/o3du_modelar.h"

#include <cstdint>
#include <vector>

class KOBU3D_API CO3duGLStructure {
 public:
  static constexpr int kBlockSize = 10;

  CO3duGLStructure() = default;
  CO3duGLStructure(const CO3duGLStructure&) = delete;
  CO3duGLStructure& operator=(const CO3duGLStructure&) = delete;
  virtual ~CO3duGLStructure();

  // Deletes every entity and frees every node.
  void Destroy();
  // Deletes an entity; its buffer object waits in m_retired for a context
  // of its share group (removing shapes makes no GL calls).
  void DeleteEntity(CO3duGLEntity* entity);

  _OfuPosition* AddTail(CO3duGLEntity* entity);
  _OfuPosition* AddHead(CO3duGLEntity* entity);
  // Unlinks and releases the node (its entity is the caller's).
  void RemoveAt(_OfuPosition* node);

  _OfuPosition* GetHead() const { return m_head; }
  _OfuPosition* GetTail() const { return m_tail; }
  int GetCount() const { return m_count; }
  int GetBlockCount() const;

  static CO3duGLEntity* EntityOf(const _OfuPosition* node) {
    return node != nullptr ? static_cast<CO3duGLEntity*>(node->data) : nullptr;
  }

  COfuArray<_OfuBitmap> m_textures;  // texture number n is element n - 1
  OfuVector3 m_offset;
  // Buffer objects of deleted entities, to delete at the next drawing in
  // their share group (a buffer of another group went with its group).
  struct Retired {
    std::uint64_t group;
    std::uint32_t buffer;
  };
  std::vector<Retired> m_retired;
  // Goes stale whenever a shape comes, goes or moves in the depth order.
  CO3duGLPickIndex m_pickIndex;
  // The plain shapes' batches: their buffer objects retire as above.
  CO3duGLBatches m_batches;
  void Retire(std::uint64_t group, std::uint32_t buffer) { m_retired.push_back({group, buffer}); }

 private:
  struct Block {
    Block* next;
    _OfuPosition nodes[kBlockSize];
  };
  _OfuPosition* NewNode();
  void FreeNode(_OfuPosition* node);

  _OfuPosition* m_head = nullptr;
  _OfuPosition* m_tail = nullptr;
  int m_count = 0;
  _OfuPosition* m_free = nullptr;
  Block* m_blocks = nullptr;
};

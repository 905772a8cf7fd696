/*
 * Keeps the list of shapes and hands its nodes out from blocks through a free list. Adding and
 * removing both pass through NewNode and FreeNode, which also make the pick index stale. Entities
 * are deleted apart from their nodes, and their buffer objects are only queued in m_retired.
 */
#include "lib3d/gl/gl_structure.h"

CO3duGLStructure::~CO3duGLStructure() {
  Destroy();
  m_textures.RemoveAll();
}

void CO3duGLStructure::DeleteEntity(CO3duGLEntity* entity) {
  if (entity == nullptr) return;
  m_batches.Leave(entity);
  const CO3duGLOwnDrawing* own = entity->OwnDrawing();
  // Queued before the delete, because own was obtained from the entity.
  if (own != nullptr && own->buffer != 0) Retire(own->group, own->buffer);
  delete entity;
}

void CO3duGLStructure::Destroy() {
  m_pickIndex.Invalidate();
  // First, so that an entity unlinked but not yet deleted (the list's last)
  // leaves too.
  m_batches.Clear([this](std::uint64_t group, std::uint32_t buffer) { Retire(group, buffer); });
  for (_OfuPosition* node = m_head; node != nullptr; node = node->next) {
    DeleteEntity(EntityOf(node));
    node->data = nullptr;
  }
  // The nodes live inside the blocks, so the blocks can go only after the walk above has followed
  // the last next pointer.
  while (m_blocks != nullptr) {
    Block* next = m_blocks->next;
    delete m_blocks;
    m_blocks = next;
  }
  m_head = m_tail = m_free = nullptr;
  m_count = 0;
}

_OfuPosition* CO3duGLStructure::NewNode() {
  if (m_free == nullptr) {
    Block* block = new Block;
    block->next = m_blocks;
    m_blocks = block;
    // Pushed in reverse so that the block's nodes are handed out in order.
    for (int i = kBlockSize - 1; i >= 0; --i) {
      block->nodes[i].next = m_free;
      m_free = &block->nodes[i];
    }
  }
  m_pickIndex.Invalidate();
  _OfuPosition* node = m_free;
  m_free = node->next;
  // A reused node still carries old links; AddTail and AddHead set only one side and rely on the
  // other being null.
  node->next = node->previous = nullptr;
  node->data = nullptr;
  ++m_count;
  return node;
}

void CO3duGLStructure::FreeNode(_OfuPosition* node) {
  m_pickIndex.Invalidate();
  node->data = nullptr;
  node->next = m_free;
  m_free = node;
  // RemoveAt has already unlinked the node, so Destroy walks an empty list here and frees the
  // blocks. The node's own memory goes with them, so a handle must not be used after the last
  // removal.
  if (--m_count == 0) Destroy();
}

_OfuPosition* CO3duGLStructure::AddTail(CO3duGLEntity* entity) {
  _OfuPosition* node = NewNode();
  node->data = entity;
  node->previous = m_tail;
  if (m_tail != nullptr) {
    m_tail->next = node;
  } else {
    m_head = node;
  }
  m_tail = node;
  return node;
}

_OfuPosition* CO3duGLStructure::AddHead(CO3duGLEntity* entity) {
  _OfuPosition* node = NewNode();
  node->data = entity;
  node->next = m_head;
  if (m_head != nullptr) {
    m_head->previous = node;
  } else {
    m_tail = node;
  }
  m_head = node;
  return node;
}

void CO3duGLStructure::RemoveAt(_OfuPosition* node) {
  if (node == nullptr) return;
  if (node->previous != nullptr) {
    node->previous->next = node->next;
  } else {
    m_head = node->next;
  }
  if (node->next != nullptr) {
    node->next->previous = node->previous;
  } else {
    m_tail = node->previous;
  }
  FreeNode(node);
}

int CO3duGLStructure::GetBlockCount() const {
  int count = 0;
  for (const Block* block = m_blocks; block != nullptr; block = block->next) ++count;
  return count;
}

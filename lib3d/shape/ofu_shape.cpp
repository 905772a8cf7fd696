/*
 * Keeps owned geometries in a linked list in the order they were added. TakeNode refills the free
 * list a block at a time, and copying adds a clone of each geometry. Nodes live inside the blocks,
 * so they are released only together, in Destroy.
 */
#include "lib3d/shape/ofu_shape.h"

COfuShape::COfuShape(const COfuShape& other) { *this = other; }

COfuShape& COfuShape::operator=(const COfuShape& other) {
  // Destroy would otherwise delete the geometries about to be cloned.
  if (&other == this) return *this;
  Destroy();
  for (const COfuShapeNode* node = other.m_head; node != nullptr; node = node->next) {
    AddGeometry(node->geometry->Clone());
  }
  return *this;
}

COfuShape::~COfuShape() { Destroy(); }

COfuShapeNode* COfuShape::TakeNode() {
  // With ten nodes a block, the eleventh geometry brings in a second one.
  if (m_free == nullptr) {
    Block* block = new Block;
    block->next = m_blocks;
    m_blocks = block;
    for (COfuShapeNode& node : block->nodes) {
      node.next = m_free;
      m_free = &node;
    }
  }
  COfuShapeNode* node = m_free;
  m_free = node->next;
  return node;
}

void COfuShape::AddGeometry(COfuGeometry* geometry) {
  if (geometry == nullptr) return;
  COfuShapeNode* node = TakeNode();
  node->next = nullptr;
  node->prev = m_tail;
  node->geometry = geometry;
  if (m_tail != nullptr) {
    m_tail->next = node;
  } else {
    m_head = node;
  }
  m_tail = node;
  ++m_count;
}

void COfuShape::Destroy() {
  // Geometries go first: their pointers sit in nodes that the blocks hold.
  for (COfuShapeNode* node = m_head; node != nullptr; node = node->next) delete node->geometry;
  while (m_blocks != nullptr) {
    Block* next = m_blocks->next;
    delete m_blocks;
    m_blocks = next;
  }
  m_head = m_tail = m_free = nullptr;
  m_count = 0;
}

int COfuShape::GetBlockCount() const {
  int count = 0;
  for (const Block* block = m_blocks; block != nullptr; block = block->next) ++count;
  return count;
}

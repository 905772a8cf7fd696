#pragma once
// A shape made of several geometries, which it owns. The geometries sit in
// a doubly linked list whose nodes come in blocks of ten and are reused
// through a free list.

#include "lib3d/export.h"
#include "lib3d/shape/ofu_geometry.h"

struct COfuShapeNode {
  COfuShapeNode* next;
  COfuShapeNode* prev;
  COfuGeometry* geometry;
};

class KOBU3D_API COfuShape {
 public:
  static constexpr int kNodesPerBlock = 10;

  COfuShape() = default;
  // Copies clone every geometry.
  COfuShape(const COfuShape& other);
  COfuShape& operator=(const COfuShape& other);
  virtual ~COfuShape();

  // Appends at the tail; the shape now owns the geometry. A null pointer is
  // not added.
  void AddGeometry(COfuGeometry* geometry);
  // Deletes every geometry and frees all nodes and blocks.
  void Destroy();

  const COfuShapeNode* GetHead() const { return m_head; }
  int GetCount() const { return m_count; }
  int GetBlockCount() const;

 private:
  struct Block {
    Block* next;
    COfuShapeNode nodes[kNodesPerBlock];
  };

  COfuShapeNode* TakeNode();

  COfuShapeNode* m_head = nullptr;
  COfuShapeNode* m_tail = nullptr;
  int m_count = 0;
  COfuShapeNode* m_free = nullptr;
  Block* m_blocks = nullptr;
};

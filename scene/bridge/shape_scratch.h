#pragma once
// The primitive every item's shape is built in. The model copies what it
// is handed, so one primitive serves all builds: its sets and their vertex
// buffers keep their room from item to item. Allocating and freeing them
// item by item cost the open most of its time in malloc and left the heap
// full of holes between the records that stay.

#include "lib3d/core/o3du_primitive.h"

class ShapeScratch {
 public:
  // The primitive with exactly `sets` sets, each as a new set is (type,
  // material, texture, line width, no indices) but for its vertex list,
  // which holds what an earlier build left: whoever fills a set sizes the
  // list and writes every vertex.
  CO3duPrimitive& Begin(int sets);

  // Vertex buffers kept aside while the primitive holds fewer sets.
  int spare_count() const { return spares_; }

 private:
  CO3duPrimitive primitive_;
  COfuArray<COfuArray<_R3idVertex>> spare_;  // the first spares_ hold room
  int spares_ = 0;
};

#pragma once
// What an entity's owner offers so that the entity need not keep its
// floats: once a shape is drawn from a batch, its item-space floats are read
// only by picks, shadows, extents, exports and edits, so an entity whose
// owner can make them again gives them back and asks for them when read.

#include "lib3d/core/o3du_primitive.h"
#include "lib3d/export.h"

class CO3duGLEntity;

class KOBU3D_API CO3duGLEntitySource {
 public:
  virtual ~CO3duGLEntitySource() = default;
  // Whether the entity's sets can be had again from its owner. Asked from
  // the threads that build batches, several at once, while the model is not
  // being changed: it only reads.
  virtual bool Owns(const CO3duGLEntity& entity) const = 0;
  // The polygon sets the entity was uploaded from, in its sets' order,
  // every vertex as it was then; false when they cannot be had.
  virtual bool Refill(const CO3duGLEntity& entity, CO3duPolygonList& sets) = 0;
};

#pragma once
// The bridge's side of shapes that give their floats back: an item's shape
// is made again from the item by its generator, as its build made it. The
// model asks for it when something reads a shape drawn from a batch.

#include "lib3d/gl/gl_entity_source.h"

class CBusMDL;

class ItemShapeSource : public CO3duGLEntitySource {
 public:
  explicit ItemShapeSource(CBusMDL& bridge) : bridge_(bridge) {}

  // An item's own shape, when the item's generator depends on its record
  // alone (pastes bring files and texts, a CAD import rewrites the outline
  // the shape was made from).
  bool Owns(const CO3duGLEntity& entity) const override;
  bool Refill(const CO3duGLEntity& entity, CO3duPolygonList& sets) override;

 private:
  CBusMDL& bridge_;
};

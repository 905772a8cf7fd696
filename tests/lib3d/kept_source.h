#pragma once
// A source that makes an entity's sets again from a copy of the primitive
// it was added from, as an owner rebuilds its shape; it counts the times.

#include <map>

#include "lib3d/core/o3du_primitive.h"
#include "lib3d/gl/gl_entity_source.h"

namespace lib3d_test {

class KeptSource : public CO3duGLEntitySource {
 public:
  bool Owns(const CO3duGLEntity& entity) const override { return kept.count(&entity) != 0; }
  bool Refill(const CO3duGLEntity& entity, CO3duPolygonList& sets) override {
    ++refills;
    sets = kept.at(&entity).m_polygonList;
    return true;
  }
  std::map<const CO3duGLEntity*, CO3duPrimitive> kept;
  int refills = 0;
};

}  // namespace lib3d_test

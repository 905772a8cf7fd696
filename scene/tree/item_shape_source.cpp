// An item's shape sets made again by its generator, for a shape that gave
// its floats back once it was drawn from a batch.
#include "scene/bridge/item_shape_source.h"

#include <cstdint>
#include <vector>

#include "lib3d/gl/gl_structure.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/host/scene_host.h"
#include "scene/tree/xleaves.h"

namespace {

XLeaves* item_of(const CO3duGLEntity& entity) {
  std::uint64_t key = 0;
  if (entity.m_int64Props.Lookup(kShapeItemKey, key) == 0) return nullptr;
  return reinterpret_cast<XLeaves*>(static_cast<std::uintptr_t>(key));
}

}  // namespace

void CBusMDL::LetItemShapeGiveBack(_OfuPosition* position) {
  if (CO3duGLEntity* entity = CO3duGLStructure::EntityOf(position)) entity->SetSource(&m_shapeSource);
}

bool ItemShapeSource::Owns(const CO3duGLEntity& entity) const {
  const XLeaves* item = item_of(entity);
  return item != nullptr && CO3duGLStructure::EntityOf(item->primitive) == &entity &&
         item->host()->Bridge() == &bridge_ && item->FacesCanBeLeftOut();
}

bool ItemShapeSource::Refill(const CO3duGLEntity& entity, CO3duPolygonList& sets) {
  XLeaves* item = item_of(entity);
  return item != nullptr && item->RemakeShapeSets(sets);
}

bool XLeaves::RemakeShapeSets(CO3duPolygonList& sets) {
  if (host()->Bridge() == nullptr) return false;
  // The item's faces, left out or not, stay as they are: the run's own go.
  std::vector<XLeaf> faces;
  std::vector<double> points;
  std::vector<ScenePoint> normals;
  faces_.swap(faces);
  face_points_.swap(points);
  face_normals_.swap(normals);
  const bool left_out = faces_when_asked_;
  faces_when_asked_ = false;
  bool made = false;
  RerunGenerator([&](CBusMDL& bridge) {
    if (bridge.face_records().count() == 0) return;
    sets.SetSize(bridge.face_records().count() + bridge.stroke_lists().count(), -1);
    BoundingBox box;
    bbox_reset(&box);
    bridge.FillItemSets(sets, box);
    made = true;
  });
  faces_when_asked_ = left_out;
  faces_.swap(faces);
  face_points_.swap(points);
  face_normals_.swap(normals);
  return made;
}

// An item's shape sets made again by its generator, for a shape that gave
// its floats back once it was drawn from a batch.
#include "scene/bridge/item_shape_source.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "lib3d/gl/gl_structure.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/host/scene_host.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/generator_table.h"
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
         item->host()->Bridge() == &bridge_ && item->record().paste_count == 0 && item->host()->CadImportFlag() == 0;
}

bool ItemShapeSource::Refill(const CO3duGLEntity& entity, CO3duPolygonList& sets) {
  XLeaves* item = item_of(entity);
  return item != nullptr && item->RemakeShapeSets(sets);
}

bool XLeaves::RemakeShapeSets(CO3duPolygonList& sets) {
  CBusMDL* bridge = host()->Bridge();
  const ItemGenerator generate = generator_for_kind(record_.kind);
  if (bridge == nullptr || generate == nullptr) return false;
  // What the generator adds to or sets is kept aside and put back, the
  // bridge's records of a build under way among it.
  std::vector<XLeaf> faces;
  std::vector<double> points;
  std::vector<ScenePoint> normals;
  faces_.swap(faces);
  face_points_.swap(points);
  face_normals_.swap(normals);
  const double measures[] = {bottom_area, volume, length, height, radius};
  const std::int32_t pen = outline_pen;
  FaceRecordStore records;
  StrokeListStore strokes;
  std::swap(bridge->face_records, records);
  std::swap(bridge->stroke_lists, strokes);
  const bool made = generate(this) == 1 && bridge->face_records.count() > 0;
  if (made) {
    sets.SetSize(bridge->face_records.count() + bridge->stroke_lists.count(), -1);
    BoundingBox box;
    bbox_reset(&box);
    bridge->FillItemSets(sets, box);
  }
  std::swap(bridge->face_records, records);
  std::swap(bridge->stroke_lists, strokes);
  faces_.swap(faces);
  face_points_.swap(points);
  face_normals_.swap(normals);
  bottom_area = measures[0];
  volume = measures[1];
  length = measures[2];
  height = measures[3];
  radius = measures[4];
  outline_pen = pen;
  return made;
}

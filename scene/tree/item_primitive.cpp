// An item's primitive and its materials, built through the bridge from the
// faces and line work the item handed it.
#include <algorithm>
#include <utility>

#include "scene/bridge/cbusmdl.h"
#include "scene/bridge/face_record_vertices.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xleaves.h"

// Set i belongs to face i and set faces + k to stroke list k, so the caller must already have
// sized sets to the two counts together, as RemakeShapeSets does. Only the faces are given the
// box; the stroke lists add nothing to it.
void CBusMDL::FillItemSets(CO3duPolygonList& sets, BoundingBox& box) const {
  const FaceRecordStore& records = face_records();
  const StrokeListStore& lists = stroke_lists();
  const int faces = records.count();
  for (int i = 0; i < faces; ++i) {
    const FaceRecord& face = records[i];
    const int n = face.point_count();
    const std::size_t count = static_cast<std::size_t>(n);
    // Optional arrays are passed only when long enough for the whole face, otherwise as null, so a
    // short one is not read past its end. A face of 4 points needs 4 normals and 8 texture
    // numbers.
    FillFacePolygon(sets[i], face.colour, face.mirror, n, face.points.data(),
                    face.normals.size() >= count ? face.normals.data() : nullptr,
                    face.texture_coords.size() >= 2 * count ? face.texture_coords.data() : nullptr, box);
  }
  for (int k = 0; k < lists.count(); ++k) {
    const StrokeList& list = lists.list(k);
    const int n = std::min(list.point_count, list.point_capacity());
    FillStrokePolygon(sets[faces + k], list.colour, list.width, list.ambient, list.transparency, n, list.points.data());
  }
}

// Numbers the sets as FillItemSets does but gives them only their looks. The points are not stored
// here: MakeItemShape hands them over through FaceRecordVertices, and this pass only grows the box
// by them.
void CBusMDL::FillItemLooks(CO3duPolygonList& sets, BoundingBox& box) const {
  const FaceRecordStore& records = face_records();
  const StrokeListStore& lists = stroke_lists();
  const int faces = records.count();
  for (int i = 0; i < faces; ++i) {
    const FaceRecord& face = records[i];
    // Faces in a row mostly share their colour block: its material is
    // worked out once.
    const bool alike = i > 0 && SameMaterial(face.colour, records[i - 1].colour);
    // The look may be taken from the set before, which must be filled by then, so the faces have
    // to go in ascending order.
    FillFaceLook(sets[i], face.colour, face.mirror, alike ? &sets[i - 1] : nullptr);
    for (const ScenePoint& p : face.points) bbox_extend(&box, p);
  }
  for (int k = 0; k < lists.count(); ++k) {
    const StrokeList& list = lists.list(k);
    // A list without points keeps the new set's look, as FillStrokePolygon leaves it.
    if (std::min(list.point_count, list.point_capacity()) <= 0) continue;
    FillStrokeLook(sets[faces + k], list.colour, list.width, list.ambient, list.transparency);
  }
}

_OfuPosition* CBusMDL::BuildPrimitive(XLeaves* item) { return PlaceItemShape(item, MakeItemShape(item)); }

// Without a model, an item or at least one face the shape comes back empty, so stroke lists alone
// make none. The item's box is written only once the entity exists; a failed build leaves the old
// box in place.
ItemShape CBusMDL::MakeItemShape(XLeaves* item) const {
  const FaceRecordStore& records = face_records();
  const StrokeListStore& lists = stroke_lists();
  const int faces = records.count();
  if (!m_model || item == nullptr || faces == 0) return {};
  CO3duPrimitive& primitive = build_shape().Begin(faces + lists.count());
  BoundingBox box;
  bbox_reset(&box);
  FillItemLooks(primitive.m_polygonList, box);
  const FaceRecordVertices vertices(records, lists);
  // The first face's transparency travels in the shape because PrepareBuild clears the face
  // records before FinishBuild places it. The check for zero faces above makes records[0] valid.
  ItemShape shape{m_model->MakeEntity(primitive, vertices), faces, records[0].colour.trans};
  if (shape.entity == nullptr) return {};
  item->box_min = box.min;
  item->box_max = box.max;
  item->box_centre = {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2};
  return shape;
}

// Takes over the entity and moves it into the model. The item goes along as its address in number
// form, so the item has to stay where it is in memory while the shape refers to it.
_OfuPosition* CBusMDL::PlaceItemShape(XLeaves* item, ItemShape shape) {
  if (!m_model || item == nullptr || shape.entity == nullptr) return nullptr;
  return KeepItemProps(m_model->AddEntity(std::move(shape.entity)), reinterpret_cast<std::uintptr_t>(item),
                       shape.face_count, shape.first_transparency, item->record().hit_setting);
}

int CBusMDL::ApplyItemMaterial(XLeaves* item, const MaterialColor* colour, int flags) {
  if (!m_model || item == nullptr || item->primitive == nullptr) return 0;
  // A given colour covers the whole shape; with null each face colour block kept in the item is
  // passed instead. The copy in blocks must live until the call returns, since only its data
  // pointer is handed on.
  if (colour != nullptr) return ApplyShapeMaterial(item->primitive, colour, nullptr, 0, flags);
  const std::vector<MaterialColor> blocks = item->face_colours.blocks();
  return ApplyShapeMaterial(item->primitive, nullptr, blocks.data(), static_cast<int>(blocks.size()), flags);
}

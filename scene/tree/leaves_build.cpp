// Rebuilding an item: faces from its generator, then its one shape in the
// 3D model with the colour and transparency of the nearest reference.

#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "scene/host/scene_host.h"
#include "scene/tree/generator_table.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"

namespace {

// Room for the vertex pools of the item being built, kept from item to
// item: a model's open then grows one pair of arrays instead of every
// item's, and each item ends with one exact block per pool.
struct PoolRoom {
  std::vector<ScenePoint> points;
  std::vector<ScenePoint> normals;
};

PoolRoom& pool_room() {
  thread_local PoolRoom kept;
  return kept;
}

void lend_room(std::vector<ScenePoint>& pool, std::vector<ScenePoint>& room) {
  room.clear();
  pool.swap(room);
}

// The pool keeps an exact copy; the room goes back.
void take_room_back(std::vector<ScenePoint>& pool, std::vector<ScenePoint>& room) {
  room.assign(pool.begin(), pool.end());
  pool.swap(room);
}

}  // namespace

int XLeaves::Build(const COBJECTA* source) {
  if (source != nullptr && source != &record_) record_.CopyFrom(source);
  if (record_.kind == kObjectNone) return 0;
  ClearFaces();
  ResetMatrices();
  PoolRoom& room = pool_room();
  lend_room(face_points_, room.points);
  lend_room(face_normals_, room.normals);
  CBusMDL* bridge = host()->Bridge();
  if (bridge != nullptr) bridge->ClearFaceRecords();

  const ItemGenerator generate = generator_for_kind(record_.kind);
  if (generate != nullptr && generate(this) == 1) {
    ParseLimits(record_.limit);
    if (bridge != nullptr) {
      primitive = bridge->BuildPrimitive(this);
      FaceColours colours;
      for (const FaceRecord& face_record : bridge->face_records.records()) colours.push_back(face_record.colour);
      face_colours = std::move(colours);
      if (record_.draw_mode != 1) bridge->SetDrawMode(primitive, record_.draw_mode, record_.line_width);
      ApplyReferenceLook(*bridge);
    }
    face_area = 0;
    for (const XLeaf& face : faces_) face_area += face.area();
  }
  // The face array grew in steps while the generator ran; a model keeps
  // many items, so each keeps only what it holds.
  faces_.shrink_to_fit();
  take_room_back(face_points_, room.points);
  take_room_back(face_normals_, room.normals);
  if (bridge != nullptr) bridge->ClearFaceRecords();
  return 0;
}

void XLeaves::ApplyReferenceLook(CBusMDL& bridge) {
  XTrunk* refer = host()->FindReferAncestor(owner);
  const COBJECTA* refer_head = refer != nullptr && refer->item_count() > 0 ? &refer->head_record() : nullptr;
  const COBJECTA& own_head = owner->head_record();
  if (refer_head != nullptr && refer_head->colour.rgb > 0) {
    bridge.ApplyItemMaterial(this, &refer_head->colour, kMaterialAll & ~kMaterialOpacity);
  } else if (own_head.colour.rgb > 0) {
    bridge.ApplyItemMaterial(this, &own_head.colour, kMaterialAll & ~kMaterialOpacity);
  }
  if (refer_head != nullptr && refer_head->colour.trans > 0) {
    bridge.SetPositionTransparency(primitive, refer_head->colour.trans);
  } else if (own_head.colour.rgb > 0) {
    bridge.SetPositionTransparency(primitive, own_head.colour.trans);
  }
}

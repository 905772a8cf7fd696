// Rebuilding an item: faces from its generator, then its one shape in the
// 3D model with the colour and transparency of the nearest reference.

#include <iterator>
#include <vector>

#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "scene/host/scene_host.h"
#include "scene/tree/generator_table.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"

namespace {

// Room for the faces and vertex pools of the item being built, kept from
// item to item: a model's open then grows one set of arrays instead of
// every item's, and each item ends with one exact block per array.
struct FaceRoom {
  std::vector<XLeaf> faces;
  std::vector<double> points;
  std::vector<ScenePoint> normals;
};

FaceRoom& face_room() {
  thread_local FaceRoom kept;
  return kept;
}

template <class T>
void lend_room(std::vector<T>& pool, std::vector<T>& room) {
  room.clear();
  pool.swap(room);
}

// The pool keeps an exact copy; the room goes back.
template <class T>
void take_room_back(std::vector<T>& pool, std::vector<T>& room) {
  room.assign(std::make_move_iterator(pool.begin()), std::make_move_iterator(pool.end()));
  pool.swap(room);
}

}  // namespace

int XLeaves::Build(const COBJECTA* source) {
  if (source != nullptr && source != &record_) record_.CopyFrom(source);
  if (record_.kind == kObjectNone) return 0;
  ClearFaces();
  ResetMatrices();
  FaceRoom& room = face_room();
  lend_room(faces_, room.faces);
  lend_room(face_points_, room.points);
  lend_room(face_normals_, room.normals);
  CBusMDL* bridge = host()->Bridge();
  if (bridge != nullptr) bridge->ClearFaceRecords();

  const ItemGenerator generate = generator_for_kind(record_.kind);
  if (generate != nullptr && generate(this) == 1) {
    ParseLimits(record_.limit);
    if (bridge != nullptr) {
      primitive = bridge->BuildPrimitive(this);
      bridge->LetItemShapeGiveBack(primitive);
      FaceColours colours;
      for (const FaceRecord& face_record : bridge->face_records.records()) colours.push_back(face_record.colour);
      face_colours = std::move(colours);
      if (record_.draw_mode != 1) bridge->SetDrawMode(primitive, record_.draw_mode, record_.line_width);
      ApplyReferenceLook(*bridge);
    }
    face_area = 0;
    for (const XLeaf& face : faces_) face_area += face.area();
  }
  take_room_back(faces_, room.faces);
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

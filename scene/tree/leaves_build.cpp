// Rebuilding an item: faces from its generator, then its one shape in the
// 3D model with the colour and transparency of the nearest reference.

#include <algorithm>
#include <iterator>
#include <utility>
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

// The pool keeps an exact copy, or nothing when its faces are left out;
// the room goes back.
template <class T>
void take_room_back(std::vector<T>& pool, std::vector<T>& room, bool keep) {
  if (keep) {
    room.assign(std::make_move_iterator(pool.begin()), std::make_move_iterator(pool.end()));
  } else {
    pool.clear();
  }
  pool.swap(room);
}

}  // namespace

int XLeaves::Build(const COBJECTA* source) {
  if (source != nullptr && source != &record_) record_.CopyFrom(source);
  if (record_.kind == kObjectNone) return 0;
  FinishBuild(PrepareBuild());
  return 0;
}

bool XLeaves::BuildsOnAnyThread() const {
  return primitive == nullptr && host()->Bridge() != nullptr && FacesComeFromRecordAlone() &&
         generator_for_kind(record_.kind) != nullptr;
}

ItemShape XLeaves::PrepareBuild() {
  ClearFaces();
  ResetMatrices();
  FaceRoom& room = face_room();
  lend_room(faces_, room.faces);
  lend_room(face_points_, room.points);
  lend_room(face_normals_, room.normals);
  CBusMDL* bridge = host()->Bridge();
  if (bridge != nullptr) bridge->ClearFaceRecords();

  const ItemGenerator generate = generator_for_kind(record_.kind);
  const double area_before = face_area;
  face_area = 0;  // the face adders sum it
  shape_only_ = CanBuildShapeOnly();
  if (shape_only_) left_out_tally_ = {};
  const bool made = generate != nullptr && generate(this) == 1;
  ItemShape shape;
  if (made) {
    ParseLimits(record_.limit);
    if (bridge != nullptr) {
      shape = bridge->MakeItemShape(this);
      FaceColours colours;
      for (const FaceRecord& face_record : bridge->face_records().records()) colours.push_back(face_record.colour);
      face_colours = std::move(colours);
    }
  } else {
    face_area = area_before;
  }
  // As FacesCanBeLeftOut once the shape is placed.
  const bool keep = !(shape.entity != nullptr && FacesComeFromRecordAlone());
  if (shape_only_) {
    shape_only_ = false;
    // No shape after all: the faces are made as a full build makes them.
    if (keep) RerunGenerator(nullptr);
  } else if (!keep) {
    left_out_tally_ = face_tally();
  }
  take_room_back(faces_, room.faces, keep);
  take_room_back(face_points_, room.points, keep);
  take_room_back(face_normals_, room.normals, keep);
  faces_when_asked_ = !keep;
  if (bridge != nullptr) bridge->ClearFaceRecords();
  return shape;
}

void XLeaves::FinishBuild(ItemShape shape) {
  CBusMDL* bridge = host()->Bridge();
  if (bridge == nullptr || shape.entity == nullptr) return;
  primitive = bridge->PlaceItemShape(this, std::move(shape));
  bridge->LetItemShapeGiveBack(primitive);
  if (record_.draw_mode != 1) bridge->SetDrawMode(primitive, record_.draw_mode, record_.line_width);
  ApplyReferenceLook(*bridge);
}

XLeaves::FaceTally XLeaves::face_tally() const {
  if (faces_when_asked_) return left_out_tally_;
  FaceTally tally;
  tally.faces = static_cast<std::int32_t>(faces_.size());
  for (const XLeaf& face : faces_) tally.triangles += std::max(face.vertex_count() - 2, 0);
  return tally;
}

bool XLeaves::CanBuildShapeOnly() const {
  return host()->Bridge() != nullptr && FacesComeFromRecordAlone() && generator_only_adds_faces(*this);
}

bool XLeaves::FacesCanBeLeftOut() const { return primitive != nullptr && FacesComeFromRecordAlone(); }

bool XLeaves::FacesComeFromRecordAlone() const { return record_.paste_count == 0 && host()->CadImportFlag() == 0; }

void XLeaves::RegenerateFaces() {
  faces_when_asked_ = false;  // the generator reads back the faces it adds
  RerunGenerator(nullptr);
  faces_.shrink_to_fit();
  face_points_.shrink_to_fit();
  face_normals_.shrink_to_fit();
}

bool XLeaves::RerunGenerator(const std::function<void(CBusMDL&)>& use) {
  const ItemGenerator generate = generator_for_kind(record_.kind);
  if (generate == nullptr) return false;
  const double measures[] = {bottom_area, volume, length, height, radius, face_area};
  const std::int32_t pen = outline_pen;
  CBusMDL* bridge = host()->Bridge();
  FaceRecordStore records;
  StrokeListStore strokes;
  if (bridge != nullptr) {
    std::swap(bridge->face_records(), records);
    std::swap(bridge->stroke_lists(), strokes);
  }
  const bool made = generate(this) == 1;
  if (bridge != nullptr) {
    if (made && use) use(*bridge);
    std::swap(bridge->face_records(), records);
    std::swap(bridge->stroke_lists(), strokes);
  }
  bottom_area = measures[0];
  volume = measures[1];
  length = measures[2];
  height = measures[3];
  radius = measures[4];
  face_area = measures[5];
  outline_pen = pen;
  return made;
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

// World placement of a trunk: its head item's frame relative to an item of
// its parent (or to the camera), then every item below it.

#include <cfloat>
#include <optional>

#include "common/plan/view_projection.h"
#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/tree/item_name_index.h"
#include "scene/tree/placement.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"

namespace {

// Up to 16 items naming an elder are searched one by one; the 17th makes the index worth building.
constexpr int kElderSearchesWithoutIndex = 16;

ScenePoint point_of(const double* v) { return ScenePoint{v[0], v[1], v[2]}; }

SceneMatrix rotation_z(double degrees) {
  SceneMatrix m;
  mat4_rotation(&m, 'Z', degrees, 1.0);
  return m;
}

}  // namespace

// A null argument leaves that half alone, and components with a fix flag set keep their value.
// Only the record changes; the matrices follow with the next UpdateWorldTransforms.
void XTrunk::SetPlacement(const ScenePoint* position, const ScenePoint* rotation) {
  view->MarkModified(this);
  COBJECTA& head = head_record();
  const double* moved = position != nullptr ? &position->x : nullptr;
  const double* turned = rotation != nullptr ? &rotation->x : nullptr;
  for (int k = 0; k < 3; ++k) {
    if (moved != nullptr && head.fix_flags[k] == 0) head.position[k] = moved[k];
    if (turned != nullptr && head.fix_flags[3 + k] == 0) head.rotation[k] = turned[k];
  }
}

// Computes the placement afresh from the record. This has to run before AttachToElder, which
// multiplies into the same matrix and would apply the elder's frame twice if run again without it.
void XTrunk::ComputeHeadPlacement() {
  XLeaves& h = *head();
  const COBJECTA& r = h.record();
  placement_matrices(point_of(r.position), point_of(r.rotation), &h.placement, nullptr);
}

void XTrunk::AttachToElder() {
  if (parent == nullptr) return;
  XLeaves& h = *head();
  // The elder's frame is read as it stands, so the parent has to be updated before its children.
  const XLeaves& elder = *parent->item(GetElderIndex());
  mat4_multiply(&h.placement, h.placement, elder.world_no_base());
}

void XTrunk::FinishWorldTransforms() {
  XLeaves& h = *head();
  const COBJECTA& r = h.record();
  SceneMatrix base;
  trunk_base_matrices(point_of(r.base_position), point_of(r.base_rotation), &base, nullptr);
  // The base goes into the world matrix only; the placement stays free of it.
  mat4_multiply(&h.world, base, h.placement);
  mat4_transform_point(&h.world_position, h.box_centre, h.world);
  InvalidateItemMatrices();
  // Every item naming an elder looks it up by name: through an index when
  // many do, as a search of all items each would be quadratic.
  int naming = 0;
  for (int i = 1; i < item_count(); ++i) {
    const char* elder = item(i)->record().elder_name;
    naming += elder != nullptr && elder[0] != '\0' ? 1 : 0;
  }
  std::optional<ItemNameIndex> names;
  // FindElder uses the index while this pointer is set, so it covers just the loop below.
  if (naming > kElderSearchesWithoutIndex) elder_index_ = &names.emplace(*this);
  for (int i = 1; i < item_count(); ++i) {
    item(i)->UpdateWorldMatrix();
    item(i)->PushMatrixToModel();
  }
  // The index is a local of this method, so the pointer must be cleared before returning.
  elder_index_ = nullptr;
}

XLeaves* XTrunk::FindElder(const XLeaves* of, const char* name) const {
  if (elder_index_ != nullptr) return elder_index_->Find(of, name);
  for (int i = 1; i < item_count(); ++i) {
    XLeaves* elder = item(i);
    // An item is never its own elder, even if it gives its own name. The first other match below
    // the head wins.
    if (elder != of && str_compare_nocase(elder->record().name, name) == 0) return elder;
  }
  return nullptr;
}

void XTrunk::UpdateWorldTransforms(int recursive) {
  walk_trunks(this, [recursive](XTrunk* t) {
    t->ComputeHeadPlacement();
    t->AttachToElder();
    t->FinishWorldTransforms();
    return recursive == 1;
  });
}

// Marks and places trunks that follow the camera: those with the flag, and those whose parent was
// marked in the same pass. Other trunks keep the transforms they have.
void XTrunk::UpdateCameraFixedTransform() {
  camera_pass = 0;
  if (ItemHasFunctionFlag(0, kFunctionCameraFixed)) {
    ComputeHeadPlacement();
    camera_pass = 1;
    // The placement is read in the camera's frame: y ahead, x right, z up.
    XLeaves& h = *head();
    const ViewProjection* vp = view->Projection();
    // Turns the placement by -90 degrees about z before the view's matrix takes it into the model.
    mat4_multiply(&h.placement, h.placement, rotation_z(-90));
    mat4_multiply(&h.placement, h.placement, vp->view_to_model);
  } else if (parent != nullptr && parent->camera_pass == 1) {
    ComputeHeadPlacement();
    camera_pass = 1;
    AttachToElder();
  }
  if (camera_pass == 1) FinishWorldTransforms();
}

void XTrunk::UpdateCameraFixedTransforms(int recursive) {
  walk_trunks(this, [recursive](XTrunk* t) {
    t->UpdateCameraFixedTransform();
    return recursive == 1;
  });
}

// Extends by one point per item, its world position, not by the size of its box. Passing restart
// other than 1 with a box continues that box, so several trunks can be gathered into one.
int XTrunk::GetItemBounds(ScenePoint* point, BoundingBox* box, int restart) const {
  BoundingBox bounds;
  if (restart == 1 || box == nullptr) {
    // Reversed limits, so that the first point becomes both minimum and maximum.
    bounds.min = ScenePoint{DBL_MAX, DBL_MAX, DBL_MAX};
    bounds.max = ScenePoint{-DBL_MAX, -DBL_MAX, -DBL_MAX};
  } else {
    bounds = *box;
  }
  for (const auto& it : items_) {
    bbox_extend(&bounds, it->world_position);
    if (box != nullptr) *box = bounds;
    // Overwritten in each round, so the caller receives the last item's position.
    if (point != nullptr) *point = it->world_position;
  }
  return item_count();
}

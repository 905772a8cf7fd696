// Stage rows as the model reader hands them over ("stage3" lines and the
// legacy "stage2" entries); every entry makes its own row.
#include "scene/host/scene_host.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/pose_entry_placement.h"
#include "scene/tree/pose_row.h"
#include "scene/tree/xtrunk.h"

void XTrunk::ReadStageRowValues(double duration, double curve, const char* row_name, const ScenePoint& position,
                                const ScenePoint& rotation) {
  if (CountPoseItems(kStageKind) < 1) return;
  PoseRow& row = pose_rows.at(pose_rows.Append());
  row.duration = duration;
  row.curve = curve;
  row.name = row_name != nullptr ? row_name : "";
  row.kind = kStageKind;
  PoseEntry e;
  e.name = "trunk";
  pose_entry_place(e, position, rotation);
  row.entries.push_back(std::move(e));
  if (view == nullptr) return;
  view->MarkModified(this);
  view->NotifyOwner(scene::JCOM_REFRESH_POSE, 0, 0);
}

void XTrunk::ReadStageRowRecord(const COBJECTA& record) {
  ReadStageRowValues(record.colour.specular, 0, record.elder_name, pose_point(record.position),
                     pose_point(record.rotation));
}

// Pose and stage rows as the model reader hands them over, entry by entry
// ("pose3" and "stage3" lines, and the legacy entries in object records).
#include <climits>
#include <cmath>

#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/leaves/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/trunk/pose_row.h"
#include "scene/trunk/xtrunk.h"

namespace {

// Copies both points component by component, because PoseEntry keeps plain arrays of three in x,
// y, z order.
void set_placement(PoseEntry& e, const ScenePoint& position, const ScenePoint& rotation) {
  e.position[0] = position.x;
  e.position[1] = position.y;
  e.position[2] = position.z;
  e.rotation[0] = rotation.x;
  e.rotation[1] = rotation.y;
  e.rotation[2] = rotation.z;
}

ScenePoint point_of(const double (&v)[3]) { return {v[0], v[1], v[2]}; }

// The record's trans value rounded to a row number, saturated.
int row_number_of(double trans) {
  // For values from 0 up this rounds halves upward: 2.4 becomes 2.9 and gives 2, while 2.5 becomes
  // 3.0 and gives 3.
  const double r = std::trunc(trans + 0.5);
  // The negated comparison is also true for NaN, which therefore gives INT_MIN; casting NaN or an
  // out-of-range double to int would be undefined.
  if (!(r > INT_MIN)) return INT_MIN;
  if (!(r < INT_MAX)) return INT_MAX;
  return static_cast<int>(r);
}

}  // namespace

// Called once per item of a row. On an empty pose_rows the numbers 1, 1, -1, 2 make two rows: 1
// starts one, 1 and -1 join it, 2 starts the next. The caller keeps last between calls.
void XTrunk::ReadPoseRowValues(int row_number, double duration, double curve, const char* row_name,
                               const char* item_name, const ScenePoint& position, const ScenePoint& rotation,
                               int* last) {
  const int n = CountPoseItems(kPoseKind);
  if (n < 1 || last == nullptr) return;
  // A negative number continues the last row; with no row yet it starts one.
  const bool continues = (row_number < 0 || row_number == *last) && pose_rows.count() > 0;
  const int index = continues ? pose_rows.count() - 1 : pose_rows.Append();
  PoseRow& row = pose_rows.at(index);
  // Only the call that fills the row sets its duration, curve and name; later calls for the same
  // row have theirs ignored.
  if (row.entries.empty()) {
    row.duration = duration;
    row.curve = curve;
    row.name = row_name != nullptr ? row_name : "";
    row.kind = kPoseKind;
    for (int i = 1; i < item_count(); ++i) {
      if (ItemHasFunctionFlag(i, kFunctionPose) == 0) continue;
      const COBJECTA& r = item(i)->record();
      PoseEntry e;
      // Each pose item starts as skipped at its present placement, until a call names it.
      e.skip = 1;
      e.name = r.name != nullptr ? r.name : "";
      set_placement(e, point_of(r.position), point_of(r.rotation));
      row.entries.push_back(std::move(e));
    }
  }
  for (PoseEntry& e : row.entries) {
    // Case is ignored and the first match ends the loop, so of several items with one name only
    // the first is set. An unknown name changes no entry, but last still moves on.
    if (str_compare_nocase(e.name.c_str(), item_name != nullptr ? item_name : "") != 0) continue;
    set_placement(e, position, rotation);
    e.skip = 0;
    if (view != nullptr) view->MarkModified(this);
    break;
  }
  *last = row_number;
}

// Legacy records carry row data in colour fields: trans is the row number, specular the duration.
// They have no curve, so 0 is passed.
void XTrunk::ReadPoseRowRecord(const COBJECTA& record, int* last) {
  ReadPoseRowValues(row_number_of(record.colour.trans), record.colour.specular, 0, record.elder_name, record.name,
                    point_of(record.position), point_of(record.rotation), last);
}

// Unlike pose rows, every call appends a row of its own with a single entry.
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
  set_placement(e, position, rotation);
  row.entries.push_back(std::move(e));
  // The row is kept without a view; only the notifications are left out.
  if (view == nullptr) return;
  view->MarkModified(this);
  view->NotifyOwner(scene::JCOM_REFRESH_POSE, 0, 0);
}

void XTrunk::ReadStageRowRecord(const COBJECTA& record) {
  ReadStageRowValues(record.colour.specular, 0, record.elder_name, point_of(record.position),
                     point_of(record.rotation));
}

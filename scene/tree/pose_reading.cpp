// Pose rows as the model reader hands them over, entry by entry ("pose3"
// lines and the legacy "pose" and "pose2" entries in object records).
#include <climits>
#include <cmath>

#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/pose_entry_placement.h"
#include "scene/tree/pose_row.h"
#include "scene/tree/xtrunk.h"

namespace {

// The record's trans value rounded to a row number, saturated.
int row_number_of(double trans) {
  const double r = std::trunc(trans + 0.5);
  if (!(r > INT_MIN)) return INT_MIN;
  if (!(r < INT_MAX)) return INT_MAX;
  return static_cast<int>(r);
}

}  // namespace

PoseRow* XTrunk::ReadPoseRowHeader(int row_number, double duration, double curve, const char* row_name, int* last) {
  const int n = CountPoseItems(kPoseKind);
  if (n < 1 || last == nullptr) return nullptr;
  // A negative number continues the last row; with no row yet it starts one.
  const bool continues = (row_number < 0 || row_number == *last) && pose_rows.count() > 0;
  const int index = continues ? pose_rows.count() - 1 : pose_rows.Append();
  PoseRow& row = pose_rows.at(index);
  if (row.entries.empty()) {
    row.duration = duration;
    row.curve = curve;
    row.name = row_name != nullptr ? row_name : "";
    row.kind = kPoseKind;
    for (int i = 1; i < item_count(); ++i) {
      if (ItemHasFunctionFlag(i, kFunctionPose) == 0) continue;
      const COBJECTA& r = item(i)->record();
      row.entries.push_back(pose_entry_of(r.name, r, 1));
    }
  }
  *last = row_number;
  return &row;
}

void XTrunk::ReadPoseRowValues(int row_number, double duration, double curve, const char* row_name,
                               const char* item_name, const ScenePoint& position, const ScenePoint& rotation,
                               int* last) {
  PoseRow* row = ReadPoseRowHeader(row_number, duration, curve, row_name, last);
  if (row == nullptr) return;
  for (PoseEntry& e : row->entries) {
    if (str_compare_nocase(e.name.c_str(), item_name != nullptr ? item_name : "") != 0) continue;
    pose_entry_place(e, position, rotation);
    e.skip = 0;
    if (view != nullptr) view->MarkModified(this);
    break;
  }
}

void XTrunk::ReadPoseRowRecord(const COBJECTA& record, int* last) {
  ReadPoseRowValues(row_number_of(record.colour.trans), record.colour.specular, 0, record.elder_name, record.name,
                    pose_point(record.position), pose_point(record.rotation), last);
}

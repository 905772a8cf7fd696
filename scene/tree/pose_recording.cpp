// Recording the current placements of a trunk's pose items (a pose) or of
// the trunk itself (a stage) into named rows.
#include "scene/host/scene_host.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/pose_entry_placement.h"
#include "scene/tree/pose_row.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"

namespace {

// StorePoseRow accepts these two modes and returns -1 for other values.
constexpr int kStoreAgain = 0;
constexpr int kStoreAppend = 2;

}  // namespace

// A stage depends on item 0 alone, a pose on the items from 1 up. Callers treat a result below 1
// as nothing to record.
int XTrunk::CountPoseItems(int kind) const {
  if (kind != kPoseKind) return ItemHasFunctionFlag(0, kFunctionPose);
  int n = 0;
  for (int i = 1; i < item_count(); ++i) n += ItemHasFunctionFlag(i, kFunctionPose);
  return n;
}

// Builds the new row completely aside and then puts it in place, returning its index, or -1 when
// nothing was stored. Appending ignores the row argument.
int XTrunk::StorePoseRow(int row, int mode, const char* name, double duration, double curve, int kind) {
  const int n = CountPoseItems(kind);
  if (n < 1) return -1;
  const bool again = mode == kStoreAgain && row >= 0 && row < pose_rows.count();
  if (!again && mode != kStoreAppend) return -1;
  GrowPoseRows();
  int target = row;
  PoseRow fresh;
  fresh.kind = kind;
  fresh.duration = duration > 0 ? duration : 0.5;
  fresh.curve = curve > 0 ? curve : 0;
  fresh.name = name != nullptr ? name : "";
  // Storing again keeps the old name, whatever name is passed, and the old from_own_file. A
  // duration or curve of 0 or less counts as not given: -1 over a row of 2 seconds keeps 2.
  if (again) {
    const PoseRow& old = pose_rows.at(row);
    fresh.name = old.name;
    fresh.from_own_file = old.from_own_file;
    if (duration <= 0) fresh.duration = old.duration;
    if (curve <= 0) fresh.curve = old.curve;
  } else {
    target = pose_rows.Append();
  }
  if (kind != kPoseKind) {
    fresh.entries.push_back(pose_entry_of("trunk", head_record(), 0));
  } else {
    for (int i = 1; i < item_count(); ++i) {
      if (ItemHasFunctionFlag(i, kFunctionPose) == 0) continue;
      // Entries refer to items by name, so the name must be unique before it is copied into the
      // entry.
      item(i)->EnsureUniqueName();
      fresh.entries.push_back(pose_entry_of(item(i)->record().name, item(i)->record(), 0));
    }
  }
  // Comes last because it overwrites the row that the old values were read from.
  pose_rows.at(target) = std::move(fresh);
  if (view != nullptr) view->MarkModified(this);
  return target;
}

void XTrunk::StorePoseRowByName(const char* name, double duration, double curve, int recursive, int append,
                                int kind) {
  if (recursive == 1) {
    const ReferHoldersKept kept(view);
    // The inner calls pass recursive as 0, or every trunk visited would start a walk of its own.
    walk_trunks_children_first(
        this, [=](XTrunk* t) { t->StorePoseRowByName(name, duration, curve, 0, append, kind); });
    return;
  }
  if (CountPoseItems(kind) < 1) return;
  bool matched = false;
  // Every row of this kind and name is stored again, not just the first. Storing again never adds
  // rows, so the loop's bound holds.
  for (int i = 0; i < pose_rows.count(); ++i) {
    if (pose_rows.at(i).kind != kind || ComparePoseRowName(i, name) != 0) continue;
    StorePoseRow(i, kStoreAgain, name, duration, curve, kind);
    matched = true;
  }
  // A new row is made only on request and only when no row had the name.
  if (!matched && append == 1) StorePoseRow(0, kStoreAppend, name, duration, curve, kind);
}

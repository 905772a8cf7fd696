// Playing pose and stage rows: one parameter animation per free placement
// component, queued through the view's actions from one time stamp.
#include <algorithm>
#include <cstdio>
#include <string>

#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/pose_row.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"

namespace {

// The index here is also the index into a record's fix flags: 0 to 2 are the position, 3 to 5 the
// rotation.
constexpr const char* kComponentWords[6] = {"dx", "dy", "dz", "rx", "ry", "rz"};

// The action text of one component: "name;dx;now;value;start;duration;curve".
std::string command_text(const std::string& name, int component, double value, double start, double duration,
                         double curve) {
  // The largest double prints under %f as 309 digits, a point and six decimals, 317 characters
  // with a sign, so 330 per number leaves room for the separators and the end.
  char numbers[4 * 330];
  std::snprintf(numbers, sizeof numbers, "%f;%f;%f;%f", value, start, duration, curve);
  return name + ";" + kComponentWords[component] + ";now;" + numbers;
}

}  // namespace

// Queues the row and returns the duration used, or 0 when there are no rows, the row is empty or
// there is no view. An index out of range is clamped: -1 plays the first row.
double XTrunk::PlayPoseRow(int index, double start, double duration, double curve) {
  if (pose_rows.count() == 0) return 0;
  index = std::clamp(index, 0, pose_rows.count() - 1);
  const PoseRow& row = pose_rows.at(index);
  if (row.entries.empty() || view == nullptr) return 0;
  // Taken once before the loops, so that all components of the row are timed from the same moment.
  const platform::LocalTime stamp = view->GetNow();
  // A duration of 0 or less asks for the row's own, and 0.5 stands in when that is not positive
  // either.
  double used = duration > 0 ? duration : row.duration;
  if (used <= 0) used = 0.5;
  // 0 is a real curve, so only a negative argument selects the row's.
  const double used_curve = curve >= 0 ? curve : row.curve;
  for (int e = 0; e < row.count(); ++e) {
    const PoseEntry& entry = row.entries[static_cast<std::size_t>(e)];
    if (entry.skip == 1) continue;
    const int context = e == 0 ? 0 : FindItemByName(entry.name.c_str(), 1);
    if (e != 0 && context == 0) continue;
    XLeaves* it = item(context);
    const COBJECTA& r = it->record();
    for (int k = 0; k < 6; ++k) {
      if (r.fix_flags[k] != 0) continue;
      const double value = k < 3 ? entry.position[k] : entry.rotation[k - 3];
      const std::string text = command_text(entry.name, k, value, start, used, used_curve);
      view->AddActionGroup(text.c_str(), it, stamp);
    }
  }
  return used;
}

double XTrunk::PlayPoseRowByName(const char* name, double start, double duration, int kind, double curve) {
  const int index = FindPoseRow(kind, name);
  if (index < 0) return start;
  return start + PlayPoseRow(index, start, duration, curve);
}

void XTrunk::PlayPoseRowByNameTree(const char* name, double start, int recursive, int kind) {
  walk_trunks(this, [=](XTrunk* t) {
    const int index = t->FindPoseRow(kind, name);
    // Each trunk keeps its own clock, moved on by the duration played: with start 0, a row of 1.5
    // makes the next call on that trunk begin 1.5 later.
    if (index >= 0) t->pose_clock += t->PlayPoseRow(index, t->pose_clock + start, -1, -1);
    return recursive == 1;
  });
}

void XTrunk::StartPoseRow(int index) {
  // Tested here because PlayPoseRow would clamp a wrong index and play another row.
  if (index < 0 || index >= pose_rows.count()) return;
  PlayPoseRow(index, 0, -1, -1);
  if (view != nullptr) view->StartAnimationTimer();
}

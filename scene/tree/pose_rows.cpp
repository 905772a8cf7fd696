// A trunk's pose and stage rows: storage, names and copies.
#include "scene/tree/pose_row.h"

#include <cstdio>
#include <cstring>

#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"

// With capacity 10, a count of 7 returns early since 9 is below 10, while a count of 8 reserves
// 20. An empty array goes from 0 to 10.
void PoseRows::Grow() {
  if (count() + 2 < capacity_) return;
  capacity_ += 10;
  // Reserving can move the rows, so a reference from at() must not be used after a call that may
  // grow this array.
  rows_.reserve(static_cast<std::size_t>(capacity_));
}

int PoseRows::Append() {
  Grow();
  rows_.emplace_back();
  return count() - 1;
}

void PoseRows::Erase(int index) {
  if (index < 0 || index >= count()) return;
  rows_.erase(rows_.begin() + index);
  // Going through Clear resets the capacity too, so the next Append starts again at 10.
  if (rows_.empty()) Clear();
}

void PoseRows::Clear() {
  rows_.clear();
  rows_.shrink_to_fit();
  // Must be reset with the storage, or Grow would go on counting room that has been released.
  capacity_ = 0;
}

void XTrunk::GrowPoseRows() { pose_rows.Grow(); }

// A bad index gives -1, which callers read as a different name, and a null text compares as an
// empty one.
int XTrunk::ComparePoseRowName(int index, const char* text) const {
  if (index < 0 || index >= pose_rows.count()) return -1;
  return str_compare_before_colon(pose_rows.at(index).name.c_str(), text != nullptr ? text : "");
}

// The first row of that kind wins. A pose and a stage may share a name without being confused.
int XTrunk::FindPoseRow(int kind, const char* name) const {
  for (int i = 0; i < pose_rows.count(); ++i)
    if (pose_rows.at(i).kind == kind && ComparePoseRowName(i, name) == 0) return i;
  return -1;
}

// Rewrites the buffer to a free name and returns -1, or returns 1000 if none can be made.
// "walk-007:x" splits into stem "walk", number 7 and tail ":x", so "walk-008:x" is tried first.
int XTrunk::MakeUniquePoseRowName(int kind, char* buffer, int size) const {
  if (buffer == nullptr || size <= 0) return 1000;
  const std::string name(buffer, ::strnlen(buffer, static_cast<std::size_t>(size)));
  const std::size_t colon = name.find(':');
  const std::size_t p = colon == std::string::npos ? name.size() : colon;
  std::string head = name.substr(0, p);
  const std::string tail = name.substr(p);
  int n = 0;
  const auto digit = [&](std::size_t i) { return head[i] >= '0' && head[i] <= '9'; };
  // The length test comes first because the others index back from the end of the head. Exactly
  // three digits after a dash count as a number; "walk-07" is a stem as a whole.
  if (p >= 4 && head[p - 4] == '-' && digit(p - 3) && digit(p - 2) && digit(p - 1)) {
    n = std::stoi(head.substr(p - 3));
    head.resize(p - 4);
  }
  // The suffix never needs more than the four bytes "-NNN" beyond the stem.
  if (head.size() + 4 + tail.size() + 1 > static_cast<std::size_t>(size)) return 1000;
  // Only numbers above the present one are tried, so "walk-999" gives 1000 at once and leaves the
  // buffer as it was.
  while (++n <= 999) {
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s-%03d%s", head.c_str(), n, tail.c_str());
    if (FindPoseRow(kind, buffer) < 0) return -1;
  }
  return 1000;
}

void XTrunk::RenamePoseRow(const char* name, const char* new_name, int recursive) {
  if (recursive == 1) {
    const ReferHoldersKept kept(view);
    walk_trunks_children_first(this, [=](XTrunk* t) { t->RenamePoseRow(name, new_name, 0); });
    return;
  }
  // Unlike the lookups above, this ignores the kind and renames only the first match in each
  // trunk.
  for (int i = 0; i < pose_rows.count(); ++i) {
    if (ComparePoseRowName(i, name) != 0) continue;
    pose_rows.at(i).name = new_name != nullptr ? new_name : "";
    if (view != nullptr) view->MarkModified(this);
    return;
  }
}

int XTrunk::CopyPoseRowsFrom(const XTrunk* source) {
  // Copying from itself changes nothing and still reports the row count; a null source reports 0.
  if (source == nullptr || source == this) return source != nullptr ? pose_rows.count() : 0;
  for (int i = 0; i < source->pose_rows.count(); ++i) {
    const PoseRow& row = source->pose_rows.at(i);
    int target = FindPoseRow(row.kind, row.name.c_str());
    // Since names match up to the colon, source rows "walk:1" and "walk:2" of one kind share a
    // target and the later one stays. Appending cannot disturb the row reference, which belongs to
    // the other trunk.
    if (target < 0) target = pose_rows.Append();
    // The row stays where this trunk's rows are written.
    const bool from_own_file = pose_rows.at(target).from_own_file;
    pose_rows.at(target) = row;
    pose_rows.at(target).from_own_file = from_own_file;
  }
  return source->pose_rows.count();
}

void XTrunk::ReplaceLinePoseRows(const XTrunk* source, bool with_source_own) {
  // Runs backwards because deleting a row shifts the ones after it down.
  for (int r = pose_rows.count() - 1; r >= 0; --r)
    if (!pose_rows.at(r).from_own_file) DeletePoseRow(r);
  if (source == nullptr || source == this) return;
  for (int i = 0; i < source->pose_rows.count(); ++i) {
    const PoseRow& row = source->pose_rows.at(i);
    if (row.from_own_file && !with_source_own) continue;
    // Rows of one name merge, as a copy merges them; never into an own row.
    int target = FindPoseRow(row.kind, row.name.c_str());
    if (target < 0 || pose_rows.at(target).from_own_file) target = pose_rows.Append();
    pose_rows.at(target) = row;
    // The copy counts as a line row here whatever it was in the source, so the next replacement
    // removes it again.
    pose_rows.at(target).from_own_file = false;
  }
}

void XTrunk::DeletePoseRow(int index) { pose_rows.Erase(index); }

// Empties the row but keeps its place, so the indices of other rows stay valid. PlayPoseRow
// returns 0 for a row without entries.
void XTrunk::FreePoseRow(int index) {
  if (index < 0 || index >= pose_rows.count()) return;
  PoseRow& row = pose_rows.at(index);
  row.name.clear();
  row.entries.clear();
}

void XTrunk::ClearPoseRows() { pose_rows.Clear(); }

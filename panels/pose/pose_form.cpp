/*
 * Carries out the pose window's commands on plain data. Row commands act on the selected trunk,
 * stage commands go through the root or over the whole table, and those that change names rebuild
 * the lists with RefreshLists. The lists hold names, not indices, so a line is turned back into a
 * row with FindPoseRow at the moment of use. current_row and current_stage carry the choice across
 * a rebuild and must be set before it. The caller fills controls from the widgets before a command
 * and shows them again afterwards.
 */
#include "panels/pose/pose_form.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/text/decimal_parse.h"
#include "common/text/heap_string.h"
#include "common/text/number_text.h"
#include "panels/pose/pose_names.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "scene/tree/pose_row.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace pose {

namespace {

constexpr int kMinFontSize = 10, kMaxFontSize = 32;
constexpr int kStoreAgain = 0, kStoreAppend = 2;

std::string sj(const char* utf8) { return platform::utf8_to_cp932(utf8); }

double read_number(const std::string& text) { return text_to_double(text); }

// Selected lines in ascending order, without duplicates or lines outside the list: {3, 1, 3, 9} in
// a list of five names gives {1, 3}. Callers can therefore index names with the result unchecked.
std::vector<int> sorted_selection(const NameList& list) {
  std::vector<int> lines;
  for (int line : list.selected)
    if (line >= 0 && line < static_cast<int>(list.names.size())) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

int find_line(const NameList& list, const std::string& name) {
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < list.names.size(); ++i)
    if (same_name(list.names[i], name)) return static_cast<int>(i);
  return -1;
}

}  // namespace

int clamp_font_size(int size) { return std::clamp(size, kMinFontSize, kMaxFontSize); }

PoseForm::PoseForm(XView& view, AskName ask_name) : view_(view), ask_name_(std::move(ask_name)) {}

// Index 0 is refused along with negative ones, so the row commands do nothing while the root is
// selected.
XTrunk* PoseForm::Trunk() const {
  const int index = view_.SelectedTrunk();
  return index > 0 ? view_.GetTrunk(index) : nullptr;
}

double PoseForm::EditTime() const { return read_number(controls.time); }
double PoseForm::EditCurve() const { return read_number(controls.curve); }

// A tab other than 0 or 1, such as the -1 of an empty tab bar, keeps the old kind, but the lists
// are still rebuilt.
void PoseForm::SetKind(int tab) {
  if (tab == 0 || tab == 1) kind = tab;
  RefreshLists();
}

void PoseForm::RefreshLists() {
  controls.stages.clear();
  controls.stages.names = stage_names(view_, kind);
  RefillRowList();
  // The old line number means nothing after a rebuild, so the current stage is found again by
  // name, and forgotten when its name is gone.
  const int line = find_line(controls.stages, current_stage);
  if (line >= 0)
    controls.stages.select_only(line);
  else
    current_stage.clear();
}

void PoseForm::ShowRow(const XTrunk& trunk, int row) {
  const PoseRow& r = trunk.pose_rows.at(row);
  controls.name = current_row;
  controls.time = num_text(r.duration, 1);
  controls.curve = num_text(r.curve, 1);
}

void PoseForm::RefillRowList() {
  controls.rows.clear();
  // Cleared before the trunk is looked at, so that without a selected trunk, or without a current
  // row, no values of an earlier row stay in the edits.
  controls.name.clear(), controls.time.clear(), controls.curve.clear();
  const XTrunk* trunk = Trunk();
  if (trunk == nullptr) return;
  controls.rows.names = row_names(*trunk, kind);
  const int row = current_row.empty() ? -1 : trunk->FindPoseRow(kind, current_row.c_str());
  const int line = find_line(controls.rows, current_row);
  if (row >= 0 && line >= 0) {
    controls.rows.select_only(line);
    ShowRow(*trunk, row);
  } else {
    current_row.clear();
  }
}

// The caret line decides, not the selection: with several lines selected, the one under the caret
// is shown and, with immediate_run, started.
void PoseForm::ChooseRow() {
  XTrunk* trunk = Trunk();
  if (trunk == nullptr || !controls.rows.caret_in_list()) return;
  current_row = controls.rows.names[static_cast<std::size_t>(controls.rows.caret)];
  const int row = trunk->FindPoseRow(kind, current_row.c_str());
  if (row < 0) {
    current_row.clear();
    return;
  }
  ShowRow(*trunk, row);
  if (controls.immediate_run) trunk->StartPoseRow(row);
}

void PoseForm::ChooseStage() {
  if (!controls.stages.caret_in_list()) return;
  current_stage = controls.stages.names[static_cast<std::size_t>(controls.stages.caret)];
  if (controls.immediate_run) PlayStage(current_stage);
}

void PoseForm::NewRow() {
  XTrunk* trunk = Trunk();
  if (trunk == nullptr) return;
  std::string name = stored_name(controls.name);
  if (trunk->FindPoseRow(kind, name.c_str()) >= 0) {
    // stored_name has cut the name to kMaxNameBytes, so the copy fits and the zeroed buffer keeps
    // its terminator. The buffer replaces the name only when MakeUniquePoseRowName returns a
    // negative number.
    char buffer[kMaxNameBytes + 1] = {};
    std::memcpy(buffer, name.data(), name.size());
    if (trunk->MakeUniquePoseRowName(kind, buffer, sizeof buffer) < 0) name = buffer;
  }
  trunk->StorePoseRow(0, kStoreAppend, name.c_str(), EditTime(), EditCurve(), kind);
  // Set before the refresh, which then selects the new row and shows its values.
  current_row = name;
  RefreshLists();
}

// The line must lie within the list; it is not checked here. The name is looked up afresh on each
// call, so the answer still holds after rows have been deleted.
int PoseForm::LineRow(const XTrunk& trunk, int line) const {
  return trunk.FindPoseRow(kind, controls.rows.names[static_cast<std::size_t>(line)].c_str());
}

int PoseForm::CaretRow(XTrunk& trunk) {
  if (!controls.rows.caret_in_list()) return -1;
  current_row = controls.rows.names[static_cast<std::size_t>(controls.rows.caret)];
  const int row = trunk.FindPoseRow(kind, current_row.c_str());
  if (row < 0) current_row.clear();
  return row;
}

void PoseForm::RewriteRows() {
  XTrunk* trunk = Trunk();
  if (trunk == nullptr) return;
  // Only duration and curve are rewritten, never the name. A single selected line goes through
  // StorePoseRow by way of the caret; several lines get the two values set directly, and the trunk
  // is marked for each row found.
  const double time = EditTime(), curve = EditCurve();
  const std::vector<int> lines = sorted_selection(controls.rows);
  if (lines.empty()) return;
  if (lines.size() == 1) {
    const int row = CaretRow(*trunk);
    if (row < 0) return;
    trunk->StorePoseRow(row, kStoreAgain, nullptr, time, curve, kind);
    return;
  }
  for (int line : lines) {
    const int row = LineRow(*trunk, line);
    if (row < 0) continue;
    trunk->pose_rows.at(row).duration = time;
    trunk->pose_rows.at(row).curve = curve;
    view_.MarkModified(trunk);
  }
}

void PoseForm::DeleteRows() {
  XTrunk* trunk = Trunk();
  if (trunk == nullptr) return;
  const std::vector<int> lines = sorted_selection(controls.rows);
  if (lines.empty()) return;
  if (lines.size() == 1) {
    const int row = CaretRow(*trunk);
    if (row < 0) return;
    trunk->DeletePoseRow(row);
  } else {
    // Deleting a row can shift the indices of the others, so each line is resolved by name just
    // before its own deletion. The list itself stays as it was until RefreshLists below, which
    // keeps the line numbers good.
    for (int line : lines) {
      const int row = LineRow(*trunk, line);
      if (row >= 0) trunk->DeletePoseRow(row);
    }
  }
  view_.MarkModified(trunk);
  current_row.clear();
  RefreshLists();
  view_.Redraw(0);
}

void PoseForm::PlayRows() {
  XTrunk* trunk = Trunk();
  if (trunk == nullptr) return;
  // The rows play one after another in list order. Each PlayPoseRow result is added to the start
  // of the next: results of 2 and 3 put the first three rows at 0, 2 and 5.
  double start = 0;
  for (int line : sorted_selection(controls.rows)) {
    const int row = LineRow(*trunk, line);
    if (row < 0) continue;
    const PoseRow& r = trunk->pose_rows.at(row);
    start += trunk->PlayPoseRow(row, start, r.duration, r.curve);
  }
  view_.StartAnimationTimer();
}

std::optional<std::string> PoseForm::AskFreeName(std::string shown, const char* caption_utf8,
                                                 const std::string* unchanged) {
  // Asks until the name is free among the listed stages, showing the refused name again each time.
  // Cancel, an empty name, or the unchanged name apart from case ends without a result, and the
  // callers then change nothing.
  for (;;) {
    const std::optional<std::string> entered = ask_name_ ? ask_name_(shown) : std::nullopt;
    if (!entered) return std::nullopt;
    std::string name = stored_name(*entered);
    if (name.empty()) return std::nullopt;
    if (unchanged != nullptr && str_compare_nocase(name.c_str(), unchanged->c_str()) == 0) return std::nullopt;
    if (find_line(controls.stages, name) < 0) return name;
    platform::message_box(name + sj("\r\nは既に使われています。"), sj(caption_utf8), platform::kMbOk);
    shown = name;
  }
}

void PoseForm::NewStage() {
  XTrunk* root = view_.RootTrunk();
  if (root == nullptr) return;
  const std::string base = controls.stages.caret_in_list()
                               ? controls.stages.names[static_cast<std::size_t>(controls.stages.caret)]
                               : std::string(kDefaultStageName);
  const std::string proposed = unique_stage_name(base, controls.stages.names);
  // Read before the dialog opens, since the lists and edits can be refilled while it waits.
  const double time = EditTime(), curve = EditCurve();
  const std::optional<std::string> name = AskFreeName(proposed, "新規ステージ", nullptr);
  if (!name) return;
  root->StorePoseRowByName(name->c_str(), time, curve, 1, 1, kind);
  current_stage = *name;
  RefreshLists();
}

void PoseForm::RewriteStage(bool add_missing) {
  XTrunk* root = view_.RootTrunk();
  if (root == nullptr || !controls.stages.caret_in_list()) return;
  // A reference into the list: RefreshLists empties that list, so the name must not be used after
  // it. The refresh is needed only when rows may have been added, as a plain rewrite changes no
  // names.
  const std::string& name = controls.stages.names[static_cast<std::size_t>(controls.stages.caret)];
  root->StorePoseRowByName(name.c_str(), EditTime(), EditCurve(), 1, add_missing ? 1 : 0, kind);
  if (add_missing) RefreshLists();
}

void PoseForm::DeleteStages() {
  XTrunk* root = view_.RootTrunk();
  if (root == nullptr || !controls.stages.caret_in_list()) return;
  const std::vector<int> lines = sorted_selection(controls.stages);
  const bool one = lines.size() == 1;
  const char* caption = kind == 0 ? "ポーズの削除" : "ステージの削除";
  const char* text = kind == 0 ? (one ? "このポーズを消します。" : "選択されているポーズを全部消します。")
                               : (one ? "このステージを消します。" : "選択されているステージを全部消します。");
  if (platform::message_box(sj(text), sj(caption), platform::kMbOkCancel) != platform::kIdOk) return;
  // Trunks that lose rows are marked so that a save keeps the deletion.
  std::vector<int> before(static_cast<std::size_t>(view_.TrunkCount()));
  for (int t = 0; t < view_.TrunkCount(); ++t) before[static_cast<std::size_t>(t)] = view_.GetTrunk(t)->pose_rows.count();
  for (int line : lines)
    view_.DeletePoseRows(root, controls.stages.names[static_cast<std::size_t>(line)].c_str(), kind);
  // A changed row count is the sign of a deletion: a trunk that goes from 4 rows to 3 is marked,
  // one that stays at 4 is not.
  for (int t = 0; t < view_.TrunkCount(); ++t)
    if (view_.GetTrunk(t)->pose_rows.count() != before[static_cast<std::size_t>(t)]) view_.MarkModified(view_.GetTrunk(t));
  current_stage.clear();
  RefreshLists();
}

void PoseForm::RenameStage() {
  XTrunk* root = view_.RootTrunk();
  if (root == nullptr || !controls.stages.caret_in_list()) return;
  // A copy, because the list may be rebuilt while the name dialog is open, and a reference into it
  // would then dangle.
  const std::string old = controls.stages.names[static_cast<std::size_t>(controls.stages.caret)];
  const std::optional<std::string> name = AskFreeName(old, "新しいステージ名称", &old);
  if (!name) return;
  root->RenamePoseRow(old.c_str(), name->c_str(), 1);
  current_stage = *name;
  RefreshLists();
}

// All clocks go back to 0 first, and every name starts at 0, so several stages run together,
// unlike the chain in PlayRows. Only the part of a name before its colon is passed on, the part by
// which names are compared.
void PoseForm::PlayNames(const std::vector<std::string>& names) {
  XTrunk* root = view_.RootTrunk();
  if (root == nullptr) return;
  for (int t = 0; t < view_.TrunkCount(); ++t) view_.GetTrunk(t)->pose_clock = 0;
  for (const std::string& name : names) {
    if (name.empty()) continue;
    const std::string head = name.substr(0, static_cast<std::size_t>(str_colon_pos(name.c_str())));
    root->PlayPoseRowByNameTree(head.c_str(), 0, 1, kind);
  }
  view_.StartAnimationTimer();
}

void PoseForm::PlayStages() {
  std::vector<std::string> names;
  for (int line : sorted_selection(controls.stages)) names.push_back(controls.stages.names[static_cast<std::size_t>(line)]);
  PlayNames(names);
}

void PoseForm::PlayStage(const std::string& name) {
  if (!name.empty()) PlayNames({name});
}

void PoseForm::ApplyFontSize() {
  font_size = clamp_font_size(font_size);
  WriteFontSize();
}

void PoseForm::WriteFontSize() { controls.font_size = std::to_string(font_size); }

bool PoseForm::Enter(bool focus_in_font_size) {
  if (focus_in_font_size) {
    // Text that is no number reads as 0 and ends at the smallest size, 10; "99" ends at 32. The
    // edit is rewritten with the size in use.
    font_size = std::atoi(controls.font_size.c_str());
    ApplyFontSize();
    return true;
  }
  XTrunk* trunk = Trunk();
  if (trunk == nullptr) return false;
  const int row = current_row.empty() ? -1 : trunk->FindPoseRow(kind, current_row.c_str());
  if (row < 0) {
    current_row.clear();
    return false;
  }
  std::string name = stored_name(controls.name);
  if (name.empty()) name = kDefaultStageName;
  // The row itself is skipped, so keeping its name does not count as a clash. One other row of the
  // same kind with that name is enough to ask for a unique one.
  for (int r = 0; r < trunk->pose_rows.count(); ++r) {
    if (r == row || trunk->pose_rows.at(r).kind != kind || !same_name(trunk->pose_rows.at(r).name, name)) continue;
    char buffer[kMaxNameBytes + 1] = {};
    std::memcpy(buffer, name.data(), name.size());
    if (trunk->MakeUniquePoseRowName(kind, buffer, sizeof buffer) < 0) name = buffer;
    break;
  }
  PoseRow& target = trunk->pose_rows.at(row);
  current_row = name;
  target.name = name;
  const double time = EditTime();
  // Zero, negative or unreadable time keeps the old duration, while the curve is taken as it
  // reads. False is returned even after a change, because the result only tells whether the font
  // size was applied.
  if (time > 0) target.duration = time;
  target.curve = EditCurve();
  view_.MarkModified(trunk);
  RefreshLists();
  return false;
}

void PoseForm::ImportRows(const std::string& path) {
  XTrunk* trunk = Trunk();
  if (trunk == nullptr || path.empty()) return;
  // Only a result of 1 marks the trunk as modified; the lists are rebuilt either way.
  if (view_.ImportPoseRows(trunk, path.c_str()) == 1) view_.MarkModified(trunk);
  RefreshLists();
}

}  // namespace pose

/*
 * Keeps the view's command sets and a plain copy of the window's controls in step. The window
 * fills controls before an action and shows them again afterwards; the methods here read them,
 * change the sets through XView and then mostly call RefreshList. That call sorts the sets, so an
 * index held from before it may mean another set. Names and lines are kept as Shift-JIS bytes.
 */
#include "panels/excom/excom_form.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "common/draw/desktop.h"
#include "common/plan/view_projection.h"
#include "common/text/decimal_parse.h"
#include "common/text/number_text.h"
#include "platform/text_codec.h"
#include "xview/core/xview.h"

namespace {

std::string number(double value) { return num_text(value, 1); }

// An index of -1 stands for no current set and fails here like one past the end.
bool valid(const XView& view, int index) {
  return index >= 0 && index < static_cast<int>(view.excom_sets.size());
}

// Strips tabs, commas and spaces from both ends and leaves those inside: "\ta, b," becomes "a, b".
std::string_view trimmed(std::string_view line) {
  constexpr std::string_view kTrim = "\t, ";
  const std::size_t first = line.find_first_not_of(kTrim);
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(kTrim) - first + 1);
}

// Splits at each CR or LF and drops empty pieces, so CR LF makes no extra line and blank lines
// vanish: "a\r\n\r\nb" gives "a" and "b".
std::vector<std::string> text_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string set_title(int index, const ExcomSet& set) {
  // At least three digits, so 7 gives "007)"; the longest int with its bracket also fits into the
  // 16 bytes.
  char head[16];
  std::snprintf(head, sizeof head, "%03d)", index);
  return std::string(head) + "[" + number(set.start_delay) + "][" + number(set.duration) + "] " + set.name;
}

}  // namespace

std::string excom_list_line(int index, const ExcomSet& set) { return set_title(index, set); }

std::string viewpoint_line(const double eye[3], const double look_at[3], double seconds, double lens) {
  std::string line = "chcpos";
  for (const double value : {eye[0], eye[1], eye[2], look_at[0], look_at[1], look_at[2], seconds, lens})
    line += "\t" + number(num_snap_zero(value));
  return line + "\t;";
}

int ExcomForm::current() const { return view_.excom_current; }

void ExcomForm::ShowSet(int index) {
  if (!valid(view_, index)) {
    controls.name.clear();
    controls.start_delay = controls.duration = "0";
    return;
  }
  ExcomSet& set = view_.excom_sets[static_cast<std::size_t>(index)];
  controls.name = set.name;
  controls.start_delay = number(set.start_delay);
  controls.duration = number(set.duration);
  controls.command_text.clear();
  for (std::string& line : set.lines) {
    line = std::string(trimmed(line));
    controls.command_text += line + "\r\n";
  }
}

void ExcomForm::RefreshList() {
  // Blanks the name and delays first, so they are already cleared if there turn out to be no sets.
  ShowSet(-1);
  // Sorting moves sets about, so the returned index replaces the current one.
  view_.excom_current = view_.SortExcomSets(view_.excom_current);
  controls.list.clear();
  controls.selected.clear();
  if (view_.excom_sets.empty()) {
    view_.excom_current = -1;
    return;
  }
  for (std::size_t i = 0; i < view_.excom_sets.size(); ++i)
    controls.list.push_back(excom_list_line(static_cast<int>(i), view_.excom_sets[i]));
  // Falls back to the first set when the index is out of range, for instance after the last set
  // was deleted.
  if (!valid(view_, view_.excom_current)) view_.excom_current = 0;
  // A selection of several sets shrinks to the current one here.
  controls.selected = {view_.excom_current};
  ShowSet(view_.excom_current);
}

void ExcomForm::SelectionChanged(int caret) {
  if (!valid(view_, caret)) return;
  view_.excom_current = caret;
  ShowSet(caret);
  if (controls.direct_run == 0) return;
  view_.RunExcomSet(caret);
  view_.StartAnimationTimer();
}

void ExcomForm::RunSelected(platform::WindowHandle commander) { view_.PlayExcomSets(controls.selected, commander); }

int ExcomForm::RecordViewpoint() {
  // Read before the camera test, so the typed time is kept even if nothing is recorded.
  eye_time = text_to_double(controls.eye_time);
  const ViewProjection* camera = view_.projection;
  if (camera == nullptr) return -1;
  const double eye[3] = {camera->eye.x, camera->eye.y, camera->eye.z};
  const double look_at[3] = {camera->look_at.x, camera->look_at.y, camera->look_at.z};
  const std::string line = viewpoint_line(eye, look_at, eye_time, camera->lens);
  const int index = view_.CreateExcomSet(nullptr, 0, 0);
  view_.AddExcomLine(index, line.c_str());
  // Made current before RefreshList so that the sort can follow the new set; the index may differ
  // afterwards, which is why excom_current is returned and not index.
  view_.excom_current = index;
  RefreshList();
  return view_.excom_current;
}

void ExcomForm::DeleteCurrent() {
  if (!valid(view_, view_.excom_current)) return;
  view_.DeleteExcomSet(view_.excom_current);
  RefreshList();
}

// Each set becomes an "excoms" line with tab-separated name and delays, then its lines between
// braces, each led by "excom;". Indices that are no longer valid are skipped.
std::string ExcomForm::CopyText() const {
  std::string text;
  for (const int index : controls.selected) {
    if (!valid(view_, index)) continue;
    const ExcomSet& set = view_.excom_sets[static_cast<std::size_t>(index)];
    text += "excoms\t" + set.name + "\t" + number(set.start_delay) + "\t" + number(set.duration) + "\r\n{\r\n";
    for (const std::string& line : set.lines) text += "excom;\t" + line + "\r\n";
    text += "}\r\n";
  }
  return text;
}

bool ExcomForm::Copy() const { return clipboard_put_text(CopyText().c_str(), 0) != 0; }

void ExcomForm::PasteText(const std::string& text) {
  if (!text.empty()) view_.PasteExcomText(text.c_str());
  RefreshList();
}

void ExcomForm::Paste() {
  std::string text;
  // A failed read must not paste leftovers; with empty text PasteText just makes the list again.
  if (!view_.ReadClipboardText(text, 0)) text.clear();
  PasteText(text);
}

// Applies the focused control to the selection: one selected set can take any field, several take
// a delay alone. RefreshList then shows the result and reselects the current set.
void ExcomForm::Enter(ExcomFocus focus) {
  if (focus == ExcomFocus::kFontHeight) {
    controls.font_height = std::to_string(ApplyFont(std::atoi(controls.font_height.c_str())));
    return;
  }
  if (controls.selected.empty()) return;
  const auto field = [](const std::string& text) { return text_to_double(text); };
  if (controls.selected.size() == 1) {
    const int index = view_.excom_current;
    if (!valid(view_, index)) return;
    std::string name;
    // Fields without the focus go to EditExcomSet as -1, and the name as null.
    double start_delay = -1, duration = -1;
    switch (focus) {
      case ExcomFocus::kName:
        name = controls.name;
        break;
      case ExcomFocus::kStartDelay:
        start_delay = field(controls.start_delay);
        break;
      case ExcomFocus::kDuration:
        duration = field(controls.duration);
        break;
      // Command text and kOther both end here: the set's lines are replaced by those in the
      // control, without the blank ones.
      default: {
        std::vector<std::string>& lines = view_.excom_sets[static_cast<std::size_t>(index)].lines;
        lines = text_lines(controls.command_text);
        break;
      }
    }
    view_.EditExcomSet(index, name.empty() ? nullptr : name.c_str(), start_delay, duration);
  } else if (focus == ExcomFocus::kStartDelay || focus == ExcomFocus::kDuration) {
    const bool delay = focus == ExcomFocus::kStartDelay;
    const double value = field(delay ? controls.start_delay : controls.duration);
    for (const int index : controls.selected)
      view_.EditExcomSet(index, nullptr, delay ? value : -1, delay ? -1 : value);
  }
  RefreshList();
}

int ExcomForm::ApplyFont(int height) {
  font_height = std::clamp(height, kMinFontHeight, kMaxFontHeight);
  controls.font_height = std::to_string(font_height);
  return font_height;
}

std::string ExcomForm::DueTitle(int index) const {
  // The literals are UTF-8 while set names are Shift-JIS, so they are converted before being
  // joined.
  if (!valid(view_, index)) return platform::utf8_to_cp932("ＥＸコマンダー");
  return set_title(index, view_.excom_sets[static_cast<std::size_t>(index)]) + platform::utf8_to_cp932(" （実行中）");
}

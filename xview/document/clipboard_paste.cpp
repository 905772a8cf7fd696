// Pasting clipboard text: recognising model text and exchange text by
// their first telling line, and reading model text under the current
// trunk.
#include <cstddef>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/text/heap_string.h"
#include "common/text/text_lines.h"
#include "common/text/tokenizer.h"
#include "platform/prompts.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/document/line_word.h"

namespace {

constexpr const char* kUnknownFormText =  // "クリップボードに上がっているデータは書式不明です。"
    "\x83\x4e\x83\x8a\x83\x62\x83\x76\x83\x7b\x81\x5b\x83\x68\x82\xc9\x8f\xe3\x82\xaa\x82\xc1\x82\xc4\x82\xa2\x82\xe9"
    "\x83\x66\x81\x5b\x83\x5e\x82\xcd\x8f\x91\x8e\xae\x95\x73\x96\xbe\x82\xc5\x82\xb7\x81\x42";
constexpr const char* kUnknownFormCaption = "\x93\xc7\x82\xdf\x82\xc8\x82\xa2";  // "読めない"

enum class ClipboardForm { kUnknown, kModel, kExchange };

bool StartsWithNoCase(std::string_view text, const char* prefix) {
  const int n = str_length(prefix);
  return static_cast<int>(text.size()) >= n && str_compare_nocase_n(text.data(), prefix, n) == 0;
}

bool IsPathStart(std::string_view line) {
  return StartsWithNoCase(line, "http:") || line.starts_with("\\\\") || (line.size() >= 3 && line.substr(1, 2) == ":\\");
}

ClipboardForm LineForm(std::string_view line) {
  if (StartsWithNoCase(line, "!trunk")) return ClipboardForm::kExchange;
  if (StartsWithNoCase(line, "trunk") || StartsWithNoCase(line, "refer") || StartsWithNoCase(line, "ProjectSet") ||
      IsPathStart(line))
    return ClipboardForm::kModel;
  return ClipboardForm::kUnknown;
}

ClipboardForm TextForm(const std::string& text) {
  int pos = 0;
  while (pos >= 0 && text[static_cast<std::size_t>(pos)] != '\0') {
    int len = 0;
    const int next = text_next_line(text.c_str(), pos, &len);
    const ClipboardForm form = LineForm(std::string_view(text).substr(static_cast<std::size_t>(pos), len));
    if (form != ClipboardForm::kUnknown) return form;
    pos = next;
  }
  return ClipboardForm::kUnknown;
}

// The field from `start` up to TAB, ",", CR or LF, whole at any length.
std::string LeadingPath(const std::string& text, std::size_t start) {
  if (start >= text.size()) return {};
  const std::size_t end = text.find_first_of("\t,\r\n", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

int XView::LoadClipboardModel() {
  std::string text;
  if (!ReadClipboardText(text, 0)) return 0;
  switch (TextForm(text)) {
    case ClipboardForm::kModel:
      PasteModelText();
      return 1;
    case ClipboardForm::kExchange:
      ReceiveCadFigure();
      return 1;
    case ClipboardForm::kUnknown:
      break;
  }
  return 0;
}

int XView::PasteModelText() {
  std::string text;
  if (!ReadClipboardText(text, 0)) return 1;
  // The named project folder holds for this paste only, so that pasted text
  // can never choose where a later save writes.
  std::string project;
  if (StartsWithNoCase(text, "ProjectSet")) {
    project = LeadingPath(text, 11);
  } else if (IsPathStart(text)) {
    const std::string path = LeadingPath(text, 0);
    if (!path.empty()) text = "refer,,,,,,,,,,,,,,,,,,,,,,,,,,,,,ReferF clip,,R;;" + path + "\r\n";
  }
  PushFolder(project.empty() ? nullptr : project.c_str());
  not_real_reading = 0;
  ReleaseBlockStack(1);
  if (GetTrunk(current_trunk) == nullptr) current_trunk = 0;
  XTrunk* target = GetTrunk(current_trunk);
  const std::size_t target_lines = target != nullptr ? target->ending_lines.size() : 0;
  const int target_children = target != nullptr ? target->child_count() : 0;
  // The text's closing lines are told apart from the target's own.
  const bool target_turn_real = target != nullptr && std::exchange(target->ending_lines_turn_real, false);
  // Clipboard text ends at its first zero byte: the program's own copies
  // carry zero bytes after the text.
  ParseTextUnder(target, text.substr(0, text.find('\0')));
  // The text's closing lines stay with the trunk pasted last, not with the
  // end of the target's file; a reference's own file is never given them,
  // nor a not-real trunk, which goes.
  XTrunk* last = nullptr;
  for (int i = target != nullptr ? target->child_count() - 1 : -1; i >= target_children && last == nullptr; --i)
    if (target->child(i)->not_real == 0) last = target->child(i);
  if (last != nullptr && last->IsRefer() == 0) {
    std::vector<std::string>& from = target->ending_lines;
    std::vector<std::string>& to = last->ending_lines;
    const auto first = from.begin() + static_cast<std::ptrdiff_t>(target_lines);
    last->ending_lines_turn_real = turn_real_after(last->ending_lines_turn_real, std::span(first, from.end()),
                                                   std::exchange(target->ending_lines_turn_real, false));
    to.insert(to.end(), std::make_move_iterator(first), std::make_move_iterator(from.end()));
    from.erase(first, from.end());
  }
  if (target != nullptr) {
    const std::span text_lines(target->ending_lines.begin() + static_cast<std::ptrdiff_t>(target_lines),
                               target->ending_lines.end());
    target->ending_lines_turn_real = turn_real_after(target_turn_real, text_lines, target->ending_lines_turn_real);
  }
  LoadRefers(target, 1);
  RemoveNotRealTrunks();
  not_real_reading = 0;
  PopFolder();
  return 1;
}

void XView::ReportUnknownClipboardForm() { platform::message_box(kUnknownFormText, kUnknownFormCaption); }

platform::LResult XView::PasteFromClipboard() {
  current_trunk = 0;
  const int pasted = LoadClipboardModel();
  if (root != nullptr) root->UpdateWorldTransforms(1);
  if (pasted == 0) ReportUnknownClipboardForm();
  if (bridge != nullptr) bridge->RequestReinitialize();
  RefreshDisplayFlags();
  Redraw(1);
  NotifyOwner(JCOM_REFRESH_TREE, 0, 2, JCOM_REFRESH_EXCOM, 0, 0, 0, 0, 0, 0);
  return 0;
}

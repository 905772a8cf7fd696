#pragma once
// The stage and pose window without its widgets: the kind (tab), the row
// list of the selected trunk and the stage list of the whole model, the
// edits, and every command of the window.

#include <functional>
#include <optional>
#include <string>
#include <vector>

class XView;
class XTrunk;

namespace pose {

// One list box: its names (shown with a leading blank), the selected lines
// and the caret line (-1 none).
struct NameList {
  std::vector<std::string> names;
  std::vector<int> selected;
  int caret = -1;
  bool caret_in_list() const { return caret >= 0 && caret < static_cast<int>(names.size()); }
  void clear() { names.clear(), selected.clear(), caret = -1; }
  void select_only(int line) { selected = {line}, caret = line; }
};

struct PoseControls {
  NameList rows, stages;
  std::string name, time, curve;  // edits of the upper part (Shift-JIS)
  std::string font_size;
  bool immediate_run = true;
};

int clamp_font_size(int size);

class PoseForm {
 public:
  // The name dialog: the text to show, the entered text or none on Cancel.
  using AskName = std::function<std::optional<std::string>(const std::string& shown)>;

  PoseForm(XView& view, AskName ask_name);

  int kind = 0;
  std::string current_row, current_stage;
  int font_size = 24;
  PoseControls controls;

  // The selected trunk, never the root; null when none.
  XTrunk* Trunk() const;

  void SetKind(int tab);
  void RefreshLists();
  void RefillRowList();
  // Selection changes of the lists: the caret line becomes current.
  void ChooseRow();
  void ChooseStage();

  void NewRow();
  void RewriteRows();
  void DeleteRows();
  void PlayRows();

  void NewStage();
  void RewriteStage(bool add_missing);
  void DeleteStages();
  void RenameStage();
  void PlayStages();
  void PlayStage(const std::string& name);

  // Enter: with the focus in the font-size edit the size is applied (true
  // then); otherwise the edits rename and retime the current row.
  bool Enter(bool focus_in_font_size);
  // A dropped model file lends its rows to the selected trunk.
  void ImportRows(const std::string& path);

  void ApplyFontSize();
  void WriteFontSize();

 private:
  // The row under the list's caret, which becomes the current row; -1 (and
  // no current row) when there is none.
  int CaretRow(XTrunk& trunk);
  // The trunk's row shown on a line of the list, or -1.
  int LineRow(const XTrunk& trunk, int line) const;
  double EditTime() const;
  double EditCurve() const;
  void ShowRow(const XTrunk& trunk, int row);
  std::optional<std::string> AskFreeName(std::string shown, const char* caption_utf8,
                                         const std::string* unchanged);
  void PlayNames(const std::vector<std::string>& names);

  XView& view_;
  AskName ask_name_;
};

}  // namespace pose

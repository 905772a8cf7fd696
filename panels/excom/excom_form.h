#pragma once
// The EX commander without its widgets: the list of the view's command
// sets, the fields of the current set, and the steps of its buttons and
// of Enter. The current set is the view's (it outlives the window).

#include <string>
#include <vector>

#include "platform/window/window.h"

struct ExcomSet;
class XView;

// Which control had the focus when Enter was pressed.
enum class ExcomFocus { kFontHeight, kName, kStartDelay, kDuration, kCommandText, kOther };

struct ExcomControls {
  std::vector<std::string> list;  // one line per set
  std::vector<int> selected;      // list order
  std::string name, start_delay = "0", duration = "0";
  std::string command_text;  // lines ending in CR LF
  std::string eye_time = "-1";
  std::string font_height = "24";
  int direct_run = 1;
};

class ExcomForm {
 public:
  static constexpr int kMinFontHeight = 10;
  static constexpr int kMaxFontHeight = 32;

  explicit ExcomForm(XView& view) : view_(view) {}

  ExcomControls controls;
  double eye_time = -1.0;
  int font_height = 24;

  XView& view() const { return view_; }
  int current() const;

  // A valid index: its name, delays and lines (trimmed in the set itself);
  // else an empty name, "0" and "0", the command text left as it was.
  void ShowSet(int index);
  // Sorted by name, listed again, the current set selected and shown.
  void RefreshList();
  // The list's caret moved onto a set: it becomes current and is shown;
  // with "即実行" on it runs at once.
  void SelectionChanged(int caret);
  // The selected sets one after another on the view's timer; the
  // commander hears of every line run.
  void RunSelected(platform::WindowHandle commander);
  // A new set holding the viewpoint as a "chcpos" line; it becomes current.
  int RecordViewpoint();
  void DeleteCurrent();
  // The selected sets as clipboard text.
  std::string CopyText() const;
  bool Copy() const;
  // Sets read from the text; the list made again.
  void PasteText(const std::string& text);
  void Paste();
  // Enter with the focus on a control.
  void Enter(ExcomFocus focus);
  // Clamped to 10..32 and kept.
  int ApplyFont(int height);
  // The window title while the set's lines run.
  std::string DueTitle(int index) const;

 private:
  XView& view_;
};

// "%03d)[%s][%s] %s" of the set.
std::string excom_list_line(int index, const ExcomSet& set);
// The "chcpos" line of an eye, look-at, flight time and lens (no CR LF).
std::string viewpoint_line(const double eye[3], const double look_at[3], double seconds, double lens);

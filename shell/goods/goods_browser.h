#pragma once
// The goods browser: a tool window whose frame holds the folder tree above
// the preview on the left and the file list on the right, in splitters.

#include "shell/tool_window.h"

class QSplitter;
class Cselebtree;
class CselebXview;
class CListCtrlView;

class CBuppin : public ToolWindow {
 public:
  static constexpr int kDefaultReadLimit = 100;

  explicit CBuppin(const ToolWindowContext& context);
  ~CBuppin() override;

  // "splitter_cw" in the slot's section; "m_last_folder" and
  // "m_xview_read_limit" in the sections of the frame and the preview.
  void ReadKeys(Cinirw& ini, const char* section) override;
  void WriteKeys(Cinirw& ini, const char* section) const override;

  // The first column's width when the settings keep none: what shows the
  // preview's controls and the names of the folders shown at first whole,
  // as far as the work area allows.
  int first_column_width() const { return first_column_width_; }

  Cselebtree& tree() const { return *tree_; }
  CselebXview& preview() const { return *preview_; }
  CListCtrlView& list() const { return *list_; }
  QSplitter& outer_splitter() const { return *outer_; }

 private:
  platform::WindowHandle DropTarget() const;
  int TreeWidthForNames() const;
  // What leaves the list and the window's border on the work area.
  int WidestFirstColumn() const;

  QSplitter* outer_ = nullptr;
  QSplitter* inner_ = nullptr;
  Cselebtree* tree_ = nullptr;
  CselebXview* preview_ = nullptr;
  CListCtrlView* list_ = nullptr;
  int first_column_width_ = 0;
};

#pragma once
// The goods browser's file list: the goods files of the folder chosen in
// the tree, in five columns, sorted by the clicked column. A press shows
// the file in the preview, the release drops it on the main 3D window, a
// double click puts its text on the clipboard.

#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/window.h"
#include "shell/goods/goods_rows.h"

class CListCtrlView : public QTreeWidget {
 public:
  // The preview shows a file (a stored path).
  using Preview = std::function<void(const std::string&)>;

  CListCtrlView(Preview preview, std::function<platform::WindowHandle()> drop_target, QWidget* parent = nullptr);

  void ShowFolder(const std::filesystem::path& folder);
  const std::filesystem::path& folder() const { return folder_; }
  const std::vector<GoodsRow>& rows() const { return rows_; }
  const GoodsSortState& sort_state() const { return sort_; }
  const std::string& drag_path() const { return drag_path_; }

  void OnColumnClick(int column);
  // The stored path of the row under a viewport point; empty for none.
  std::string PathAt(const QPoint& viewport_point) const;
  // The file's whole text onto the clipboard; false when it cannot be read.
  static bool CopyFileToClipboard(const std::string& path);

 protected:
  bool viewportEvent(QEvent* e) override;

 private:
  void FillList();

  Preview preview_;
  std::function<platform::WindowHandle()> drop_target_;
  std::filesystem::path folder_;
  std::vector<GoodsRow> rows_;
  GoodsSortState sort_;
  std::string drag_path_;
};

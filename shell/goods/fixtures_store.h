#pragma once
// The fixtures store: a tool window listing the model files of the
// "BIHIN\" folder beside the current data (or the shared folder after a
// login), grouped by number, with a preview of the chosen file; a file
// dragged from the list onto the main 3D window is placed there.

#include <functional>
#include <memory>
#include <string>

#include "shell/goods/fixture_entries.h"
#include "shell/tool_window.h"

class QListWidget;
class QMouseEvent;
class QPushButton;
class PreviewPane;

class CDLG_BIHIN : public ToolWindow {
 public:
  static constexpr double kEyeDistance = 10000;

  // The view's current base folder, asked when the store is shown.
  using BaseFolderSource = std::function<std::string()>;

  CDLG_BIHIN(const ToolWindowContext& context, BaseFolderSource base_folder);
  ~CDLG_BIHIN() override;

  // The base folder ends with a separator; the list is read again.
  void SetBaseFolder(std::string folder);
  void RefreshList();
  void AfterShown() override;

  // The file under a press at y in the list's viewport: "" for a header,
  // the space below the last entry or a row boundary.
  std::string PathAtY(int y) const;

  const std::string& base_folder() const { return base_folder_; }
  const std::string& drag_path() const { return drag_path_; }
  const FixtureEntries& entries() const { return entries_; }
  QListWidget& list() const { return *list_; }
  QPushButton& refresh_button() const { return *refresh_; }
  PreviewPane& preview() const { return *preview_; }

 private:
  class StoreEvents;
  void OnSelectionChange();
  void OnPress(int y);
  void OnRelease(const QMouseEvent& release);

  BaseFolderSource base_folder_source_;
  std::string base_folder_;
  std::string drag_path_;
  FixtureEntries entries_;
  QListWidget* list_ = nullptr;
  QPushButton* refresh_ = nullptr;
  PreviewPane* preview_ = nullptr;
  std::unique_ptr<StoreEvents> events_;
};

// The store's base folder: the shared folder while someone is logged in,
// else the current data folder; with a final separator.
std::string FixturesBaseFolder(const std::string& data_folder, const std::string& shared_folder, bool logged_in);

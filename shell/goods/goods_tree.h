#pragma once
// The goods browser's folder tree: the desktop at the root, holding the
// home folder, the computer (the file-system root and the mounted
// volumes) and the desktop's own folders; folders only, hidden ones left
// out, each branch filled when it is first opened. Selecting a folder
// shows its goods files in the list and makes it the current folder.

#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <string>

class Cselebtree : public QTreeWidget {
 public:
  using ShowFolder = std::function<void(const std::filesystem::path&)>;

  explicit Cselebtree(ShowFolder show_folder, QWidget* parent = nullptr);

  void FillRoot();
  // Fills the item's branch once.
  void ExpandItem(QTreeWidgetItem* item);
  // Opens the tree down to the folder (a UTF-8 path with its final "/")
  // and selects it; false when no item has that path.
  bool OpenAtPath(const std::string& path);

  // The selected folder's path with its final "/"; empty when none.
  const std::string& current_folder() const { return current_folder_; }
  void set_current_folder(std::string folder) { current_folder_ = std::move(folder); }

  // The item's folder path with its final "/", or empty when it has none.
  static std::string PathOf(const QTreeWidgetItem* item);

 private:
  QTreeWidgetItem* AddFolder(QTreeWidgetItem* parent, const QString& label, const std::filesystem::path& host);
  void OnSelection(QTreeWidgetItem* item);

  ShowFolder show_folder_;
  std::string current_folder_;
};

/*
 * Checks that a path is a folder, then passes it to the installed viewer or, while that is empty,
 * to the desktop's URL handler.
 */
#include "platform/qt/folder_view.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <system_error>

namespace platform::qt {

namespace {

FolderViewer& viewer() {
  static FolderViewer installed;
  return installed;
}

}  // namespace

bool open_folder_view(const std::filesystem::path& folder) {
  std::error_code error;
  // With error passed, a path that cannot be examined is refused instead of throwing.
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) return false;
  if (viewer()) return viewer()(folder);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

void set_folder_viewer(FolderViewer v) { viewer() = std::move(v); }

}  // namespace platform::qt

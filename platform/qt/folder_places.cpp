/*
 * Gathers a folder browser's starting places from Qt's view of the desktop and its mounts, and
 * takes the icons from one shared provider.
 */
#include "platform/qt/folder_places.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>

#include "platform/places.h"

namespace fs = std::filesystem;

namespace platform::qt {

namespace {

const QFileIconProvider& icons() {
  // Built on the first call rather than at program load, when no Qt application exists yet.
  static const QFileIconProvider provider;
  return provider;
}

}  // namespace

fs::path desktop_folder() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  std::error_code ec;
  // The configured desktop folder may be missing; with ec, a failed check counts as false instead
  // of throwing.
  if (!desktop.isEmpty() && fs::is_directory(desktop.toStdString(), ec)) return desktop.toStdString();
  return home_folder();
}

std::vector<fs::path> mounted_volumes() {
  // Seeding "/" fixes its place at the front; the search below then drops it, and any other root
  // path, when it comes up again.
  std::vector<fs::path> out{"/"};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    const fs::path root = volume.rootPath().toStdString();
    if (std::find(out.begin(), out.end(), root) == out.end()) out.push_back(root);
  }
  return out;
}

QIcon folder_icon() { return icons().icon(QFileIconProvider::Folder); }
QIcon computer_icon() { return icons().icon(QFileIconProvider::Computer); }
QIcon file_icon(const fs::path& file) { return icons().icon(QFileInfo(QString::fromStdString(file.string()))); }

}  // namespace platform::qt

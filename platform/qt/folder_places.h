#pragma once
// The places a folder browser starts from: the desktop (the XDG desktop
// folder, else the home folder), the home folder and the mounted volumes,
// with the icons the desktop shows for folders and files.

#include <QIcon>

#include <filesystem>
#include <vector>

namespace platform::qt {

std::filesystem::path desktop_folder();
// The file-system root first, then every other mounted, ready volume.
std::vector<std::filesystem::path> mounted_volumes();

QIcon folder_icon();
QIcon computer_icon();
QIcon file_icon(const std::filesystem::path& file);

}  // namespace platform::qt

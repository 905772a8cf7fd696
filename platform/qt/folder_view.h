#pragma once
// Shows a folder in the desktop's file manager. Only an existing folder is
// ever handed on: a file, a missing path or anything else is refused, so
// no document or program is started this way.

#include <filesystem>
#include <functional>

namespace platform::qt {

using FolderViewer = std::function<bool(const std::filesystem::path&)>;

// True when the folder was handed to the viewer.
bool open_folder_view(const std::filesystem::path& folder);
// Replaces the desktop's viewer (tests); an empty one restores it.
void set_folder_viewer(FolderViewer viewer);

}  // namespace platform::qt

#pragma once
// A name made, renamed or removed in a folder is on disk only once the
// folder itself is synced.

#include <filesystem>

namespace platform {

// False when the folder cannot be opened or synced.
bool sync_folder(const std::filesystem::path& folder);

}  // namespace platform

/*
 * Walks the visible sub-folders of a folder and tells whether a file is read-only. Listing and the
 * question whether there are any share one walk, which the callback's answer continues or stops.
 * An unreadable folder looks like one without sub-folders.
 */
#include "platform/folder_tree.h"

#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

// Calls take(entry) for each visible folder until it answers false.
template <typename Take>
void for_each_subfolder(const fs::path& folder, Take take) {
  std::error_code ec;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  // An error while advancing ends the walk with what was found so far; a plain ++ would throw
  // instead.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code status_error;
    // Follows links, so a link to a folder passes. The separate error code lets one unreadable
    // entry be skipped without ending the walk.
    if (!it->is_directory(status_error) || status_error) continue;
    if (!take(*it)) return;
  }
}

}  // namespace

std::vector<SubFolder> list_subfolders(const fs::path& folder) {
  std::vector<SubFolder> out;
  for_each_subfolder(folder, [&out](const fs::directory_entry& e) {
    out.push_back({e.path().filename().string(), e.path()});
    return true;
  });
  std::sort(out.begin(), out.end(), [](const SubFolder& a, const SubFolder& b) { return a.name < b.name; });
  return out;
}

bool has_subfolders(const fs::path& folder) {
  bool found = false;
  for_each_subfolder(folder, [&found](const fs::directory_entry&) {
    found = true;
    return false;
  });
  return found;
}

bool is_read_only(const fs::path& file) {
  constexpr auto kWriteBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (ec) return false;
  // Both tests are needed: access usually grants root writing whatever the bits say, and the bits
  // alone do not tell whether this user is the one they favour or whether the file system is
  // read-only.
  return (status.permissions() & kWriteBits) == fs::perms::none || ::access(file.c_str(), W_OK) != 0;
}

}  // namespace platform

#pragma once
// What a folder browser shows of the file system: the sub-folders of a
// folder and whether a file may be written. Hidden entries (names that
// begin with ".") are left out.

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct SubFolder {
  std::string name;  // UTF-8
  std::filesystem::path host;
};

// The folder's own folders (links to folders included), by name.
std::vector<SubFolder> list_subfolders(const std::filesystem::path& folder);
bool has_subfolders(const std::filesystem::path& folder);

// A file that carries no write bit at all, or that this user may not write.
bool is_read_only(const std::filesystem::path& file);

}  // namespace platform

#pragma once
// File-system access on host paths (see path_map.h for stored paths).

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

struct FileStatus {
  std::uint64_t size = 0;
  std::chrono::system_clock::time_point modified;
  bool is_directory = false;
  bool is_link = false;  // only link_status tells
};

std::optional<FileStatus> file_status(const std::filesystem::path& host);
// The status of the entry itself: a symbolic link is not followed, its own
// time and size are given and is_link is set.
std::optional<FileStatus> link_status(const std::filesystem::path& host);

enum class Links { follow, refuse };

// The one way the program reads a named file whole: a regular file of at
// most max_bytes, as bytes. Nothing for a pipe, device, folder or socket
// (refused without waiting on it), a larger file, a failed read, or a
// symbolic link when links are refused. The program's readers each state
// the bound their format needs.
std::optional<std::string> read_file(const std::filesystem::path& host,
                                     std::uint64_t max_bytes = std::uint64_t{1} << 32, Links links = Links::follow);

// The same check for a reader that takes a file piece by piece: the
// regular file opened for binary reading with its size, or null.
std::FILE* open_regular_file(const std::filesystem::path& host, std::uint64_t max_bytes, std::uint64_t* size);

struct FolderEntry {
  std::string name;  // Shift-JIS, as the program's text holds names
  std::filesystem::path host;
  FileStatus status;
};

// Copies a regular file (links are followed) to a new file: the target is
// created exclusively and never overwrites anything; a failed copy removes
// what it created. False when the source is not a readable regular file,
// the target exists or the copy fails.
bool copy_file_exclusive(const std::filesystem::path& from, const std::filesystem::path& to);

// Creates a new file holding the bytes, only when no file of that name
// exists (so of two claimants exactly one wins); a failed write removes
// what it created. False when the name exists or the file cannot be made.
bool create_file_exclusive(const std::filesystem::path& target, std::string_view bytes, unsigned mode = 0644);

// Entries of a folder whose names match a wildcard pattern (Shift-JIS,
// "*" and "?", letter case ignored), sorted by name; "." and ".." are not
// listed.
std::vector<FolderEntry> list_folder(const std::filesystem::path& folder, std::string_view pattern);

// A stored pattern such as "C:\\data\\*.LOC": the folder part is resolved
// through the path table, the last name is the pattern.
std::vector<FolderEntry> list_matching(std::string_view stored_pattern,
                                       const std::filesystem::path& base);

// Why a file could not be written, as the user is told it (Shift-JIS, one
// line): the reason in the program's words where it is a common one (no
// permission, a read-only file system, no space, a missing folder, a file
// where a folder should be), with the system's own text after it; empty
// for no reason.
std::string write_failure_text(std::error_code why);

}  // namespace platform

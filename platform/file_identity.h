#pragma once
// What a file is, whatever path or link names it: its device and inode.
// Two paths name one file exactly when their identities are equal (hard
// links, symbolic links to the file or to a folder above it, and spellings
// alike). A file replaced by another (as a save through a temporary file
// replaces it) is a new file with a new identity. Its stamp (size and last
// modification) tells whether a file kept its identity but not its text.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileId&) const = default;
};

struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;  // since the epoch
  bool operator==(const FileStamp&) const = default;
};

// A file as one look at it saw it.
struct FileState {
  FileId id;
  FileStamp stamp;
  bool operator==(const FileState&) const = default;
};

// The identity of the file a host path names, links followed; nothing when
// no file is there.
std::optional<FileId> file_id(const std::filesystem::path& host);
// The same, with the file's stamp, for a plain file; nothing for anything
// else (a folder in a file's place is no file a save could write over).
std::optional<FileState> file_state(const std::filesystem::path& host);
// The state of an open file.
std::optional<FileState> file_state(int fd);

}  // namespace platform

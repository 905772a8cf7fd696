#pragma once
// What a file is, whatever path or link names it: its device and inode.
// Two paths name one file exactly when their identities are equal (hard
// links, symbolic links to the file or to a folder above it, and spellings
// alike). A file replaced by another (as a save through a temporary file
// replaces it) is a new file with a new identity. Its stamp (size, last
// modification and last change) tells whether a file kept its identity but
// not its text: the change time is the system's own, which no program can
// set back as it can the modification time.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/text_digest.h"

namespace platform {

struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  auto operator<=>(const FileId&) const = default;
};

struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;  // since the epoch
  std::int64_t changed_ns = 0;   // since the epoch: text, name or mode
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

// A file's text known by its digest, for as long as the file keeps the
// state it had when the text was read from it or written to it.
struct KnownText {
  FileState state;
  TextDigest digest;
};

// Whether the path (its own entry where asked, else links followed) names
// a regular file that other names (hard links) read too.
bool has_other_names(const std::filesystem::path& file, bool own_entry = false);

// What one look at a path saw: the path itself (a symbolic link's text)
// as well as what it names.
struct PathLook {
  enum class Kind {
    kNothing,  // no entry at the path
    kFile,     // a plain file, itself or through links
    kFolder,
    kDangling,  // a link that names nothing
    kSpecial,   // a FIFO, a device or a socket, itself or through links
  };
  Kind kind = Kind::kNothing;
  std::optional<std::string> link;  // the path's own link text
  std::optional<FileState> file;    // for kFile
  bool operator==(const PathLook&) const = default;
};
PathLook look_at_path(const std::filesystem::path& host);

// Where a host path leads: its folders resolved, every link among them
// followed, and its own name as it is, so that a link there stays one.
// Nothing when its folder does not resolve.
std::optional<std::filesystem::path> folders_resolved(const std::filesystem::path& host);

}  // namespace platform

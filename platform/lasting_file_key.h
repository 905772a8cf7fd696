#pragma once
// What names a file for as long as it lives, across a remount and a move
// of its folder: the device number a file system is given is not kept
// across mounts (another loop or network device, a disk on another port),
// and an inode number is given to a new file once the old one is gone.
// The file system is named by its UUID where the kernel gives one (not
// all zero), else by its f_fsid where that is set and not made from the
// device number, else by the device number; the file by its inode, told
// apart from a later file of the same inode by its generation
// (FS_IOC_GETVERSION) and its birth time (statx), where the file system
// keeps either.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

struct LastingFileKey {
  std::string file_system;  // "u" UUID, "f" f_fsid or "d" device, in hex
  std::uint64_t device = 0;  // the device number the file system has now
  std::uint64_t inode = 0;
  std::optional<std::uint32_t> generation;
  std::optional<std::int64_t> birth_ns;  // since the epoch
};

// The key of an open file; nothing when it cannot be looked at.
std::optional<LastingFileKey> lasting_file_key(int fd);

// Whether the file system is named by its device number, which a remount
// may change.
bool keyed_by_device(const LastingFileKey& key);

// Whether two keys of one file system and inode are one file: where both
// know a generation or a birth time, they agree.
bool same_file_born(const LastingFileKey& a, const LastingFileKey& b);

// For tests: changes every key a look computes (a device renumbered, an
// inode given to a new file). An empty hook removes it.
void set_lasting_file_key_hook(std::function<void(LastingFileKey&)> hook);

}  // namespace platform

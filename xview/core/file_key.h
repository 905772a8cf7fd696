#pragma once
// What tells the files of a model apart. A file that is there is known by
// what it is (platform/file_identity.h): every path, spelling and link
// naming it gives one key. A file that is not there is known by the host
// path its name would have. Keys are only compared and ordered; paths stay
// as stored.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_identity.h"

struct FileKey {
  std::optional<platform::FileId> id;
  std::string path;  // only for a file that is not there

  bool empty() const { return !id && path.empty(); }
  friend bool operator==(const FileKey& a, const FileKey& b) {
    return a.id || b.id ? a.id == b.id : a.path == b.path;
  }
  // The order that agrees with ==: keys without an identity first, by path.
  friend bool operator<(const FileKey& a, const FileKey& b) {
    return a.id || b.id ? a.id < b.id : a.path < b.path;
  }
};

// What a file's bytes were when read or written, to tell a file merely
// touched since (its time changed, its text not) from a changed one.
inline std::uint64_t FileTextHash(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

#pragma once
// The whole copies a cut write keeps beside its file (cut_write.h), as a
// later look may trust them: the folder they are in may be writable by
// others, or renamed since, so a copy is looked for at the path its record
// gives and beside the name being looked at (a copy's name carries the
// file's), and is read only when it is a regular file of this user (no
// link followed), of the size and the SHA-256 the record gives.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/sha256.h"
#include "platform/unique_fd.h"

namespace platform {

struct OwnCopy {
  UniqueFd fd;
  std::filesystem::path path;
};

// The copy, open for reading, from the first place it is proven; nothing
// where it is proven nowhere. A record without a digest (of the earlier
// form) proves a copy by its size.
std::optional<OwnCopy> find_own_copy(const std::filesystem::path& recorded, const std::filesystem::path& looked_at,
                                     std::uint64_t size, const std::optional<Sha256Digest>& digest);

}  // namespace platform

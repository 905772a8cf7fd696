#pragma once
// The whole copies a cut write keeps (cut_write.h), as a later look may
// trust them. A copy is used only where no other user can have put or
// changed it: a regular file of this user (no link followed) of one name,
// with no write bit for group or others, in the records folder, or, for a
// record of an earlier form, beside the file under the copy names a
// writer gives (".NAME.kobu-old-..." / ".NAME.kobu-new-...") in a folder
// of this user that no other may write. Its bytes are read once, into a
// file only this process holds, while their digest is taken: what a repair
// compares and writes are the bytes proven, whatever happens to the copy
// after.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/text_digest.h"
#include "platform/unique_fd.h"

namespace platform {

struct ProvenCopy {
  UniqueFd bytes;              // the proven bytes, held by this process alone
  std::filesystem::path path;  // where they were found
};

// The copy at `path`, where it is such a copy of the size and digest
// given, taken by the algorithm given (a record of the first form proves
// a copy by its size alone).
std::optional<ProvenCopy> prove_copy(const std::filesystem::path& path, std::uint64_t size,
                                     const std::optional<TextDigest>& digest, DigestAlgorithm algorithm);

// Whether a path may name a copy of an earlier form's record of `file`:
// its name is one a writer gives such copies (`mark`: kOldTextMark or
// kNewTextMark) and its folder is this user's, closed to others.
bool is_copy_beside(const std::filesystem::path& path, const std::filesystem::path& file, std::string_view mark);

}  // namespace platform

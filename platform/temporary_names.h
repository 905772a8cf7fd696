#pragma once
// Names of the files a save makes beside its target:
// ".NAME" MARK "PLACE-PID-N", NAME cut (at a character's start) so that
// the whole stays within a folder entry's 255 bytes.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// A file being written: removed as a leftover once its writer is gone.
inline constexpr std::string_view kSaveMark = ".kobu-save-";
// The whole texts of a write over a file's own bytes (see cut_write.h).
inline constexpr std::string_view kOldTextMark = ".kobu-old-";
inline constexpr std::string_view kNewTextMark = ".kobu-new-";

// ".NAME" and the mark.
std::string temporary_prefix(const std::filesystem::path& target, std::string_view mark);

// A fresh name of this process in the target's folder. A place that cannot
// be told is written as one no process ever has, so such a file is never
// taken for a leftover.
std::filesystem::path temporary_beside(const std::filesystem::path& target, std::string_view place,
                                       std::string_view mark);

}  // namespace platform

#pragma once
// Names of the files a save makes beside its target:
// ".NAME" MARK "PLACE-PID-N", NAME cut (at a character's start) so that
// the whole stays within a folder entry's 255 bytes.

#include <sys/types.h>

#include <filesystem>
#include <optional>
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

// A fresh name of this process in a folder of the program's own:
// "kobu-save-PLACE-PID-N".
inline constexpr std::string_view kOwnFolderSaveMark = "kobu-save-";
std::filesystem::path temporary_in(const std::filesystem::path& folder, std::string_view place);

// The writer's process of a name's "PLACE-PID-N" (the part after the mark)
// where PLACE is this process's place; nothing for any other name.
std::optional<pid_t> writer_here(std::string_view rest, std::string_view place);

// Whether no process of the id runs (a name of it is a leftover).
bool writer_gone(pid_t pid);

}  // namespace platform

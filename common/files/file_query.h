#pragma once
// Questions about stored paths on the file system. Relative paths are taken
// against the current folder; drives and UNC shares go through the path
// table. Nothing here shows a message: a missing file gives 0.

#include <cstdint>

// 0 for an absent or empty name; 1 for a name beginning "http:" (letter
// case ignored) or an existing file or folder.
int file_exists(const char* name);

// 1 when the path (less one trailing separator) names a folder.
int path_is_folder(const char* path);
// 1 when the path can only name a folder: it ends in a separator, or it
// names an existing folder. Such a text is never a model's path.
int path_names_folder(const char* path);

std::int64_t file_size(const char* name);

// Milliseconds from the file's last write to now, both as local calendar
// times; 0 when the file cannot be found.
std::int64_t file_age_ms(const char* name);
// The same for the entry itself: a symbolic link's own age, not its
// target's.
std::int64_t entry_age_ms(const char* name);

// Low 32 bits of the last-write time in 100-nanosecond units since 1601,
// to notice that a file changed; 0 when it cannot be found.
std::uint32_t file_write_stamp(const char* name);

// File kind codes of file_kind_by_ext.
enum FileKind : int { kFileKindNone = 0, kFileKindModel = 1, kFileKindImage = 2, kFileKindFigure = 3 };

// Kind by extension (letter case ignored); any other name is a model when
// file_exists finds it, else none.
int file_kind_by_ext(const char* path);

#pragma once
// Whether this process may write a file's bytes, asked before anything
// replaces it: a save that renames a new file over one it may not write
// would take another user's file, or a file kept read-only, for its own.

#include <filesystem>
#include <system_error>

namespace platform {

// Empty when the process may write the plain file at host (links
// followed), or when no plain file is there (the write itself tells then);
// otherwise the reason. A file without any write bit is read-only for
// every process, one with privileges too; any other is judged by the
// process's effective user and groups.
std::error_code may_write_file(const std::filesystem::path& host);

}  // namespace platform

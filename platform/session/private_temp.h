#pragma once
// The user's own temporary folder: $TMPDIR when set, else a folder of the
// system's temporary folder named with the user id, made with mode 0700.
// A folder that is a link or belongs to another user is refused, so other
// users cannot plant or read the program's temporary files.

#include <string>

namespace platform {

// The folder with a trailing "/", or empty when it cannot be had safely.
std::string private_temp_folder();

// True when path is a real folder (not a link) owned by the current user
// and closed to others.
bool is_private_folder(const std::string& path);

// Makes path (mode 0700) when missing; true when it is then private.
bool ensure_private_folder(const std::string& path);

}  // namespace platform

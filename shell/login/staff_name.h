#pragma once
// Which staff names the login offers. A name becomes a file name in the
// shared folder ("<folder><name>.fig" and its lock file) and a field of a
// model line, and the staff list lies where other users can write; so only
// a plain file name is taken.

#include <string_view>

inline constexpr std::size_t kStaffNameMax = 255;

// Not empty, at most kStaffNameMax bytes of valid code page 932, not "."
// or "..", and no control byte nor any of \ / : * ? " < > | ; , TAB as a
// single-byte character (the trail byte of a double-byte character is
// part of that character).
bool is_plain_staff_name(std::string_view name);

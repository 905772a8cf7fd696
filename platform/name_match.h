#pragma once
// File-name comparison the way the program's stored paths expect it:
// without regard to letter case, with "*" and "?" wildcards.

#include <string_view>

namespace platform {

// Equal names when letters are folded (ASCII and full-width Latin letters).
// Both names are UTF-8.
bool names_equal_nocase(std::string_view a, std::string_view b);

// "*" matches any run of characters, "?" exactly one character; "*.*"
// matches every name, with or without a dot. Both are UTF-8.
bool wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace platform

#pragma once
// A stored path as the user knows it on this machine, for captions, menus
// and messages: the host path it names ("/home/me/a.fig" for
// \home\me\a.fig) whether or not it exists, or the stored text itself
// when it names no place here (a web address, an unmapped drive). Files
// and settings keep the stored form.

#include <string>
#include <string_view>

namespace platform {

// Shift-JIS in and out; a stored folder ("...\") keeps its trailing "/".
std::string shown_path(std::string_view stored);

}  // namespace platform

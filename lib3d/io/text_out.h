#pragma once
// printf-style text appended to a string, sized to fit whatever the
// numbers need.

#include <string>

namespace o3du_io {

[[gnu::format(printf, 2, 3)]] void append_format(std::string& out, const char* format, ...);

}  // namespace o3du_io

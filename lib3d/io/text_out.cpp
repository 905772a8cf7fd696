/*
 * Measures the formatted text in a first pass, then writes it straight into the string's grown
 * tail.
 */
#include "lib3d/io/text_out.h"

#include <cstdarg>
#include <cstdio>

namespace o3du_io {

void append_format(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (size > 0) {
    const std::size_t at = out.size();
    // One place more than the text, for the terminator vsnprintf writes; trimmed off below.
    out.resize(at + static_cast<std::size_t>(size) + 1);
    std::vsnprintf(out.data() + at, static_cast<std::size_t>(size) + 1, format, again);
    out.resize(at + static_cast<std::size_t>(size));
  }
  va_end(again);
}

}  // namespace o3du_io

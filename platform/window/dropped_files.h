#pragma once
// What a file drop message carries: wParam points at the dropped files
// (valid while the message is handled), lParam is the client point packed
// as in messages.h.

#include <string>
#include <vector>

#include "platform/window/messages.h"

namespace platform {

struct DroppedFiles {
  std::vector<std::string> paths;  // the program's Shift-JIS paths
};

inline const DroppedFiles* dropped_files_of(WParam w) { return reinterpret_cast<const DroppedFiles*>(w); }
inline WParam to_wparam(const DroppedFiles& files) { return reinterpret_cast<WParam>(&files); }

}  // namespace platform

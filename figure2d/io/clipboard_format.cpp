/*
 * Numbers names by their position in a process-wide list that only grows under a mutex, so an id
 * keeps its meaning until the process ends.
 */
#include "figure2d/io/clipboard_format.h"

#include <mutex>
#include <string>
#include <vector>

#include "figure2d/core/engine_utils.h"

int register_clipboard_format(const char* name) {
  if (name == nullptr || name[0] == '\0') return 0;
  static std::mutex lock;
  static std::vector<std::string> names;
  std::lock_guard guard(lock);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (ascii_iequals(names[i], name)) return 0xC000 + static_cast<int>(i);
  names.emplace_back(name);
  return 0xC000 + static_cast<int>(names.size() - 1);
}

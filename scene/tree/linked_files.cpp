// Copying the files an item's pastes name into one folder, as a model is
// saved with its linked files.

#include <string>

#include "common/files/path_text.h"
#include "common/rules/paste_item.h"
#include "common/text/heap_string.h"
#include "platform/files.h"
#include "platform/path_map.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"

namespace {

bool copies_a_file(int kind) { return kind != 3 && kind != 4 && kind != 5; }

// The target holds the file after this: copied now or already there.
bool bring_file(const char* source, const std::string& target) {
  const auto target_host = platform::writable_path(target);
  if (!target_host) return false;
  if (platform::find_path(target)) return true;
  const auto source_host = platform::find_path(source);
  return source_host && platform::copy_file_exclusive(*source_host, *target_host);
}

}  // namespace

int XLeaves::CopyLinkedFiles(const char* folder) {
  if (folder == nullptr || folder[0] == '\0') return 0;
  int failed = 0;
  for (int i = 0; i < record_.paste_count; ++i) {
    PasteItem& item = record_.paste_items[i];
    if (!copies_a_file(item.kind) || item.text == nullptr || item.text[0] == '\0') continue;
    const path_text::Parts parts = path_text::split(item.text);
    const std::string target = std::string(folder) + parts.stem + parts.ext;
    if (path_text::equal_nocase(target, item.text)) continue;
    if (bring_file(item.text, target)) {
      item.text = str_set(item.text, target.c_str());
    } else {
      ++failed;
    }
  }
  return failed;
}

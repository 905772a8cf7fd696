/*
 * Keeps the list in memory with the newest path first and moves it to and from numbered settings
 * keys. Load goes through Add, so stored entries meet the same checks as new ones.
 */
#include "shell/recent_files.h"

#include <algorithm>
#include <cstdio>

#include "common/files/file_query.h"
#include "common/files/path_resolve.h"
#include "common/ini/inirw.h"
#include "common/text/heap_string.h"
#include "platform/text_codec.h"

namespace {

constexpr const char* kSection = "Recent File List";

std::string key_of(int n) {
  char key[16];
  std::snprintf(key, sizeof key, "file%d", n);
  return key;
}

}  // namespace

void RecentFiles::Add(const std::string& path) {
  if (path.empty() || path_names_folder(path.c_str())) return;
  // Tested before the list is touched, so a refused path leaves it unchanged.
  if (const IniFault fault = ini_fault(key_of(1), path, true); fault.kind != IniFault::kNone) {
    std::fprintf(stderr, "kobu: the recent files do not keep %s: %s\n",
                 platform::cp932_to_utf8(ini_spell_line_ends(path)).c_str(), ini_fault_text(fault).c_str());
    return;
  }
  // Erasing first makes the new spelling win: a, b, c plus B gives B, a, c.
  std::erase_if(entries_, [&](const std::string& e) { return str_compare_nocase(e.c_str(), path.c_str()) == 0; });
  entries_.insert(entries_.begin(), path);
  if (entries_.size() > kCapacity) entries_.resize(kCapacity);
}

void RecentFiles::Load(Cinirw& settings, const std::string& program_folder) {
  entries_.clear();
  // Add inserts at the front, so reading from file16 down to file1 leaves file1 on top. Empty keys
  // are skipped, which closes gaps.
  for (int n = kCapacity; n >= 1; --n) {
    const std::string value = settings.GetText(key_of(n).c_str(), kSection, "");
    if (value.empty()) continue;
    Add(path_absolute(program_folder, value.c_str()));
  }
}

void RecentFiles::Save(Cinirw& settings) const {
  // Unused keys are blanked too, or entries from a longer, earlier list would come back at the
  // next Load.
  for (int n = 1; n <= kCapacity; ++n) {
    const bool used = n <= static_cast<int>(entries_.size());
    settings.SetString(key_of(n), used ? entries_[static_cast<std::size_t>(n - 1)] : std::string(), kSection);
  }
}

/*
 * Turns the platform layer's folder entries into C arrays of heap strings that the caller owns.
 * Both listing functions gather pointers to the entries' names and let one helper copy them, so
 * the entries have to live until that copy is made. A listing that finds nothing yields a null
 * array and a count of 0.
 */
#include "common/files/folder_listing.h"

#include "common/text/heap_string.h"
#include "platform/files.h"
#include "platform/path_map.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Hands names over as a malloc array of heap strings; null when empty.
char** to_name_list(const std::vector<const std::string*>& names, int* count) {
  if (count) *count = static_cast<int>(names.size());
  if (names.empty()) return nullptr;
  auto** list = static_cast<char**>(std::calloc(names.size(), sizeof(char*)));
  for (std::size_t i = 0; i < names.size(); ++i) list[i] = str_set(nullptr, names[i]->c_str());
  return list;
}

bool begins_nocase(const std::string& name, const char* prefix) {
  const int n = str_length(prefix);
  // An empty prefix is made to match no name, so folder_list skips nothing for it.
  return n > 0 && str_compare_nocase_n(name.c_str(), prefix, n) == 0;
}

}  // namespace

char** folder_list(const char* folder, const char* pattern, int folders, int* count, double* total_size,
                   const char* skip_prefix) {
  // Set before the early returns, so a null argument or an unknown folder still leaves zeros with
  // the caller.
  if (count) *count = 0;
  if (total_size) *total_size = 0;
  if (!folder || !pattern) return nullptr;
  const auto host = platform::find_path(folder);
  if (!host) return nullptr;
  const std::vector<platform::FolderEntry> entries = platform::list_folder(*host, pattern);
  std::vector<const std::string*> names;
  double total = 0;
  for (const auto& e : entries) {
    if (e.status.is_directory != (folders != 0)) continue;
    if (skip_prefix && begins_nocase(e.name, skip_prefix)) continue;
    names.push_back(&e.name);
    if (!e.status.is_directory) total += static_cast<double>(e.status.size);
  }
  if (total_size) *total_size = total;
  return to_name_list(names, count);
}

char** name_list_free(char** list, int count) {
  int n = list ? count : 0;
  return str_array_free(list, &n);
}

char** file_list_find(char** old, const char* folder, const char* pattern, int* count, int maximum) {
  int old_count = count ? *count : 0;
  str_array_free(old, &old_count);
  if (count) *count = 0;
  const std::string wanted = std::string(folder ? folder : "") + (pattern ? pattern : "");
  std::error_code ec;
  const std::vector<platform::FolderEntry> entries = platform::list_matching(wanted, std::filesystem::current_path(ec));
  std::vector<const std::string*> names;
  for (const auto& e : entries) {
    names.push_back(&e.name);
    // The check follows the push: a maximum of 3 stops at 4 names, so a count above the maximum
    // tells the caller that more matched than it asked for.
    if (maximum > 0 && static_cast<int>(names.size()) > maximum) break;
  }
  return to_name_list(names, count);
}

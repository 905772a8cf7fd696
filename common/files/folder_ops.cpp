/*
 * Deletes files and folder trees and creates folder chains by turning a stored path into a host
 * path and working on that. folder_delete_tree and folder_is_protected share one check, so both
 * agree on which folders must stay, and the recursion starts only after that check has passed.
 * Entry kinds are read without following links, which keeps a deletion from descending into a
 * link's target.
 */
#include "common/files/folder_ops.h"

#include "common/files/path_text.h"
#include "platform/path_map.h"
#include "platform/places.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using path_text::char_length;
using path_text::is_separator_at;

// Adds to the permission bits already set; an error is dropped, since the removal that follows
// decides the outcome.
void make_writable(const fs::path& p, fs::perms extra = fs::perms::owner_write) {
  std::error_code ec;
  fs::permissions(p, extra, fs::perm_options::add | fs::perm_options::nofollow, ec);
}

fs::file_type type_of(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type();
}

// Byte offset behind the root of a stored path: "C:\" -> 3, "\\srv\share\"
// -> behind the share, "\" -> 1, a relative path -> 0.
std::size_t root_length(std::string_view p) {
  if (p.size() >= 2 && p[1] == ':') return p.size() >= 3 && is_separator_at(p, 2) ? 3 : 2;
  if (p.size() >= 2 && is_separator_at(p, 0) && is_separator_at(p, 1)) {
    int names = 0;
    // For "\\srv\share\x" the separator at 5 ends the first name and the one at 11 the second,
    // giving 12.
    for (std::size_t i = 2; i < p.size(); i += char_length(p, i)) {
      if (is_separator_at(p, i) && ++names == 2) return i + 1;
    }
    return p.size();
  }
  return !p.empty() && is_separator_at(p, 0) ? 1 : 0;
}

// Resolves links and dot steps in the part that exists, so two spellings of one folder compare
// equal; on an error the path is used as given.
fs::path canonical_or_self(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return ec ? p : c;
}

// True when `inner` is `outer` or lies below it.
bool holds(const fs::path& outer, const fs::path& inner) {
  auto o = outer.begin();
  auto i = inner.begin();
  // Compares whole path components, so "/home/al" does not hold "/home/alice"; the empty component
  // left by a trailing separator ends the outer path.
  for (; o != outer.end() && !o->empty(); ++o, ++i) {
    if (i == inner.end() || *o != *i) return false;
  }
  return true;
}

std::vector<fs::path> protected_folders() {
  std::vector<fs::path> out;
  if (const fs::path home = platform::home_folder(); !home.empty()) out.push_back(canonical_or_self(home));
  if (const fs::path program = platform::program_folder(); !program.empty()) out.push_back(canonical_or_self(program));
  return out;
}

bool may_delete_tree(std::string_view stored, const fs::path& host) {
  const std::string text = path_text::normalize(stored);
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\\') && char_length(text, end - 1) == 1) --end;
  const std::string trimmed = text.substr(0, end);
  // With the separator put back, "C:" has a root of 3 bytes, its full length, and is refused;
  // "C:\x" has 3 of 5 and goes on.
  if (trimmed.empty() || root_length(trimmed + "\\") >= trimmed.size() + 1) return false;
  // Has to come before canonical_or_self, which would replace the link by its target.
  if (type_of(host) == fs::file_type::symlink) return false;
  const fs::path target = canonical_or_self(host);
  if (!target.has_relative_path()) return false;
  const std::string root(text.substr(0, root_length(text)));
  if (!root.empty()) {
    // A stored root may map to an ordinary host folder, which the has_relative_path test lets
    // through.
    if (const auto root_host = platform::find_path(root); root_host && canonical_or_self(*root_host) == target)
      return false;
  }
  for (const fs::path& keep : protected_folders()) {
    if (holds(target, keep)) return false;
  }
  return true;
}

// Removes what is in the folder, then the folder; entries that are links
// are unlinked, so nothing outside the tree is reached.
void delete_tree(const fs::path& folder) {
  // The owner needs read permission to list the folder, and write and search permission to remove
  // its entries.
  make_writable(folder, fs::perms::owner_all);
  std::error_code ec;
  // The paths are collected first, so nothing is removed while the folder is still being iterated.
  std::vector<fs::path> entries;
  for (const auto& e : fs::directory_iterator(folder, ec)) entries.push_back(e.path());
  for (const fs::path& e : entries) {
    const fs::file_type t = type_of(e);
    if (t == fs::file_type::directory) {
      delete_tree(e);
    } else {
      if (t != fs::file_type::symlink) make_writable(e);
      fs::remove(e, ec);
    }
  }
  fs::remove(folder, ec);
}

}  // namespace

int file_delete_force(const char* name) {
  if (!name || !*name) return 0;
  const auto host = platform::find_path(name);
  if (!host) return 0;
  const fs::file_type t = type_of(*host);
  if (t == fs::file_type::directory || t == fs::file_type::not_found) return 0;
  if (t != fs::file_type::symlink) make_writable(*host);
  std::error_code ec;
  return fs::remove(*host, ec) && !ec ? 1 : 0;
}

int folder_remove_force(const char* path) {
  if (!path || !*path) return 1;
  const auto host = platform::find_path(path);
  if (!host) return 1;
  const fs::file_type t = type_of(*host);
  if (t != fs::file_type::directory) return t == fs::file_type::symlink ? 1 : 0;
  make_writable(*host, fs::perms::owner_all);
  std::error_code ec;
  fs::remove(*host, ec);
  return 1;
}

int folder_delete_tree(const char* folder) {
  if (!folder || !*folder) return 0;
  const auto host = platform::find_path(folder);
  if (!host || !may_delete_tree(folder, *host)) return 0;
  if (type_of(*host) != fs::file_type::directory) return 0;
  delete_tree(*host);
  // delete_tree reports no errors, so success is judged by looking whether the folder still
  // exists.
  return type_of(*host) == fs::file_type::not_found ? 1 : 0;
}

int folder_is_protected(const char* folder) {
  if (!folder || !*folder) return 1;
  const auto host = platform::find_path(folder);
  return host && !may_delete_tree(folder, *host) ? 1 : 0;
}

int path_create_folders(const char* path) {
  if (!path || !*path) return 1;
  std::string p = path_text::to_backslashes(path);
  path_text::add_backslash(p);
  const std::size_t start = root_length(p);
  // Parents come first, as create_directory makes one level only: "C:\a\b" becomes "C:\a\b\", and
  // the stops at 4 and 6 create "C:\a", then "C:\a\b".
  for (std::size_t i = start; i < p.size(); i += char_length(p, i)) {
    if (i == 0 || !is_separator_at(p, i)) continue;
    const auto host = platform::writable_path(std::string_view(p).substr(0, i));
    std::error_code ec;
    if (host) fs::create_directory(*host, ec);
  }
  return 1;
}

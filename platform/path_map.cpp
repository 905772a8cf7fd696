/*
 * Translates stored Windows-style paths in Shift-JIS into host paths and back. split does the
 * parsing: it strips prefixes, picks a root from the share table, the drive table, "/" or the base
 * folder, and reduces the rest to host names with the dots folded. find_existing, for_writing and
 * host_form walk those names on disk and differ in what they do when one is absent. stored_form
 * goes the other way, looking for the deepest mapped folder that holds the file. One mutex guards
 * both tables and is released before split's result is walked.
 */
#include "platform/path_map.h"

#include "platform/file_uri.h"
#include "platform/host_name.h"
#include "platform/name_match.h"
#include "platform/sjis.h"
#include "platform/text_codec.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Splits at "\\" and "/" without breaking a two-byte character whose second
// byte is 0x5C.
std::vector<std::string> split_names(std::string_view s) {
  std::vector<std::string> names;
  std::string current;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = sjis_char_length(s, i);
    if (len == 1 && is_separator(s[i])) {
      // Runs of separators give no empty names, and leading ones vanish. split therefore looks at
      // the start of the path itself to tell a share from a rooted path.
      if (!current.empty()) names.push_back(std::move(current));
      current.clear();
    } else {
      current.append(s.substr(i, len));
    }
    i += len;
  }
  if (!current.empty()) names.push_back(std::move(current));
  return names;
}

bool is_drive_at(std::string_view s, std::size_t at) {
  return s.size() >= at + 2 && s[at + 1] == ':' && std::isalpha(static_cast<unsigned char>(s[at])) != 0;
}

// "file:///C:/x", "file://srv/share/x", "file:C:\\x" -> the plain path.
std::string strip_file_scheme(std::string_view s) {
  if (s.size() < 5) return std::string(s);
  std::string head(s.substr(0, 5));
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (head != "file:") return std::string(s);
  // Only text behind the scheme is percent-decoded; in a plain path "%41" stands for itself.
  std::string rest = percent_decode(s.substr(5));
  // "//srv/share/x" has only two leading separators, so it keeps them and is later read as a
  // share.
  const auto separators = [&rest](std::size_t count) {
    return rest.size() >= count && std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(count), is_separator);
  };
  // "///C:/x" names the drive's file, "///home/x" the host's.
  if (separators(3)) rest.erase(0, is_drive_at(rest, 3) ? 3 : 2);
  return rest;
}

// "\\\\?\\C:\\x" is "C:\\x" and "\\\\?\\UNC\\srv\\share\\x" is
// "\\\\srv\\share\\x": the prefix only asks the system to take the path as
// it stands; the device prefix "\\\\.\\" names the same files.
std::string without_verbatim_prefix(std::string path) {
  if (path.size() < 4 || !is_separator(path[0]) || !is_separator(path[1]) || (path[2] != '?' && path[2] != '.') ||
      !is_separator(path[3]))
    return path;
  std::string unc = path.substr(4, 3);
  for (char& c : unc) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Removes the six characters from "?" to the separator behind "UNC", leaving the two leading
  // separators in front of the server.
  if (path.size() >= 8 && is_separator(path[7]) && unc == "UNC") return path.erase(2, 6);
  // Behind the prefix only a drive makes a path; any other name is a
  // device, no file (the path stays, and its root finds nothing).
  return is_drive_at(path, 4) ? path.erase(0, 4) : path;
}

// A ".." with nothing before it is dropped, so a path cannot climb above its root. Folding works
// on the text alone: behind a symbolic link, ".." gives the folder holding the link, not the
// parent of its target.
void fold_dots(std::vector<std::string>& names, std::vector<std::string> more) {
  for (auto& n : more) {
    if (n == ".") continue;
    if (n == "..") {
      if (!names.empty()) names.pop_back();
      continue;
    }
    names.push_back(std::move(n));
  }
}

// Table key of "server\\share": UTF-8, ASCII letters folded.
std::string share_key(const std::string& server, const std::string& share) {
  // Converted before folding, since the second byte of a Shift-JIS character can be an ASCII
  // letter, and changing it would make another character.
  std::string key = cp932_to_utf8(server + "\\" + share);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// The exact name is tried first, so it wins over one that differs only in case and spares the
// folder scan. Among several loose matches the first one the directory lists is taken.
std::optional<fs::path> entry_named(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  const fs::path exact = folder / fs::path(name);
  // symlink_status does not follow links, so a link whose target is gone still counts as an entry.
  if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) return exact;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (names_equal_nocase(entry.path().filename().string(), name)) return entry.path();
  }
  return std::nullopt;
}

}  // namespace

void PathMap::map_drive(char letter, fs::path host_root) {
  std::lock_guard lock(mutex_);
  // split looks drives up in upper case too, so "c" and "C" are one drive. Mapping a letter again
  // replaces its root.
  drives_[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] = std::move(host_root);
}

void PathMap::map_unc(std::string_view share, fs::path host_root) {
  std::vector<std::string> names = split_names(share);
  // Anything but exactly a server and a share is ignored.
  if (names.size() != 2) return;
  std::lock_guard lock(mutex_);
  // The key is folded for lookup, while the spelling given here is kept for stored_form to write.
  shares_[share_key(names[0], names[1])] = {std::move(host_root), "\\\\" + names[0] + "\\" + names[1]};
}

void PathMap::clear() {
  std::lock_guard lock(mutex_);
  drives_.clear();
  shares_.clear();
}

std::optional<PathMap::Split> PathMap::split(std::string_view stored, const fs::path& base) const {
  const std::string path = without_verbatim_prefix(strip_file_scheme(stored));
  // A "file:" name holds a path, never another "file:" name.
  if (path.empty() || strip_file_scheme(path) != path) return std::nullopt;
  Split out;
  std::string_view rest = path;
  std::lock_guard lock(mutex_);
  if (rest.size() >= 2 && is_separator(rest[0]) && is_separator(rest[1])) {
    std::vector<std::string> names = split_names(rest);
    if (names.size() < 2) return std::nullopt;
    const auto it = shares_.find(share_key(names[0], names[1]));
    if (it == shares_.end()) return std::nullopt;
    out.root = it->second.root;
    // Server and share are covered by the root, so "\\\\srv\\share\\..\\x" stays inside the share.
    names.erase(names.begin(), names.begin() + 2);
    for (auto& n : names) n = host_name_from_stored(n);
    fold_dots(out.names, std::move(names));
    return out;
  }
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    const auto it = drives_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0]))));
    if (it == drives_.end()) return std::nullopt;
    out.root = it->second;
    // "C:x" and "C:\\x" come out the same: both start at the drive's root.
    rest.remove_prefix(2);
  } else if (is_separator(rest[0])) {
    out.root = "/";
  } else {
    std::error_code ec;
    const fs::path absolute_base = fs::absolute(base, ec);
    out.root = absolute_base.root_path();
    // The base goes into the same list as the stored names, so that ".." can climb out of it:
    // "..\\x" from /home/u gives /home/x. Its parts are host names already and are not decoded.
    std::vector<std::string> base_names;
    for (const auto& part : absolute_base.relative_path()) base_names.push_back(part.string());
    fold_dots(out.names, std::move(base_names));
  }
  std::vector<std::string> names = split_names(rest);
  // Decoding comes after the split, because split_names has to find the separators in Shift-JIS
  // text.
  for (auto& n : names) n = host_name_from_stored(n);
  fold_dots(out.names, std::move(names));
  return out;
}

std::optional<fs::path> PathMap::find_existing(std::string_view stored, const fs::path& base) const {
  const auto parts = split(stored, base);
  if (!parts) return std::nullopt;
  fs::path at = parts->root;
  std::error_code ec;
  // Checked by itself because the loop looks at nothing when the path names just the root.
  if (!fs::exists(at, ec)) return std::nullopt;
  for (const auto& name : parts->names) {
    const auto next = entry_named(at, name);
    if (!next) return std::nullopt;
    at = *next;
  }
  return at;
}

// The folders on the way must exist, but the last name may be new. A loose match for it is
// returned as the target, so writing "A.TXT" where only "a.txt" exists reuses that entry instead
// of adding a second one.
std::optional<fs::path> PathMap::for_writing(std::string_view stored, const fs::path& base,
                                             std::error_code* why) const {
  const auto refuse = [why](std::error_code reason) -> std::optional<fs::path> {
    if (why != nullptr) *why = reason;
    return std::nullopt;
  };
  const auto missing = std::make_error_code(std::errc::no_such_file_or_directory);
  auto parts = split(stored, base);
  // A path that is only a root, such as "C:\\", has no last name to write to.
  if (!parts || parts->names.empty()) return refuse(missing);
  const std::string leaf = parts->names.back();
  parts->names.pop_back();
  // A folder that is there but no folder, or cannot be looked at, says so.
  const auto not_a_folder = [&](const fs::path& at) {
    std::error_code ec;
    if (fs::is_directory(at, ec)) return std::error_code();
    if (ec) return ec;
    return fs::exists(fs::symlink_status(at, ec)) ? std::make_error_code(std::errc::not_a_directory) : missing;
  };
  fs::path at = parts->root;
  if (const std::error_code reason = not_a_folder(at)) return refuse(reason);
  for (const auto& name : parts->names) {
    const auto next = entry_named(at, name);
    if (!next) return refuse(missing);
    if (const std::error_code reason = not_a_folder(*next)) return refuse(reason);
    at = *next;
  }
  const auto existing = entry_named(at, leaf);
  return existing ? *existing : at / fs::path(leaf);
}

std::optional<fs::path> PathMap::host_form(std::string_view stored, const fs::path& base) const {
  const auto parts = split(stored, base);
  if (!parts) return std::nullopt;
  fs::path at = parts->root;
  bool found = true;
  for (const auto& name : parts->names) {
    // Once a name is absent the disk is not asked again, and the remaining names are appended as
    // they were stored.
    const auto next = found ? entry_named(at, name) : std::nullopt;
    found = next.has_value();
    at = next ? *next : at / fs::path(name);
  }
  return at;
}

std::string PathMap::stored_form(const fs::path& host) const {
  std::error_code ec;
  const fs::path absolute = fs::absolute(host, ec).lexically_normal();
  // Folders reached through links are compared where they lead.
  const auto real = [](const fs::path& path) {
    std::error_code error;
    // weakly_canonical resolves the part of the path that exists, so a file not yet created can be
    // placed too.
    fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : resolved;
  };
  const fs::path file = real(absolute);
  std::size_t best_depth = 0;
  std::string best;
  fs::path rest;
  // Folders deeper than the best so far win; at one depth the first seen.
  const auto consider = [&](const fs::path& root, const std::string& stored) {
    const fs::path folder = real(fs::absolute(root, ec).lexically_normal());
    if (folder == folder.root_path()) return;  // the host's own form names it
    const fs::path inside = file.lexically_relative(folder);
    // A relative path that starts with ".." leads out of the folder, so this mapping does not hold
    // the file.
    if (inside.empty() || *inside.begin() == "..") return;
    const auto depth = static_cast<std::size_t>(std::distance(folder.begin(), folder.end()));
    // With a drive at /data and a share at /data/work, the file /data/work/a.txt goes to the
    // share: its folder counts three parts, "/" included, against two.
    if (depth <= best_depth) return;
    best_depth = depth;
    best = stored;
    rest = inside;
  };
  {
    std::lock_guard lock(mutex_);
    // Shares come first, and an equal depth does not replace the best, so a share wins over a
    // drive mapped to the same folder.
    for (const auto& [key, share] : shares_) consider(share.root, share.stored);
    for (const auto& [letter, root] : drives_) consider(root, std::string{letter, ':'});
  }
  // Without a mapping the absolute path is written with its links unresolved; the resolved one
  // served only for comparing.
  std::string text = best.empty() ? stored_from_host_name(absolute.string()) : best + "\\";
  // The relative path is "." when the file is the mapped folder itself, which leaves just the
  // root, such as "C:\\".
  if (!best.empty() && rest != ".") text += stored_from_host_name(rest.string());
  // "/" is never the second byte of a Shift-JIS character.
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

PathMap& path_map() {
  static PathMap map;
  return map;
}

// A relative path starts from the process's current folder at the time of the call.
std::optional<fs::path> find_path(std::string_view stored) {
  std::error_code ec;
  return path_map().find_existing(stored, fs::current_path(ec));
}

std::optional<fs::path> find_path(std::string_view stored, const fs::path& base) {
  return path_map().find_existing(stored, base);
}

std::optional<fs::path> writable_path(std::string_view stored, std::error_code* why) {
  std::error_code ec;
  return path_map().for_writing(stored, fs::current_path(ec), why);
}

std::optional<fs::path> host_form(std::string_view stored) {
  std::error_code ec;
  return path_map().host_form(stored, fs::current_path(ec));
}

// Converts the characters only: mappings are not consulted and "/" stays, unlike in stored_place.
std::string host_to_stored(const fs::path& host) { return stored_from_host_name(host.string()); }

std::string stored_place(const fs::path& host) { return path_map().stored_form(host); }

}  // namespace platform

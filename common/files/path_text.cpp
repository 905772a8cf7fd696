#include "common/files/path_text.h"

#include "common/text/heap_string.h"
#include "common/text/sjis_bytes.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace path_text {

// A lead byte counts as a pair only with a valid second byte, as the
// tokenizer's byte classes have it.
std::size_t char_length(std::string_view text, std::size_t i) {
  return i + 1 < text.size() && sjis_is_lead(static_cast<unsigned char>(text[i])) &&
                 sjis_is_trail(static_cast<unsigned char>(text[i + 1]))
             ? 2
             : 1;
}

bool is_separator_at(std::string_view text, std::size_t i) {
  return char_length(text, i) == 1 && (text[i] == '\\' || text[i] == '/');
}

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equal_nocase(text.substr(0, prefix.size()), prefix);
}

// Letters fold, second bytes of two-byte characters never do.
bool equal_nocase(std::string_view a, std::string_view b) {
  // An empty view may hold no pointer, which the comparison takes for no text.
  return a.size() == b.size() && (a.empty() || str_compare_nocase_n(a.data(), b.data(), static_cast<int>(a.size())) == 0);
}

namespace {

std::string replace_separator(std::string_view path, char from, char to) {
  std::string out(path);
  for (std::size_t i = 0; i < out.size(); i += char_length(out, i)) {
    if (out[i] == from && char_length(out, i) == 1) out[i] = to;
  }
  return out;
}

// Position of `what` at a character start at or after `from`, itself a
// character start, or npos.
std::size_t find_at_char(std::string_view text, std::string_view what, std::size_t from) {
  for (std::size_t i = from; i < text.size(); i += char_length(text, i)) {
    if (text.substr(i, what.size()) == what) return i;
  }
  return std::string_view::npos;
}

// Length of a UNC path's root, "\\server\share\" (the whole text when it
// ends before that), or 0. Its names are the place the path lies in and
// never fold: "\\.\C:\" is a root of its own, and "\\srv\.\" is no
// "\\srv\".
std::size_t unc_root_length(std::string_view s) {
  if (!s.starts_with("\\\\")) return 0;
  std::size_t at = 2;
  for (int names = 0; names < 2 && at < s.size(); ++names) {
    while (at < s.size() && !is_separator_at(s, at)) at += char_length(s, at);
    at = std::min(at + 1, s.size());
  }
  return at;
}

// The text without its "\.\" steps, in one pass: a long run of them
// costs no more than its length.
std::string without_dot_steps(std::string_view s) {
  std::string out;
  const std::size_t root = unc_root_length(s);
  out.reserve(s.size());
  // The root's last separator may begin a step.
  out.append(s.substr(0, root > 0 ? root - 1 : 0));
  for (std::size_t i = out.size(); i < s.size();) {
    if (s.substr(i, 3) == "\\.\\") {
      i += 2;
      continue;
    }
    const std::size_t len = char_length(s, i);
    out.append(s.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace

std::string to_backslashes(std::string_view path) { return replace_separator(path, '/', '\\'); }
std::string to_slashes(std::string_view path) { return replace_separator(path, '\\', '/'); }

void add_backslash(std::string& folder) {
  // The last byte may be the second byte of a two-byte character.
  std::size_t last = std::string::npos;
  for (std::size_t i = 0; i < folder.size(); i += char_length(folder, i)) last = i;
  if (last == std::string::npos || folder[last] != '\\' || char_length(folder, last) != 1) folder += '\\';
}

void upper_drive(std::string& path) {
  if (path.size() >= 3 && std::islower(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '\\')
    path[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
}

Parts split(std::string_view path) {
  std::size_t name_start = 0;
  std::size_t dot = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); i += char_length(path, i)) {
    if (is_separator_at(path, i)) {
      name_start = i + 1;
      dot = std::string_view::npos;
    } else if (path[i] == '.') {
      dot = i;
    }
  }
  if (name_start == 0 && path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
    name_start = 2;  // "C:name"
  Parts p;
  p.folder = path.substr(0, name_start);
  if (dot == std::string_view::npos) {
    p.stem = path.substr(name_start);
  } else {
    p.stem = path.substr(name_start, dot - name_start);
    p.ext = path.substr(dot);
  }
  return p;
}

std::string normalize(std::string_view path) {
  std::string s = to_backslashes(path);
  // A step up with no folder before it (above a root or a relative
  // path's start, or after another such step) stays, and the search goes
  // on behind it: the steps after it fold as they would in any path.
  const std::size_t unc_root = unc_root_length(s);
  const std::size_t search_from = unc_root > 0 ? unc_root - 1 : 0;
  for (std::size_t from = search_from, p; (p = find_at_char(s, "\\..\\", from)) != std::string::npos;) {
    std::size_t before = std::string::npos;
    for (std::size_t i = 0; i < p; i += char_length(s, i)) {
      if (s[i] == '\\' && char_length(s, i) == 1) before = i;
    }
    // The root of a host path (rooted without a drive) ends a folder as a
    // drive's "C:\" does; a UNC path's "\\server\share\" does too.
    const bool host_root = before == 0 && s.size() > 1 && s[1] != '\\';
    const bool below_root = unc_root > 0 ? before >= search_from : before >= 1 || host_root;
    if (before == std::string::npos || !below_root ||
        std::string_view(s).substr(before + 1, p - before - 1) == "..") {
      from = p + 1;
      continue;
    }
    s.erase(before + 1, p + 4 - (before + 1));
    from = before;
  }
  s = without_dot_steps(s);
  if (s.starts_with(".\\")) s.erase(0, 2);
  return s;
}

void copy_out(std::string_view text, char* out) {
  if (!out) return;
  if (!text.empty()) std::memmove(out, text.data(), text.size());  // out may be the input
  out[text.size()] = '\0';
}

}  // namespace path_text

using namespace path_text;

void path_to_backslashes(char* path, char* copy) {
  if (path) copy_out(to_backslashes(path), copy ? copy : path);
}
void path_to_backslashes(const char* path, char* copy) {
  if (path) copy_out(to_backslashes(path), copy);
}
void path_to_slashes(char* path, char* copy) {
  if (path) copy_out(to_slashes(path), copy ? copy : path);
}
void path_to_slashes(const char* path, char* copy) {
  if (path) copy_out(to_slashes(path), copy);
}

int path_add_backslash(char* folder) {
  if (!folder) return 0;
  std::string s(folder);
  add_backslash(s);
  copy_out(s, folder);
  return static_cast<int>(s.size());
}

void path_upper_drive(char* path) {
  if (!path) return;
  std::string s(path);
  upper_drive(s);
  path[0] = s.empty() ? '\0' : s[0];
}

void path_folder_of(const char* path, char* folder) { copy_out(path ? split(path).folder : "", folder); }

void path_split_folder_name(const char* path, char* folder, char* name) {
  const Parts p = split(path ? path : "");
  copy_out(p.folder, folder);
  copy_out(p.stem + p.ext, name);
}

void path_default_ext(char* out, const char* path, const char* ext) {
  if (!out) return;
  const std::string_view whole = path ? path : "";
  const Parts p = split(whole);
  if (p.ext.empty() || p.ext == ".")
    copy_out(p.folder + p.stem + (ext ? ext : ""), out);
  else
    copy_out(whole, out);
}

int path_has_ext(const char* path, const char* ext) {
  if (!path || !ext) return 0;
  return equal_nocase(split(path).ext, ext) ? 1 : 0;
}

char* path_normalize(char* old, const char* path) { return str_set(old, normalize(path ? path : "").c_str()); }

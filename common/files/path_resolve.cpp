#include "common/files/path_resolve.h"

#include "common/files/path_text.h"
#include "platform/file_uri.h"

#include <cctype>
#include <string>

using namespace path_text;

namespace {

std::string prepared_base(std::string_view base) {
  std::string b = to_backslashes(base);
  add_backslash(b);
  upper_drive(b);
  return b;
}

std::string prepared_path(std::string_view path) {
  std::string p = to_backslashes(path);
  upper_drive(p);
  return p;
}

bool is_web(std::string_view p) { return starts_with_nocase(p, "http:"); }
bool is_unc(std::string_view p) { return p.starts_with("\\\\"); }
bool is_drive_path(std::string_view p) { return p.size() >= 3 && p[1] == ':' && p[2] == '\\'; }
// A path rooted without a drive names a host file from the host's root (the
// path map reads it so), however it was written.
bool is_rooted(std::string_view p) { return !p.empty() && p[0] == '\\'; }
bool is_kept_absolute(std::string_view p) {
  return is_unc(p) || is_rooted(p) || starts_with_nocase(p, "file:") || is_drive_path(p);
}

bool is_file_name(std::string_view p) { return starts_with_nocase(p, "file:"); }

// Position just behind the separator that ends the name starting at from,
// or the text's end.
std::size_t behind_name(std::string_view p, std::size_t from) {
  for (std::size_t i = from; i < p.size(); i += char_length(p, i))
    if (is_separator_at(p, i)) return i + 1;
  return p.size();
}

// The place a path's file lies in, which its relative forms never leave:
// "\\server\share\" (a "\\?\" prefix with the name behind it,
// "\\?\C:\"), "X:\", the host's root "\", or "" for a relative path, a
// web address or a "file:" name. Two paths of different places have
// nothing in common: the host's root is not a folder of a share.
std::string_view place_of(std::string_view p) {
  if (is_unc(p)) return p.substr(0, behind_name(p, behind_name(p, 2)));
  if (is_drive_path(p)) return p.substr(0, 3);
  if (is_rooted(p)) return p.substr(0, 1);
  return {};
}

// The path a "file:" name names, in the stored form (p has "\"
// separators): "file:\\\C:\x" (from file:///C:/x) is "C:\x",
// "file:\\\home\x" and "file:\\localhost\home\x" are "\home\x",
// "file:\\srv\share\x" is "\\srv\share\x", "file:x" is "x"; escapes
// ("%20") are the bytes they stand for, but a "%00", which no name holds.
std::string named_by_file_name(std::string_view p) {
  std::string rest(p.substr(5));
  if (const std::string decoded = platform::percent_decode(rest); decoded.find('\0') == std::string::npos)
    rest = to_backslashes(decoded);
  if (rest.starts_with("\\\\\\")) rest.erase(0, 2);
  else if (starts_with_nocase(rest, "\\\\localhost\\")) rest.erase(0, 11);
  // "\C:\x": a drive behind the root of a URI's path.
  if (rest.size() >= 4 && rest[0] == '\\' && std::isalpha(static_cast<unsigned char>(rest[1])) && rest[2] == ':' &&
      rest[3] == '\\')
    rest.erase(0, 1);
  upper_drive(rest);
  return rest;
}

// A "file:" name holds a path, never another "file:" name: one that does
// ("file:file:x") names no file, and its text is kept as it stands, read and
// written, so that no save takes one "file:" off and names another file.
bool names_no_path(std::string_view path) {
  return is_file_name(path) && is_file_name(named_by_file_name(to_backslashes(path)));
}

void write_result(std::string_view result, char* out) {
  copy_out(result.size() <= static_cast<std::size_t>(kPathResultMax) ? result : std::string_view(), out);
}

std::string absolute_of(std::string_view base, const char* path, int length) {
  const std::string b = prepared_base(base);
  if (!path) return normalize(b);
  std::string_view raw(path);
  if (length > 0 && static_cast<std::size_t>(length) < raw.size()) raw = raw.substr(0, static_cast<std::size_t>(length));
  if (names_no_path(raw)) return std::string(raw);
  std::string p = prepared_path(raw);
  if (is_web(p)) return to_slashes(p);
  // Read as the file it names, a "file:" name keeps its server and drive
  // through every later step (the collapse of doubled backslashes in a
  // reference would take "file:\\srv" for "file:\srv").
  if (is_file_name(p) && p.size() > 5) p = named_by_file_name(p);
  // Its written form is normalised: read so, its text survives a save.
  if (is_kept_absolute(p)) return normalize(p);
  std::string joined = normalize(b + p);
  return is_web(joined) ? to_slashes(joined) : joined;
}

std::string relative_of(std::string_view base_text, std::string_view path_text) {
  if (names_no_path(path_text)) return std::string(path_text);
  const std::string p = prepared_path(path_text);
  if (base_text.empty()) return p;
  const std::string b = prepared_base(base_text);
  std::string rel;
  bool below_base = true;
  const std::string_view place = place_of(b);
  if (!equal_nocase(place, place_of(p))) {
    rel = p;
    below_base = false;
  } else if (starts_with_nocase(p, b)) {
    rel = p.substr(b.size());
  } else {
    // Last "\" that both hold at the same place within their common start,
    // which holds their place whatever the case of its letters.
    std::size_t common_sep = !place.empty() ? place.size() - 1 : std::string::npos;
    std::size_t i = place.size();
    while (i < b.size() && i < p.size()) {
      const std::size_t len = char_length(b, i);
      if (b.compare(i, len, p, i, len) != 0) break;
      if (len == 1 && b[i] == '\\') common_sep = i;
      i += len;
    }
    if (common_sep == std::string::npos) {
      rel = p;
      below_base = false;
    } else {
      for (std::size_t k = common_sep + 1; k < b.size(); k += char_length(b, k)) {
        if (is_separator_at(b, k)) rel += "..\\";
      }
      rel += p.substr(common_sep + 1);
    }
  }
  rel = normalize(rel);
  // A rest that starts like a drive, a root or a scheme (a folder named
  // "x:", "file:x" or "http:", or a doubled "\") would be read back as that
  // absolute path: ".\" keeps it below the base and reads as the rest would.
  if (below_base && (is_web(rel) || is_kept_absolute(rel))) rel.insert(0, ".\\");
  if (is_web(p) || (is_web(b) && !is_kept_absolute(p))) rel = to_slashes(rel);
  return rel;
}

}  // namespace

void path_make_absolute(char* out, const char* base, const char* path, int length) {
  if (!out) return;
  write_result(absolute_of(base ? base : "", path, length), out);
}

std::string path_absolute(std::string_view base, const char* path) { return absolute_of(base, path, 0); }

void path_make_relative(const char* base, const char* path, char* out) {
  if (!out) return;
  write_result(path_relative(base ? base : "", path), out);
}

std::string path_relative(std::string_view base, const char* path) {
  if (!path || !*path) return {};
  return relative_of(base, path);
}

void url_split_path(const char* path, char* site, char* folder, char* name, char* ext, char* query) {
  for (char* o : {site, folder, name, ext, query}) copy_out("", o);
  if (!path) return;
  std::string copy(path);
  const std::size_t q = copy.find('?');  // ASCII "?" is never a second byte
  if (q != std::string::npos) {
    copy_out(std::string_view(copy).substr(q), query);
    copy.resize(q);
  }
  if (!is_web(copy)) return;
  copy = to_backslashes(copy);
  std::size_t cut = std::string::npos;
  for (std::size_t i = 0; i < copy.size(); i += char_length(copy, i)) {
    if (i >= 7 && is_separator_at(copy, i)) {
      cut = i;
      break;
    }
  }
  if (cut == std::string::npos) return;
  copy_out(to_slashes(copy.substr(0, cut)), site);
  const Parts parts = split(std::string_view(copy).substr(cut));
  copy_out(to_slashes(parts.folder), folder);
  copy_out(parts.stem, name);
  copy_out(parts.ext, ext);
}

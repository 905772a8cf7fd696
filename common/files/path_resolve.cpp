#include "common/files/path_resolve.h"

#include "common/files/path_text.h"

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

void write_result(std::string_view result, char* out) {
  copy_out(result.size() <= static_cast<std::size_t>(kPathResultMax) ? result : std::string_view(), out);
}

std::string absolute_of(std::string_view base, const char* path, int length) {
  const std::string b = prepared_base(base);
  if (!path) return normalize(b);
  std::string_view raw(path);
  if (length > 0 && static_cast<std::size_t>(length) < raw.size()) raw = raw.substr(0, static_cast<std::size_t>(length));
  const std::string p = prepared_path(raw);
  if (is_web(p)) return to_slashes(p);
  // Its written form is normalised: read so, its text survives a save.
  if (is_kept_absolute(p)) return normalize(p);
  std::string joined = normalize(b + p);
  return is_web(joined) ? to_slashes(joined) : joined;
}

std::string relative_of(std::string_view base_text, std::string_view path_text) {
  const std::string p = prepared_path(path_text);
  if (base_text.empty()) return p;
  const std::string b = prepared_base(base_text);
  std::string rel;
  bool below_base = true;
  if (starts_with_nocase(p, b)) {
    rel = p.substr(b.size());
  } else {
    // Last "\" that both hold at the same place within their common start.
    std::size_t common_sep = std::string::npos;
    std::size_t i = 0;
    while (i < b.size() && i < p.size()) {
      const std::size_t len = char_length(b, i);
      if (b.compare(i, len, p, i, len) != 0) break;
      if (len == 1 && b[i] == '\\') common_sep = i;
      i += len;
    }
    const bool only_unc_start = common_sep == 1 && is_unc(b) && is_unc(p);
    if (common_sep == std::string::npos || only_unc_start) {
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

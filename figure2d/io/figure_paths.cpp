/*
 * Cuts a stored path into drive, folder, name and extension by scanning bytes, and builds the
 * file-kind test and the extension removal on that split. Both scans step over two-byte
 * characters, so a second byte that looks like a separator or a dot is not taken for one. A null
 * path gives four empty parts.
 */
#include "figure2d/io/figure_paths.h"

#include <cstring>

#include "figure2d/core/engine_utils.h"

PathParts split_figure_path(const char* path) {
  PathParts parts;
  if (path == nullptr) return parts;
  std::string rest(path);
  if (rest.size() >= 2 && rest[1] == ':' && sjis_char_class(rest.c_str(), 0) == 1) {
    parts.drive = rest.substr(0, 2);
    rest.erase(0, 2);
  }
  std::size_t name_start = 0;
  // name_start ends up just past the last separator; without one it stays 0 and the folder is
  // empty.
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (sjis_char_class(rest.c_str(), static_cast<int>(i)) == 2 && i + 1 < rest.size()) {
      ++i;
      continue;
    }
    if (rest[i] == '\\' || rest[i] == '/') name_start = i + 1;
  }
  parts.folder = rest.substr(0, name_start);
  std::string name = rest.substr(name_start);
  std::size_t dot = std::string::npos;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (sjis_char_class(name.c_str(), static_cast<int>(i)) == 2 && i + 1 < name.size()) {
      ++i;
      continue;
    }
    // The last dot wins: "a.b.dxf" gives name "a.b" and extension ".dxf".
    if (name[i] == '.') dot = i;
  }
  if (dot != std::string::npos) {
    parts.ext = name.substr(dot);
    name.erase(dot);
  }
  parts.name = name;
  return parts;
}

FileKind file_kind(const char* path) {
  const std::string ext = split_figure_path(path).ext;
  if (ascii_iequals(ext, ".MPP")) return FileKind::kMpp;
  if (ascii_iequals(ext, ".MPW")) return FileKind::kMpw;
  if (ascii_iequals(ext, ".DXF")) return FileKind::kDxf;
  if (ascii_iequals(ext, ".LAY")) return FileKind::kLay;
  return FileKind::kOther;
}

void path_without_extension(const char* path, char* out, int size) {
  if (out == nullptr || size < 1) return;
  PathParts parts = split_figure_path(path);
  parts.ext.clear();
  copy_sjis_bounded(out, size, parts.joined());
}

/*
 * Keeps the figure's file name in the context as four parts plus the path joined from them.
 * Setting it splits a given path, lets separately given parts replace the split ones, then
 * rebuilds the joined path and the innermost folder's name, so these two follow the parts.
 */
#include "figure2d/settings/open_file_name.h"

#include <string>
#include <string_view>

#include "figure2d/core/engine_utils.h"
#include "figure2d/text/line_tokens.h"

namespace {

// The class sjis_char_class gives to the first byte of a double-byte character.
constexpr int kLeadByte = 2;

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Byte positions of the path's separators, trail bytes skipped.
std::string::size_type last_separator(std::string_view path, std::string::size_type* before_last) {
  std::string::size_type last = std::string::npos, previous = std::string::npos;
  const std::string text(path);
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    // The second byte of a Shift-JIS character can be 0x5C, the code of the backslash, so a plain
    // byte search would cut a name in the middle of a character.
    const int cls = sjis_char_class(text.c_str(), i);
    if (cls == kLeadByte && i + 1 < static_cast<int>(text.size())) {
      ++i;
      continue;
    }
    if (is_separator(text[i])) {
      previous = last;
      last = i;
    }
  }
  if (before_last != nullptr) *before_last = previous;
  return last;
}

struct PathParts {
  std::string drive, folder, name, extension;
};

// "C:\work\plan.dat" gives "C:", "\work\", "plan" and ".dat"; a part that isn't there stays empty.
PathParts split_path(std::string_view path) {
  PathParts parts;
  if (path.size() >= 2 && path[1] == ':') {
    parts.drive = path.substr(0, 2);
    path.remove_prefix(2);
  }
  const auto slash = last_separator(path, nullptr);
  if (slash != std::string::npos) {
    parts.folder = path.substr(0, slash + 1);
    path.remove_prefix(slash + 1);
  }
  // Searched after the folder is cut off, so a dot in a folder name isn't taken for the extension.
  // A byte search is enough, as 0x2E is never a Shift-JIS trail byte.
  const auto dot = path.rfind('.');
  parts.name = path.substr(0, dot);
  if (dot != std::string_view::npos) parts.extension = path.substr(dot);
  return parts;
}

std::string join_path(const FigureContext* ctx) {
  std::string path = ctx->open_drive;
  std::string folder = ctx->open_dir;
  // Parts set one by one may lack their joints: "work", "plan" and "dat" become "work\plan.dat".
  if (!folder.empty() && !is_separator(folder.back())) folder += '\\';
  path += folder;
  path += ctx->open_name;
  const std::string_view ext = ctx->open_ext;
  if (!ext.empty() && ext.front() != '.') path += '.';
  path += ext;
  return path;
}

// N is deduced from the array, so the bound follows the field's declared size.
template <std::size_t N>
void store(char (&field)[N], std::string_view text) {
  copy_sjis_bounded(field, static_cast<int>(N), text);
}

// The innermost folder's name and a backslash (the drive for a folder of
// one or two characters); unchanged for an empty folder.
void derive_last_folder(FigureContext* ctx) {
  const std::string_view folder = ctx->open_dir;
  if (folder.empty()) return;
  if (folder.size() < 3) {
    store(ctx->last_folder_name, ctx->open_drive);
    return;
  }
  std::string::size_type previous = std::string::npos;
  const auto last = last_separator(folder, &previous);
  if (last == std::string::npos) {
    store(ctx->last_folder_name, folder);
    return;
  }
  // In "\work\site\" the last two separators are at 5 and 10, so 4 characters from 6 give "site".
  const auto from = previous == std::string::npos ? 0 : previous + 1;
  store(ctx->last_folder_name, std::string(folder.substr(from, last - from)) + '\\');
}

}  // namespace

int xtob_set_open_file(FigureContext* ctx, const char* path, const char* drive, const char* folder, const char* name,
                       const char* extension) {
  if (path != nullptr) {
    store(ctx->open_path, path);
    const PathParts parts = split_path(path);
    store(ctx->open_drive, parts.drive);
    store(ctx->open_dir, parts.folder);
    store(ctx->open_name, parts.name);
    store(ctx->open_ext, parts.extension);
  }
  // Has to come after the split, which overwrites all four parts, even with empty ones.
  if (drive != nullptr) store(ctx->open_drive, drive);
  if (folder != nullptr) store(ctx->open_dir, folder);
  if (name != nullptr) store(ctx->open_name, name);
  if (extension != nullptr) store(ctx->open_ext, extension);
  store(ctx->open_path, join_path(ctx));
  derive_last_folder(ctx);
  return 1;
}

int xtob_set_execpath(FigureContext* ctx, const char* folder) {
  store(ctx->exec_path, folder != nullptr ? folder : "");
  return 0;
}

int xtob_get_last_file_name(FigureContext* ctx, char* buffer) {
  if (buffer != nullptr) copy_sjis_bounded(buffer, sizeof ctx->open_path, join_path(ctx));
  return 1;
}

int xtob_input_string(char* source, char* token, int token_size, const char* d1, const char* d2, const char* d3,
                      const char* d4, const char* d5, const char* d6) {
  return split_token(source, token, token_size, d1, d2, d3, d4, d5, d6);
}

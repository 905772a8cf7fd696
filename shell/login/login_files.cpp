/*
 * Reads both login files the same way: read_bounded loads the text, for_each_text_line cuts it
 * into lines and first_field takes the leading entry of each. The shared folder is the first entry
 * that is not empty, while the staff list gathers the entries that pass is_plain_staff_name and
 * counts those that do not.
 */
#include "shell/login/login_files.h"

#include <cstdint>
#include <cstdio>

#include "common/files/path_text.h"
#include "common/text/tokenizer.h"
#include "platform/files.h"
#include "platform/path_map.h"
#include "shell/login/staff_name.h"

namespace {

// Lines are read as 1023 characters at most.
constexpr std::size_t kLineMax = 1023;
constexpr std::uint64_t kLoginFileMax = 64 * 1024;
constexpr std::uint64_t kStaffFileMax = 4 * 1024 * 1024;

// A path that is not found and a file that cannot be read both give nothing, so callers treat them
// alike.
std::optional<std::string> read_bounded(const std::string& stored, std::uint64_t max_bytes) {
  const auto host = platform::find_path(stored);
  if (!host) return std::nullopt;
  return platform::read_file(*host, max_bytes);
}

}  // namespace

// The line "abc",12 gives abc. A length left at 0 gives an empty string.
std::string first_field(std::string_view line) {
  const std::string text(line.substr(0, line.find('\0')));
  static const TokSeps separators("\t", ",");
  int pos = 0;
  int len = 0;
  tok_next(text.c_str(), &pos, &len, separators);
  return len > 0 ? text.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(len)) : std::string();
}

std::optional<std::string> read_shared_folder(const std::string& login_path) {
  const std::optional<std::string> text = read_bounded(login_path, kLoginFileMax);
  if (!text) return std::nullopt;
  std::string folder;
  // Every line is still visited, but those after the first name found change nothing.
  for_each_text_line(*text, kLineMax, [&folder](std::string_view line) {
    if (folder.empty()) folder = first_field(line);
  });
  // Without a name the folder would become the root "\".
  if (folder.empty()) return std::nullopt;
  path_text::add_backslash(folder);
  return folder;
}

StaffList read_staff_list(const std::string& staff_path) {
  StaffList list;
  const std::optional<std::string> text = read_bounded(staff_path, kStaffFileMax);
  if (!text) return list;
  for_each_text_line(*text, kLineMax, [&list](std::string_view line) {
    std::string name = first_field(line);
    if (name.empty()) return;
    // The login builds the path of the personal model from this name, as folder + name + ".fig",
    // so it must be a plain file name.
    if (is_plain_staff_name(name)) {
      list.names.push_back(std::move(name));
    } else {
      ++list.refused;
    }
  });
  if (list.refused > 0)
    std::fprintf(stderr, "kobu: %d line(s) of the staff list name no plain file name and are left out\n", list.refused);
  return list;
}

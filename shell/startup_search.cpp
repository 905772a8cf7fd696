/*
 * Chooses what to open at start-up from three fixed names beside the program, then from the first
 * line of a text file. The order decides: an existing name ends the search before the text file is
 * read.
 */
#include "shell/startup_search.h"

#include <algorithm>
#include <cstdint>

#include "common/files/file_query.h"
#include "common/files/path_resolve.h"
#include "common/text/heap_string.h"
#include "platform/files.h"
#include "platform/path_map.h"

namespace {

constexpr std::uint64_t kStartupFileMax = 64 * 1024;

bool exists(const std::string& path) { return file_exists(path.c_str()) != 0; }

// The first line of the file, whole up to CR or LF; nothing when it cannot
// be read.
std::optional<std::string> first_line(const std::string& path) {
  const auto host = platform::find_path(path);
  if (!host) return std::nullopt;
  std::optional<std::string> text = platform::read_file(*host, kStartupFileMax);
  if (!text) return std::nullopt;
  const std::string line = text->substr(0, text->find_first_of("\r\n"));
  return line.substr(0, line.find('\0'));
}

}  // namespace

std::optional<std::string> find_startup_model(const std::string& program_folder, const std::string& base_name) {
  // The names are appended directly, so program_folder must already end with its separator.
  for (const std::string& candidate :
       {program_folder + base_name + ".peg", program_folder + base_name + ".fig", program_folder + "startup.fig"}) {
    if (exists(candidate)) return candidate;
  }
  const std::optional<std::string> line = first_line(program_folder + "startup.txt");
  if (!line) return std::nullopt;
  const std::string candidate = path_absolute(program_folder, line->c_str());
  // A web address returns before the existence test, which could only look for a file of that
  // name.
  if (str_compare_nocase_n(candidate.c_str(), "http", 4) == 0) return candidate;
  // A line that resolves to the program folder itself names no model and is refused, even if the
  // folder counts as existing.
  if (!candidate.empty() && exists(candidate) && candidate != program_folder) return candidate;
  return std::nullopt;
}

// INI files read into the settings table, queried, and written back: no
// line but a section's own line is lost (a zero byte included), and what
// a write keeps reads back and writes again byte for byte.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string_view>

#include "common/ini/inirw.h"
#include "fuzz/fuzz_input.h"
#include "platform/files.h"

namespace {

// How often each line that opens no section occurs (CR or LF ends a line).
std::map<std::string_view, int> key_lines(std::string_view text) {
  std::map<std::string_view, int> lines;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty() || (line[0] == '[' && line.find('\0') == std::string_view::npos)) continue;
    ++lines[line];
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::write_scratch("input.ini", data, size);
  Cinirw ini;
  ini.whole_keys = {{"Main", ""}, {"Window", "size"}};
  if (ini.Read(path.c_str()) != 1) return 0;
  char buffer[64];
  int number = 0;
  double real = 0;
  IniRect rect{};
  ini.Lookup("Window", "size", "", buffer, sizeof buffer);
  ini.GetString("name", buffer, sizeof buffer, "Main");
  ini.GetInt("count", &number, "Main", 0);
  ini.GetDouble("scale", &real, nullptr, 1.0);
  ini.GetRect("rect", &rect, "Window");
  for (const IniSection& section : ini_section_table().sections)
    for (const std::string& line : section.lines) ini_whole_value(line);

  if (ini.Write() != 1) return 0;
  const std::string first = platform::read_file(path).value_or("");
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::map<std::string_view, int> written = key_lines(first);
  for (const auto& [line, count] : key_lines(input))
    if (written[line] < count) std::abort();
  if (ini.Read(path.c_str()) == 1 && ini.Write() != 1) std::abort();
  if (platform::read_file(path).value_or("") != first) std::abort();
  return 0;
}

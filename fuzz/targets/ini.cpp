// INI files read into the settings table, queried, and written back: what
// a write keeps reads back and writes again byte for byte.
#include <cstdlib>

#include "common/ini/inirw.h"
#include "fuzz/fuzz_input.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::write_scratch("input.ini", data, size);
  Cinirw ini;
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
  if (ini.Read(path.c_str()) == 1 && ini.Write() != 1) std::abort();
  if (platform::read_file(path).value_or("") != first) std::abort();
  return 0;
}

/*
 * Converts the view's light factors and background colour to tab-separated "set" lines and back.
 * Writing builds the whole text before one atomic write. Reading loads the whole file, splits it
 * into lines and leaves the keys and values to the view's own ReadSettingLine.
 */
#include "panels/lights/light_files.h"

#include <cstdio>
#include <optional>

#include "common/text/heap_string.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/path_map.h"
#include "xview/core/xview.h"

namespace {

constexpr std::uintmax_t kMaxSettingFileBytes = 1 << 20;

std::string set_line(const char* key, double value) {
  char line[128];
  // Rounds to three decimals: "sun amb" with 0.5 becomes set, TAB, sun amb, TAB, 0.500 and CR LF.
  std::snprintf(line, sizeof line, "set%s%s%s%5.3f\r\n", "\t", key, "\t", value);
  return line;
}

int write_text(std::string_view path, const std::string& text) {
  const std::optional<std::filesystem::path> host = platform::writable_path(path);
  return host && platform::write_file_atomic(*host, text) ? 1 : 0;
}

}  // namespace

std::string light_file_text(const XView& view) {
  const double* sun = view.lights.sun_factors;
  const double* head = view.lights.head_factors;
  return set_line("sun amb", sun[0]) + set_line("sun dif", sun[1]) + set_line("sun spe", sun[2]) +
         set_line("head amb", head[0]) + set_line("head dif", head[1]) + set_line("head spe", head[2]);
}

std::string back_colour_file_text(const XView& view) {
  const int colour = view.background_colour;
  char line[96];
  // Three decimal fields in the order red, green, blue: 0x0080FF is written as 255, 128 and 0.
  std::snprintf(line, sizeof line, "set%s%s%s%d%s%d%s%d\r\n", "\t", "haikei", "\t", colour & 0xFF, "\t",
                (colour >> 8) & 0xFF, "\t", (colour >> 16) & 0xFF);
  return line;
}

int WriteLightFile(const XView& view, std::string_view path) { return write_text(path, light_file_text(view)); }

int WriteBackColorFile(const XView& view, std::string_view path) {
  return write_text(path, back_colour_file_text(view));
}

void apply_setting_lines(XView& view, std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    // CR and LF each end a line, so CR LF leaves an empty one between them, dropped below for
    // having no separator. A last line without a line end still counts.
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string line(text.substr(start, end - start));
    start = end + 1;
    const std::size_t cut = line.find_first_of(",\t");
    if (cut == std::string::npos) continue;
    if (str_compare_nocase(line.substr(0, cut).c_str(), "set") != 0) continue;
    // Passes what follows the first separator, such as "sun amb", TAB, "0.500". The copy in line
    // supplies the terminating null that a string_view lacks.
    view.ReadSettingLine(line.c_str() + cut + 1);
  }
}

int read_setting_lines(XView& view, std::string_view path) {
  const std::optional<std::filesystem::path> host = platform::find_path(path);
  if (!host) return 0;
  const std::optional<std::string> bytes = platform::read_file(*host, kMaxSettingFileBytes);
  if (!bytes) return 0;
  apply_setting_lines(view, *bytes);
  return 1;
}

std::string stored_folder(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  // Without a separator the result is empty, and request_for then starts in the program folder.
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}


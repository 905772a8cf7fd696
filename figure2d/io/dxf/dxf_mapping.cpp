/*
 * Supplies the color and line type tables that translate between DXF and the engine, from built-in
 * defaults and an optional text mapping file. mapping_file_path picks the file, MappingFile keeps
 * its lines and hands out named sections, and the loaders parse one section each. The two write
 * loaders set their defaults first and stop there when the file is null; the two read loaders
 * expect maps already filled by set_builtin_read_maps.
 */
#include "figure2d/io/dxf/dxf_mapping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_context.h"
#include "figure2d/io/dxf/dxf_numbers.h"
#include "figure2d/text/field_tokenizers.h"
#include "platform/files.h"
#include "platform/places.h"

namespace dxf {
namespace {

constexpr int kLineBytes = 511;
constexpr int kFieldBytes = 512;
constexpr int kAtodLineLimit = 254;
constexpr const char* kMappingName = "boudxf.txt";
constexpr std::uint64_t kMappingFileMax = 16 << 20;

// Fields of one mapping line, cut as the engine's field tokenizer cuts them.
std::vector<std::string> fields_of(const std::string& line, int wanted) {
  char text[kLineBytes + 1];
  std::memcpy(text, line.c_str(), line.size() + 1);
  std::vector<std::string> fields;
  char field[kFieldBytes];
  for (int i = 0; i < wanted; ++i) {
    field[0] = '\0';
    next_field(text, field, sizeof field);
    fields.emplace_back(field);
  }
  return fields;
}

std::string trimmed(std::string text) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  trim_field(buffer.data());
  return buffer.data();
}

std::string first_field(const std::string& line) { return trimmed(fields_of(line, 1)[0]); }

// A folder that anyone may write into (a shared temporary folder) is never
// trusted to hold the mapping file.
bool trusted_folder(const std::string& folder) {
  std::error_code ec;
  const std::filesystem::file_status info = std::filesystem::status(folder, ec);
  if (folder.empty() || ec || !std::filesystem::is_directory(info)) return false;
  return (info.permissions() & std::filesystem::perms::others_write) == std::filesystem::perms::none;
}

// The folder as text ending in a separator; empty stays empty.
std::string folder_text(const std::filesystem::path& folder) {
  return folder.empty() ? std::string() : folder.string() + '/';
}

bool file_exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

void copy_bounded(char* dest, size_t size, const std::string& text) {
  copy_sjis_bounded(dest, static_cast<int>(size), text);
}

}  // namespace

MappingFile::MappingFile(const std::string& path) {
  const std::optional<std::string> text = path.empty() ? std::nullopt : platform::read_file(path, kMappingFileMax);
  open_ = text.has_value();
  if (!open_) return;
  std::string_view rest = *text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string line(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // A longer line is read as several lines.
    for (size_t at = 0; at == 0 || at < line.size(); at += kLineBytes) {
      // A line of 1100 bytes is stored as pieces of 511, 511 and 78; an empty line is kept as one
      // empty entry.
      lines_.push_back(line.substr(at, kLineBytes));
      if (line.size() <= kLineBytes) break;
    }
  }
}

// Returns the index just after the heading line, where the section's entries begin: a heading at
// index 4 gives 5. The first of two equal headings is taken, and -1 means there is none.
int MappingFile::dxf_find_section(std::string_view name) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (ascii_iequals(first_field(lines_[i]), name)) return static_cast<int>(i) + 1;
  }
  return -1;
}

// A section without "//end" runs to the end of the file, and a missing one gives an empty list
// just as an empty one does.
std::vector<std::string> MappingFile::section(std::string_view name) const {
  std::vector<std::string> entries;
  const int found = dxf_find_section(name);
  if (found < 0) return entries;
  for (size_t i = static_cast<size_t>(found); i < lines_.size(); ++i) {
    if (ascii_iequals(first_field(lines_[i]), "//end")) break;
    entries.push_back(lines_[i]);
  }
  return entries;
}

// The order is exec_path, program folder, user settings folder, and the first accepted one that
// holds the file wins. strnlen limits the copy in case exec_path fills its array without a
// terminator. An empty result leaves a MappingFile closed.
std::string mapping_file_path(const FigureContext* ctx) {
  std::string exec = ctx != nullptr ? std::string(ctx->exec_path, strnlen(ctx->exec_path, sizeof ctx->exec_path)) : "";
  if (!exec.empty() && exec.back() != '/') exec += '/';
  const std::string program = folder_text(platform::program_folder());
  const std::string settings = folder_text(platform::user_settings_folder());
  for (const std::string& folder : {exec, program, settings}) {
    if (!trusted_folder(folder)) continue;
    if (file_exists(folder + kMappingName)) return folder + kMappingName;
  }
  return {};
}

// Colors 0 to 6 go through kLow, 7 to 15 keep their number and higher ones become 1, so 2 gives 6,
// 9 gives 9 and 200 gives 1.
void set_builtin_read_maps(ReadMaps& maps) {
  static constexpr int kLow[7] = {1, 2, 6, 4, 5, 1, 3};
  for (int i = 0; i < kReadColors; ++i) maps.color[i] = i < 7 ? kLow[i] : i < 16 ? i : 1;
  static const LineTypeName kBuiltIn[] = {
      {"TOBCAD", 1},   {"CONTINUOUS", 1}, {"HIDDEN", 2},   {"DASHED", 2},   {"DASHED1", 2},
      {"DOT", 3},      {"DOT1", 3},       {"DASHDOT", 4},  {"CENTER", 4},   {"CENTER1", 4},
      {"CENTER2", 4},  {"CENTERX1", 4},   {"CENTERX2", 4}, {"DIVIDE", 5},   {"BORDER", 5},
      {"PHANTOM", 5},  {"PHANTOM1", 5},   {"PHANTOM2", 5}, {"DASHED2", 7},  {"DASHED3", 8}};
  maps.line_types.assign(std::begin(kBuiltIn), std::end(kBuiltIn));
}

// The first matching name decides. Styles are stored as parsed and checked only here, so a name
// mapped to 12 gives style 1, as does an unknown name.
int dxf_line_style_of(const ReadMaps& maps, std::string_view name) {
  for (const LineTypeName& entry : maps.line_types) {
    if (ascii_iequals(entry.name, name)) return entry.style >= 1 && entry.style <= 8 ? entry.style : 1;
  }
  return 1;
}

void dxf_load_atodline(const MappingFile& file, ReadMaps& maps) {
  for (const std::string& line : file.section("//atodline")) {
    const std::vector<std::string> f = fields_of(line, 2);
    const std::string name = trimmed(f[0]);
    const bool known = std::any_of(maps.line_types.begin(), maps.line_types.end(),
                                   [&](const LineTypeName& e) { return ascii_iequals(e.name, name); });
    // A name already in the list keeps its style, so the file can add to the built-in names but
    // not change them. The limit counts those too: with 20 built in, 234 can be added.
    if (known) continue;
    if (static_cast<int>(maps.line_types.size()) >= kAtodLineLimit) break;
    maps.line_types.push_back({name, parse_int(f[1])});
  }
}

void dxf_load_atodcolor(const MappingFile& file, ReadMaps& maps) {
  for (const std::string& line : file.section("//atodcolor")) {
    const std::vector<std::string> f = fields_of(line, 3);
    const int first = parse_int(f[0]);
    const int last = parse_int(f[1]);
    const int color = parse_int(f[2]);
    // One number out of range drops the whole line. The range includes both ends and a later line
    // overrides an earlier one; if first is above last, nothing is set.
    if (first < 0 || first > 255 || last < 0 || last > 255 || color < 0 || color > 15) continue;
    for (int i = first; i <= last; ++i) maps.color[i] = color;
  }
}

// records must have room for kLineTypeRecords entries. The defaults fill 1 to 5, and record 0
// stays zero unless the file sets it.
void dxf_load_dtoaline(const MappingFile* file, DxfLineType* records) {
  std::memset(records, 0, sizeof(DxfLineType) * kLineTypeRecords);
  struct BuiltIn {
    const char* name;
    const char* description;
    std::vector<double> elements;
  };
  static const BuiltIn kBuiltIn[] = {{"CONTINUOUS", "SOLID(Solid line)", {}},
                                     {"HIDDEN", "HIDDEN( _ _ _ )", {4, -1}},
                                     {"DOT", "DOT(....)", {1, -1}},
                                     {"DASHDOT", "DASHDOT(___ . ___)", {20, -1, 1, -1}},
                                     {"DIVIDE", "DIVIDE(__ . . __)", {10, -1, 1, -1, 1, -1}}};
  auto set_record = [](DxfLineType& r, const std::string& name, const std::string& description, int count,
                       const std::vector<double>& elements) {
    std::memset(&r, 0, sizeof r);
    copy_bounded(r.name, sizeof r.name, name);
    copy_bounded(r.description, sizeof r.description, description);
    // Counts beyond the record's room are cut to it; the LTYPE group then
    // shows the elements actually held.
    r.count = count;
    for (int i = 0; i < std::min(std::max(count, 0), kPatternElements); ++i) {
      r.elements[i] = i < static_cast<int>(elements.size()) ? elements[i] : 0.0;
      // Gaps are negative, so the pattern length sums absolute values: 20, -1, 1, -1 gives 23.
      r.length += std::fabs(r.elements[i]);
    }
  };
  for (int i = 0; i < 5; ++i) {
    const BuiltIn& b = kBuiltIn[i];
    set_record(records[i + 1], b.name, b.description, static_cast<int>(b.elements.size()), b.elements);
  }
  if (file == nullptr) return;
  for (const std::string& line : file->section("//dtoaline")) {
    const std::vector<std::string> f = fields_of(line, 4 + kPatternElements);
    const int index = parse_int(f[0]);
    if (index < 0 || index > 5) continue;
    const int count = std::min(parse_int(f[3]), kPatternElements);
    std::vector<double> elements;
    for (int i = 0; i < kPatternElements; ++i) elements.push_back(parse_double(f[4 + i]));
    // A file line replaces the whole record, since set_record clears it first.
    set_record(records[index], trimmed(f[1]), trimmed(f[2]), count, elements);
  }
}

// For engine colors 1 to 6 the defaults undo the built-in read map: 2 is written as 1, which reads
// back as 2. Color 0 is written as 7 and reads back as 7.
void dxf_load_dtoacolor(const MappingFile* file, int* colors) {
  static constexpr int kLow[7] = {7, 5, 1, 6, 3, 4, 2};
  for (int i = 0; i < kWriteColors; ++i) colors[i] = i < 7 ? kLow[i] : i;
  if (file == nullptr) return;
  for (const std::string& line : file->section("//dtoacolor")) {
    const std::vector<std::string> f = fields_of(line, 2);
    const int engine = parse_int(f[0]);
    if (engine >= 0 && engine < kWriteColors) colors[engine] = parse_int(f[1]);
  }
}

}  // namespace dxf

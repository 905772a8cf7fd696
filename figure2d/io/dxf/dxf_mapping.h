#pragma once
// The colour and line-type tables between DXF and the engine, built in and
// changed by the mapping file "boudxf.txt": "//atodcolor" and "//atodline"
// for reading, "//dtoacolor" and "//dtoaline" for writing.

#include <string>
#include <string_view>
#include <vector>

#include "figure2d/export.h"

struct FigureContext;

namespace dxf {

constexpr int kReadColors = 256;
constexpr int kWriteColors = 16;
constexpr int kLineTypeNamesMax = 256;
constexpr int kLineTypeRecords = 10;
constexpr int kPatternElements = 32;

struct LineTypeName {
  std::string name;
  int style;
};

// The tables a read uses.
struct ReadMaps {
  int color[kReadColors];
  std::vector<LineTypeName> line_types;
};

struct DxfLineType {
  char name[64];
  char description[128];
  int count;
  double length;
  double elements[kPatternElements];
};

// The tables a write uses.
struct WriteMaps {
  int color[kWriteColors];
  DxfLineType line_types[kLineTypeRecords];
};

// The lines of a mapping file, each at most 511 bytes.
class MappingFile {
 public:
  // Reads the file; an empty set of lines when it cannot be read.
  explicit MappingFile(const std::string& path);
  explicit MappingFile(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool is_open() const { return open_; }
  // 1-based number of the first line whose first field is name, or -1.
  int dxf_find_section(std::string_view name) const;
  // The entry lines of a section (up to "//end" or the end of the file).
  std::vector<std::string> section(std::string_view name) const;

 private:
  std::vector<std::string> lines_;
  bool open_ = true;
};

// The mapping file of the engine: the context's exec_path + "boudxf.txt",
// refused when exec_path is empty (it would name the working folder).
KOBUFIG_API std::string mapping_file_path(const FigureContext* ctx);

KOBUFIG_API void set_builtin_read_maps(ReadMaps& maps);
KOBUFIG_API void dxf_load_atodline(const MappingFile& file, ReadMaps& maps);
KOBUFIG_API void dxf_load_atodcolor(const MappingFile& file, ReadMaps& maps);
// Built-in values, then the file's section when file is given.
KOBUFIG_API void dxf_load_dtoaline(const MappingFile* file, DxfLineType* records);
KOBUFIG_API void dxf_load_dtoacolor(const MappingFile* file, int* colors);

// The style of a line-type name (1..8), 1 for unknown names or styles.
KOBUFIG_API int dxf_line_style_of(const ReadMaps& maps, std::string_view name);

}  // namespace dxf

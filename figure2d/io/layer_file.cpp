/*
 * Reads and writes the layer names of a figure as a small text file. Reading is a two-state line
 * loop: outside a section it looks for the header, inside one it hands each line to the name
 * parser. The handle versions lock the figure, split the path and pass its parts on, so
 * "C:\a\plan.mpw" leads to "C:\a\plan.LAY".
 */
#include "figure2d/io/layer_file.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "figure2d/core/element_builders.h"
#include "figure2d/core/engine_utils.h"
#include "figure2d/io/control_text_read.h"
#include "figure2d/io/figure_paths.h"
#include "figure2d/io/file_access.h"
#include "figure2d/text/field_tokenizers.h"
#include "figure2d/text/line_tokens.h"
#include "platform/atomic_file.h"

namespace {

constexpr int kLineMax = 1000;

// Null parts count as empty, and the extension is always appended, so name must come without one.
std::string lay_path(const char* drive, const char* folder, const char* name) {
  return std::string(drive ? drive : "") + (folder ? folder : "") + (name ? name : "") + ".LAY";
}

// Works on a copy, so the caller's line is left as it was read.
bool is_layer_header(const char* line) {
  char copy[kLineMax];
  char field[kLineMax];
  std::strncpy(copy, line, sizeof copy - 1);
  copy[sizeof copy - 1] = '\0';
  next_field(copy, field, sizeof field);
  return ascii_iequals(field, "[Layer]");
}

// A line without "=" names no layer: it is skipped rather than read as
// layer 0 with an empty name.
void read_section_line(FigureContext* ctx, char* line) {
  char number[kLineMax];
  if (split_token(line, number, sizeof number, "=") != 1) return;
  trim_token(number);
  const long layer = std::strtol(number, nullptr, 10);
  // Numbers outside 0 to kLayers - 1 are ignored, which keeps the index valid for the name table.
  if (layer < 0 || layer >= kLayers) return;
  char name[kLineMax];
  next_field(line, name, sizeof name);
  xtob_set_layer_name(ctx, static_cast<int>(layer), name);
}

}  // namespace

int read_layer_file(FigureContext* ctx, const char* drive, const char* folder, const char* name, int clear) {
  auto opened = open_for_reading(lay_path(drive, folder, name).c_str());
  if (!opened) return 0;
  // Cleared only once the file is open, so a missing file leaves the present names alone.
  if (clear == 1) clear_layer_names(ctx);
  std::FILE* file = opened->file.get();
  char line[kLineMax];
  bool in_section = false;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    cut_at_line_end(line);
    if (in_section) {
      // A new section ends this one and is not examined as a header.
      if (line[0] == '[') {
        in_section = false;
        continue;
      }
      read_section_line(ctx, line);
    } else {
      in_section = is_layer_header(line);
    }
  }
  return 1;
}

int write_layer_file(FigureContext* ctx, const char* drive, const char* folder, const char* name) {
  const std::string path = lay_path(drive, folder, name);
  const auto host = host_for_writing(path.c_str());
  if (!host) return 0;
  std::string text = "[Layer]\r\n";
  int count = 0;
  for (int layer = 0; layer < kLayers; ++layer) {
    const char* layer_name = ctx->layer_names[layer];
    if (layer_name == nullptr || *layer_name == '\0') continue;
    text += std::to_string(layer) + "=\"" + layer_name + "\"\r\n";
    ++count;
  }
  // With no names to store, an earlier file is removed, so that old names do not come back on the
  // next read. A failed removal is not reported.
  if (count == 0) {
    std::error_code ignored;
    std::filesystem::remove(*host, ignored);
    return 0;
  }
  // 0 therefore means either no names or a failed write.
  return platform::write_file_atomic(*host, text) ? count : 0;
}

int riru_read_layer_file(FigureHandle handle, const char* path, int clear) {
  LockedFigure fig(handle);
  if (!fig) return 0;
  const PathParts parts = split_figure_path(path);
  return read_layer_file(fig.get(), parts.drive.c_str(), parts.folder.c_str(), parts.name.c_str(), clear);
}

int riru_write_layer_file(FigureHandle handle, const char* path) {
  LockedFigure fig(handle);
  if (!fig) return 0;
  const PathParts parts = split_figure_path(path);
  return write_layer_file(fig.get(), parts.drive.c_str(), parts.folder.c_str(), parts.name.c_str());
}

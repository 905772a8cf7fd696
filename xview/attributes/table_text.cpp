/*
 * Splits table text into lines and lines into cells, undoing quotes, and writes single cells back.
 * The lines are views into the given text, which has to outlive them.
 */
#include "xview/attributes/table_text.h"

#include <utility>

#include "scene/lines/field_writer.h"

std::vector<std::string_view> table_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // CR LF counts as one break, so it adds no empty line between rows.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

namespace {

constexpr std::string_view kSeparators = "\t,";

// Reads the quoted part of a cell that starts at line[start] == '"' into
// cell; the position after its closing quote (or the line's end).
std::size_t read_quoted(std::string_view line, std::size_t start, std::string& cell) {
  std::size_t at = start + 1;
  while (at < line.size()) {
    if (line[at] != '"') {
      cell.push_back(line[at++]);
    } else if (at + 1 < line.size() && line[at + 1] == '"') {
      cell.push_back('"');
      at += 2;
    } else {
      return at + 1;
    }
  }
  return at;
}

}  // namespace

// The line "5""",W, gives two cells, 5" and W: the doubled quote becomes one, and a separator at
// the end opens no further cell. Reading stops at limit cells.
std::vector<std::string> table_cells(std::string_view line, std::size_t limit) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (start < line.size() && cells.size() < limit) {
    std::string cell;
    if (line[start] == '"') start = read_quoted(line, start, cell);
    const std::size_t end = line.find_first_of(kSeparators, start);
    cell.append(line.substr(start, end == std::string_view::npos ? end : end - start));
    cells.push_back(std::move(cell));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return cells;
}

void append_table_cell(std::string& out, std::string_view text) {
  // Text without a TAB or comma goes out as it is, quotes included.
  if (text.find_first_of(kSeparators) == std::string_view::npos) out.append(text);
  else append_text_field(out, text, FieldLevel::kColumn);
}

#pragma once
// Attribute tables as text: lines ended by CR, LF or CR LF, cells ended by
// TAB or ",". A separator ends its cell, so a line's last separator opens
// no further cell. A cell that begins with a double quote runs to its
// closing quote, separators included, and is read without the quotes ("" in
// it reads as one quote, as spreadsheets write it).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kTableRowCellMax = 256;

// The lines of a text; a CR LF pair ends one line.
std::vector<std::string_view> table_lines(std::string_view text);
// At most `limit` cells of a line.
std::vector<std::string> table_cells(std::string_view line, std::size_t limit);
// Appends a cell's text: between double quotes when it holds a separator,
// written as the model lines write such texts; otherwise as it stands.
void append_table_cell(std::string& out, std::string_view text);

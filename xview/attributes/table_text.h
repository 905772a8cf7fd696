#pragma once
// Attribute tables as text: lines ended by CR, LF or CR LF, cells ended by
// TAB or ",". A separator ends its cell, so a line's last separator opens
// no further cell.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kTableRowCellMax = 256;

// The lines of a text; a CR LF pair ends one line.
std::vector<std::string_view> table_lines(std::string_view text);
// At most `limit` cells of a line.
std::vector<std::string> table_cells(std::string_view line, std::size_t limit);
// The text between one pair of enclosing double quotes, else the text.
std::string_view unquoted(std::string_view cell);

#pragma once
// The two files of the login: "login.txt" beside the program names the
// shared folder, "staff.txt" in that folder lists the users. Both are
// lines whose first field (cut at TAB or ",") is what counts. Paths are
// stored paths (Shift-JIS).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kLoginFileName = "login.txt";
inline constexpr std::string_view kStaffFileName = "staff.txt";

// The first field of a line, trimmed of blanks and double quotes.
std::string first_field(std::string_view line);

// Calls take(line) for every line of the text (ended by CR, LF or CR LF),
// each cut to max_bytes.
template <typename Take>
void for_each_text_line(std::string_view text, std::size_t max_bytes, Take take);

// The shared folder named by the login file, ending in "\"; nothing when
// the file cannot be read or no line has a non-empty first field.
std::optional<std::string> read_shared_folder(const std::string& login_path);

struct StaffList {
  std::vector<std::string> names;  // in file order
  int refused = 0;                 // lines whose name is not a plain file name
};

// The names of the staff list; an unreadable list gives none. Lines with
// an empty first field are skipped, names that are no plain file name
// refused.
StaffList read_staff_list(const std::string& staff_path);

template <typename Take>
void for_each_text_line(std::string_view text, std::size_t max_bytes, Take take) {
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    take(line.substr(0, max_bytes));
    if (end == std::string_view::npos) break;
    const bool pair = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (pair ? 2 : 1));
  }
}

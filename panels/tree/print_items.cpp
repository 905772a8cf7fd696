/*
 * Loads and saves the list of chart columns as short text lines. Read passes the file's text to
 * ReadText, which resets the items and hands each line to ReadLine; split_field cuts the key and
 * then the flag off its front. Write puts out only the form's rows, and Take screens a key for
 * line breaks before it can get there.
 */
#include "panels/tree/print_items.h"

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include "common/ini/inirw.h"
#include "common/text/tokenizer.h"
#include "platform/files.h"

namespace tree {
namespace {

constexpr std::size_t kLineMax = 1023;
constexpr int kLinesMax = 9;
constexpr std::uint64_t kFileMax = 64 * 1024;

// The first field of text, cut at the first ";" outside quotes or else at
// the first ","; the rest stays in text.
std::string split_field(std::vector<char>& text) {
  // As long as the text and its terminator, so a line without a separator fits whole.
  std::vector<char> field(text.size() + 1, '\0');
  tok_split_first(text.data(), field.data(), static_cast<int>(field.size()), {";", ","});
  return field.data();
}

}  // namespace

void PrintItems::ReadLine(int index, std::string_view line) {
  if (index < 0 || index >= kPrintItemSlots) return;
  if (line.size() > kLineMax) line = line.substr(0, kLineMax);
  std::vector<char> text(line.begin(), line.end());
  text.push_back('\0');
  PrintItem& item = items[static_cast<std::size_t>(index)];
  item.key = split_field(text);
  if (item.key.size() > kPrintKeyMax) item.key.resize(kPrintKeyMax);
  const std::string flag = split_field(text);
  // A line without a flag counts as ticked, while a flag that does not start with a number becomes
  // 0. atoi also stops at the CR left at the line's end.
  item.flag = flag.empty() ? 1 : std::atoi(flag.c_str());
}

bool PrintItems::Take(int index, const PrintItem& row) {
  if (index < 0 || index >= kPrintItemSlots || !ini_fits_one_line(row.key)) return false;
  items[static_cast<std::size_t>(index)] = row;
  return true;
}

void PrintItems::Read(const std::filesystem::path& file) {
  // A file that cannot be read becomes empty text, which still resets the items.
  ReadText(platform::read_file(file, kFileMax).value_or(std::string()));
}

void PrintItems::ReadText(std::string_view text) {
  items.fill(PrintItem{});
  lines_read = 0;
  while (lines_read < kLinesMax && !text.empty()) {
    const std::size_t end = text.find('\n');
    // lines_read doubles as the item index, so a blank line uses up a slot: a blank second line
    // leaves item 1 ticked without a key and the third line fills item 2.
    ReadLine(lines_read, text.substr(0, end));
    ++lines_read;
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
}

bool PrintItems::Write(const std::filesystem::path& file) const {
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  // Binary mode keeps the written CR LF from becoming CR CR LF on Windows. A folder that could not
  // be created shows up here as a failed open.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (int i = 0; i < kFormRows; ++i) {
    const PrintItem& item = items[static_cast<std::size_t>(i)];
    out << '"' << item.key << "\"," << item.flag << "\r\n";
  }
  // Flushing before the test lets a failed write of buffered bytes show in the result.
  return static_cast<bool>(out.flush());
}

std::filesystem::path print_items_read_path(const std::filesystem::path& settings_folder,
                                            const std::filesystem::path& program_folder) {
  std::error_code error;
  if (!settings_folder.empty()) {
    std::filesystem::path own = settings_folder / kPrintItemFile;
    // With the error code, a folder that cannot be examined counts as having no file instead of
    // throwing.
    if (std::filesystem::exists(own, error)) return own;
  }
  return program_folder / kPrintItemFile;
}

}  // namespace tree

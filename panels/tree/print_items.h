#pragma once
// The items of the block-chart print: which attributes become columns.
// They are kept in "print-item.txt", one line per item: the key in double
// quotes, a comma and the flag ("\"price\",1").

#include <array>
#include <filesystem>
#include <string>

namespace tree {

struct PrintItem {
  int flag = 1;  // 1: the item is printed
  std::string key;
};

inline constexpr int kPrintItemSlots = 32;
inline constexpr int kFormRows = 8;
inline constexpr std::size_t kPrintKeyMax = 2399;
inline constexpr char kPrintItemFile[] = "print-item.txt";

struct PrintItems {
  std::array<PrintItem, kPrintItemSlots> items{};
  int lines_read = 0;

  // Every item ticked without a key, then the file's lines (at most nine);
  // a missing file leaves them so.
  void Read(const std::filesystem::path& file);
  void ReadText(std::string_view text);
  // One item's line parsed as the file holds it.
  void ReadLine(int index, std::string_view line);
  // A row of the print form as item index; false, with the item as it was,
  // when the key holds a CR, LF or NUL: written, it would end its line and
  // shift the items after it.
  bool Take(int index, const PrintItem& row);
  // Exactly eight lines, CR LF ended; false when the file could not be
  // written.
  bool Write(const std::filesystem::path& file) const;
};

// The file to read: the user's configuration folder's when there, else the
// one beside the program.
std::filesystem::path print_items_read_path(const std::filesystem::path& settings_folder,
                                            const std::filesystem::path& program_folder);

}  // namespace tree

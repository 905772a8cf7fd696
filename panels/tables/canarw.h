#pragma once
// Canarw: named tables of text cells, kept in memory and filed as one
// Shift-JIS table file. A table's rows are named by keys (column 0 holds
// the key itself) and carry value columns 1, 2, 3...; table names and
// keys compare without regard to ASCII case.
//
// The file: "fig<TAB>name" starts a table (emptying one of that name),
// "item" lists its keys, and each "contents" line fills the table's next
// column, value n under key n. Fields are cut at TABs, or at commas on a
// line without a TAB outside double quotes. Written lines end in CR LF,
// every field followed by a TAB.
//
// Operations return 1 for success and 0 for failure and show nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Canarw {
 public:
  static constexpr std::size_t kMaxFileName = 1023;
  static constexpr std::size_t kMaxTableName = 255;
  // Larger files are refused: a table file is a few hundred bytes.
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

  Canarw() = default;
  virtual ~Canarw() = default;

  // Reads the file (a Shift-JIS stored path; empty: the remembered one)
  // into an emptied store. 0 when there is no name, or the file is
  // missing, empty, unreadable or too large; the store is then empty but
  // the name is remembered, so Write creates the file.
  int Read(std::string_view name);
  // Reads table text that is already in memory into an emptied store.
  void ReadText(std::string_view text);
  // Replaces the remembered file with every table; 0 when no file name is
  // remembered or the file could not be written (the old file then stays).
  int Write() const;
  // Remembers name (a Shift-JIS stored path) and writes there, whatever
  // the last read left behind; 0 for an empty or overlong name.
  int WriteAs(std::string_view name);
  // The table file's bytes, as Write puts them in the file.
  std::string WrittenText() const;

  // A non-empty name becomes current; returns the current name.
  const std::string& SelectTable(std::string_view name);
  // 1 when the key was found in a column the table has; out is the cell,
  // or def when the cell was never stored or nothing was found.
  int GetText(std::string_view table, std::string_view key, int column, std::string& out,
              std::string_view def = {});
  // The cell's leading decimal integer ("1.5" gives 1, no digits 0); def
  // when nothing was found.
  int GetInt(std::string_view table, std::string_view key, int column, int def = 0);
  // Stores a copy of value. A column at or past the table's column count
  // becomes one new last column; a negative column is that of the last
  // store. 0 for an empty key; 0, with the store as it was, when the
  // table name, key or value holds a CR, LF or NUL, which would end its
  // line in the file and start lines of its own.
  int SetText(std::string_view table, std::string_view key, int column, std::string_view value);
  int SetNumber(std::string_view table, std::string_view key, int column, double number);

  const std::string& file_name() const { return file_name_; }
  std::size_t table_count() const { return tables_.size(); }

 private:
  struct Row {
    std::vector<std::optional<std::string>> cells;  // cells[0] is the key
  };
  struct Table {
    std::string name;
    std::vector<Row> rows;
    int columns = 0;
  };

  Table* FindTable(std::string_view name);
  Table& FindOrAddTable(std::string_view name);
  static Row* FindRow(Table& table, std::string_view key);
  static Row& FindOrAddRow(Table& table, std::string_view key);
  static void PutCell(Row& row, int column, std::string_view value);
  void ReadLine(std::string_view line, Table*& table);

  std::string file_name_;
  std::vector<Table> tables_;
  std::string current_;
  int last_column_ = 0;
};

// Cuts the next field off the front of rest (Shift-JIS aware): at the
// first TAB outside double quotes, else at the first comma outside them,
// else the whole rest. The field is returned trimmed of blanks, TABs and
// double quotes at both ends (and CR, LF at its end).
std::string_view CutField(std::string_view& rest);

// The table store, its file reader and its writer.
#include "panels/tables/canarw.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "common/ini/inirw.h"
#include "common/text/heap_string.h"
#include "common/text/number_text.h"
#include "common/text/sjis_bytes.h"
#include "shell/text_fit.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/path_map.h"

namespace {

// Compares without regard to case; table names, row keys and the line kinds of the file all go
// through here. The copies supply the closing zero byte that a string_view does not promise.
bool same_name(std::string_view a, std::string_view b) {
  return str_compare_nocase(std::string(a).c_str(), std::string(b).c_str()) == 0;
}

// Position of the first separator outside double quotes; npos when none.
// The second byte of a two-byte character is never a separator or quote.
std::size_t find_outside_quotes(std::string_view text, char separator) {
  // A quote that is never closed hides every separator after it, so the rest of the text becomes
  // one field.
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i + 1 < text.size() && sjis_pair_at(text.data() + i)) {
      ++i;
      continue;
    }
    if (text[i] == '"') {
      quoted = !quoted;
    } else if (!quoted && text[i] == separator) {
      return i;
    }
  }
  return std::string_view::npos;
}

bool leading_trim(char c) { return c == ' ' || c == '\t' || c == '"'; }
bool trailing_trim(char c) { return leading_trim(c) || c == '\r' || c == '\n'; }

}  // namespace

// Cuts the next field off rest. A tab outside quotes wins over commas: "a,b", tab, "c" gives "a,b"
// and then "c", while "a,b" alone gives "a" and "b". Blanks and quotes are then stripped from both
// ends, so a quoted field loses its quotes and any blanks just inside them.
std::string_view CutField(std::string_view& rest) {
  std::size_t end = find_outside_quotes(rest, '\t');
  if (end == std::string_view::npos) end = find_outside_quotes(rest, ',');
  std::string_view field = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  while (!field.empty() && leading_trim(field.front())) field.remove_prefix(1);
  while (!field.empty() && trailing_trim(field.back())) field.remove_suffix(1);
  return field;
}

Canarw::Table* Canarw::FindTable(std::string_view name) {
  for (Table& table : tables_)
    if (same_name(table.name, name)) return &table;
  return nullptr;
}

Canarw::Table& Canarw::FindOrAddTable(std::string_view name) {
  // Cut before the lookup, so an overlong name finds the table stored under its shortened form
  // instead of adding a second one.
  name = fit_sjis(name, kMaxTableName);
  if (Table* table = FindTable(name)) return *table;
  tables_.push_back(Table{std::string(name), {}, 0});
  // Adding a table can move the others, so pointers and references to tables taken earlier must
  // not be used afterwards.
  return tables_.back();
}

Canarw::Row* Canarw::FindRow(Table& table, std::string_view key) {
  // Cell 0 holds the row's key and is read unchecked; each place that makes a row must fill it.
  for (Row& row : table.rows)
    if (same_name(*row.cells[0], key)) return &row;
  return nullptr;
}

Canarw::Row& Canarw::FindOrAddRow(Table& table, std::string_view key) {
  if (Row* row = FindRow(table, key)) return *row;
  table.rows.push_back(Row{{std::string(key)}});
  if (table.columns < 1) table.columns = 1;
  return table.rows.back();
}

// The column must not be negative. Cells skipped by the resize stay unset, which differs from
// holding an empty text.
void Canarw::PutCell(Row& row, int column, std::string_view value) {
  const auto at = static_cast<std::size_t>(column);
  if (row.cells.size() <= at) row.cells.resize(at + 1);
  row.cells[at] = std::string(value);
}

const std::string& Canarw::SelectTable(std::string_view name) {
  // An empty name keeps the current table, so a caller can name it once and leave it out
  // afterwards.
  if (!name.empty()) current_ = fit_sjis(name, kMaxTableName);
  return current_;
}

int Canarw::GetText(std::string_view table_name, std::string_view key, int column, std::string& out,
                    std::string_view def) {
  SelectTable(table_name);
  out = def;
  Table* table = FindTable(current_);
  if (table == nullptr || column < 0 || column >= table->columns) return 0;
  Row* row = FindRow(*table, key);
  if (row == nullptr) return 0;
  const auto at = static_cast<std::size_t>(column);
  // An unset cell leaves the default in out, yet the answer is still 1, because the row and column
  // exist.
  if (at < row->cells.size() && row->cells[at]) out = *row->cells[at];
  return 1;
}

int Canarw::GetInt(std::string_view table, std::string_view key, int column, int def) {
  std::string text;
  // The default goes in as text and is parsed like a cell. A missing cell thus gives def, "12abc"
  // gives 12, and a text without a leading number gives 0.
  GetText(table, key, column, text, std::to_string(def));
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int Canarw::SetText(std::string_view table_name, std::string_view key, int column, std::string_view value) {
  // All refusals come before the first change, so a refused call leaves the tables and the current
  // table as they were.
  if (key.empty() || !ini_fits_one_line(table_name) || !ini_fits_one_line(key) || !ini_fits_one_line(value))
    return 0;
  SelectTable(table_name);
  Table& table = FindOrAddTable(current_);
  Row& row = FindOrAddRow(table, key);
  // A negative column means the one last written, whichever table that was in. A column past the
  // end adds just one: with 3 columns, a request for 9 writes column 3 and makes the count 4.
  if (column < 0) column = last_column_;
  if (column >= table.columns) column = table.columns++;
  last_column_ = column;
  PutCell(row, column, value);
  return 1;
}

int Canarw::SetNumber(std::string_view table, std::string_view key, int column, double number) {
  char text[64];
  return SetText(table, key, column, num_to_text(number, 1, text));
}

void Canarw::ReadLine(std::string_view line, Table*& table) {
  std::string_view rest = line;
  const std::string_view kind = CutField(rest);
  if (same_name(kind, "fig")) {
    // The table stays current for the following lines through the reference parameter. A name met
    // again empties the earlier table and starts it over.
    table = &FindOrAddTable(CutField(rest));
    table->rows.clear();
    table->columns = 1;
  } else if (same_name(kind, "item")) {
    if (table == nullptr) return;
    // Stops once rest is empty, so the tab that ends a written line does not add an empty key.
    while (!rest.empty()) {
      const std::string_view key = CutField(rest);
      if (FindRow(*table, key) == nullptr) table->rows.push_back(Row{{std::string(key)}});
    }
  } else if (same_name(kind, "contents")) {
    if (table == nullptr) return;
    // Each such line is one column, its values matched to the rows by position; values beyond the
    // last row are dropped.
    const int column = table->columns++;
    for (std::size_t n = 0; !rest.empty(); ++n) {
      const std::string_view value = CutField(rest);
      if (n < table->rows.size()) PutCell(table->rows[n], column, value);
    }
  } else if (same_name(kind, "endfig")) {
    // With the name gone, Write answers 0 until Read or WriteAs supplies one again.
    file_name_.clear();
  }
}

void Canarw::ReadText(std::string_view text) {
  tables_.clear();
  // The file is read as one C string: a zero byte ends it.
  text = text.substr(0, text.find('\0'));
  Table* table = nullptr;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The "\r\n" pair yields an empty line between its two characters, which is skipped here.
    if (!line.empty()) ReadLine(line, table);
  }
}

int Canarw::Read(std::string_view name) {
  if (name.size() > kMaxFileName) return 0;  // a cut name would be another file
  if (!name.empty()) file_name_ = name;
  if (file_name_.empty()) return 0;
  // From here on a failure leaves the store empty but the name set, so a later Write goes to that
  // name.
  tables_.clear();
  const std::optional<std::filesystem::path> host = platform::find_path(file_name_);
  if (!host) return 0;
  const std::optional<platform::FileStatus> status = platform::file_status(*host);
  if (!status || status->is_directory || status->size == 0 || status->size > kMaxFileBytes) return 0;
  // The limit is passed again because the file may have grown since its status was taken.
  const std::optional<std::string> bytes = platform::read_file(*host, kMaxFileBytes);
  if (!bytes || bytes->empty()) return 0;
  ReadText(*bytes);
  return 1;
}

// Writes each table column by column, the layout ReadLine takes apart: keys a and b with values 1
// and 2 become an item line with a and b and a contents line with 1 and 2.
std::string Canarw::WrittenText() const {
  std::string text;
  for (const Table& table : tables_) {
    text += "\r\nfig\t" + table.name + "\r\n";
    for (int column = 0; column < table.columns; ++column) {
      if (!table.rows.empty()) {
        text += column == 0 ? "item\t" : "contents\t";
        const auto at = static_cast<std::size_t>(column);
        for (const Row& row : table.rows) {
          // An unset cell is written as an empty field to keep later values in position; it reads
          // back as an empty text. The tab after the last cell also matters: without it, CutField
          // would split that cell at a comma.
          if (at < row.cells.size() && row.cells[at]) text += *row.cells[at];
          text += '\t';
        }
      }
      text += "\r\n";
    }
  }
  return text;
}

int Canarw::Write() const {
  if (file_name_.empty()) return 0;
  const std::optional<std::filesystem::path> host = platform::writable_path(file_name_);
  if (!host) return 0;
  return platform::write_file_atomic(*host, WrittenText()) ? 1 : 0;
}

int Canarw::WriteAs(std::string_view name) {
  if (name.empty() || name.size() > kMaxFileName) return 0;
  // The new name stays even if the write fails, and later Write calls use it.
  file_name_ = name;
  return Write();
}

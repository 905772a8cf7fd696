// Model lines of items and trunks (with their trunk attributes), positional
// and key=value, and pose and stage entries. A line read and written
// back must read back to the same text.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "common/text/free_swap.h"
#include "common/text/tokenizer.h"
#include "fuzz/fuzz_input.h"
#include "scene/lines/item_line_writer.h"
#include "scene/lines/trunk_line_writer.h"
#include "scene/record/cobjecta.h"

namespace {

// A trunk line carries its #id where an item carries domebtm.
int trunk_id(double domebtm) {
  return domebtm >= -1e9 && domebtm <= 1e9 ? static_cast<int>(domebtm) : 0;
}

std::string write_back(COBJECTA& record, const std::string& line) {
  record.ParseLine(line.c_str());
  char* text = record.kind == kObjectTrunk
                   ? format_trunk_line(nullptr, record, {}, "\t", trunk_id(record.domebtm),
                                       record.dometop != 0)
                   : format_item_line(nullptr, record, {}, "\t");
  std::string written = text != nullptr ? text : "";
  free_null(text);
  return written;
}

}  // namespace

namespace fuzz {
namespace {

// A column of a written line as the field tokenizer's typed read takes it:
// from its first 110 bytes, as the program's other readers of numbers do.
double tokenizer_value(const std::string& line, int column) {
  static const TokSeps separators("\t", ",");
  int pos = 0;
  int len = 0;
  double value = 0;
  for (int i = 0; i <= column; ++i) value = tok_next_double(line.c_str(), &pos, &len, separators);
  return value;
}

}  // namespace

// A kept reproducer states numbers its line gives once written and read
// back, a line each: the column (the record's parameter index: 1-12
// placement, 13-20 shape, 22-27 colour, 28 transparency), then the value,
// or the lowest and the highest value allowed; "#" starts a comment. The
// written column must read back so through the line reader and through the
// field tokenizer.
std::string check_statement(std::string_view input, std::string_view statement) {
  COBJECTA record(nullptr, nullptr, nullptr);
  const std::string written = write_back(record, std::string(input.substr(0, input.find('\0'))));
  record.ParseLine(written.c_str());
  std::istringstream lines{std::string(statement)};
  std::string failures;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    int column = 0;
    double low = 0;
    double high = 0;
    if (!(words >> column >> low)) return "not a statement: " + line;
    if (!(words >> high)) high = low;
    double value = 0;
    if (record.GetParamByIndex(column, &value) == 0) return "no column " + std::to_string(column);
    const struct {
      const char* reader;
      double value;
    } reads[] = {{"line reader", value}, {"field tokenizer", tokenizer_value(written, column)}};
    for (const auto& read : reads) {
      if (read.value >= low && read.value <= high) continue;
      char text[96];
      std::snprintf(text, sizeof text, "column %d reads back as %.17g (%s); ", column, read.value, read.reader);
      failures += text;
    }
  }
  return failures;
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::as_text(data, size);
  COBJECTA record(nullptr, nullptr, nullptr);
  const std::string first = write_back(record, text);
  if (first.find_first_of("\r\n") != std::string::npos) std::abort();
  const std::string second = write_back(record, first);
  if (second != first) {
    std::fprintf(stderr, "written:   %s\nreads as:  %s\n", first.c_str(), second.c_str());
    std::abort();
  }

  record.ParsePoseLine(text.c_str());
  record.ParseStageLine(text.c_str());
  record.ParseKeyValueLine(text.c_str());
  if (tok_cut_stack().depth != 0) std::abort();
  return 0;
}

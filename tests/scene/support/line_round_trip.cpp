/*
 * Parses a line into the caller's record and formats that record again, so a test can compare the
 * two texts. The record keeps the parsed state afterwards.
 */
#include "tests/scene/support/line_round_trip.h"

#include "common/text/free_swap.h"
#include "scene/lines/item_line_writer.h"
#include "scene/lines/trunk_line_writer.h"
#include "scene/record/cobjecta.h"

namespace scene_test {

std::string write_back(COBJECTA& record, const std::string& line) {
  record.ParseLine(line.c_str());
  char* text = record.kind == kObjectTrunk
                   ? format_trunk_line(nullptr, record, {}, "\t",
                                       static_cast<int>(record.domebtm), record.dometop != 0)
                   : format_item_line(nullptr, record, {}, "\t");
  // Copied before free_null releases the writer's buffer; a null result becomes an empty string.
  std::string written = text != nullptr ? text : "";
  free_null(text);
  return written;
}

int count_separators(const std::string& line, char separator) {
  int count = 0;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    else if (c == separator && !quoted) ++count;
  }
  return count;
}

}  // namespace scene_test

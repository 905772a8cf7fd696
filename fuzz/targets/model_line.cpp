// Model lines of items and trunks (with their trunk attributes), positional
// and key=value, and pose and stage entries. A line read and written
// back must read back to the same text.
#include <cstdio>
#include <cstdlib>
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

// Numbers of magnitude 1e-100 and below are written in the printf form
// "0.000000", which reads back as zero and is then written "0".
std::string zeros_as_written_back(const std::string& line) {
  std::string out;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t end = line.find_first_of("\t;", start);
    if (end == std::string::npos) end = line.size();
    const std::string_view field(line.data() + start, end - start);
    out.append(field == "0.000000" || field == "-0.000000" ? std::string_view("0") : field);
    if (end < line.size()) out.push_back(line[end]);
    start = end + 1;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::as_text(data, size);
  COBJECTA record(nullptr, nullptr, nullptr);
  const std::string first = write_back(record, text);
  if (first.find_first_of("\r\n") != std::string::npos) std::abort();
  const std::string second = write_back(record, first);
  if (zeros_as_written_back(second) != zeros_as_written_back(first)) {
    std::fprintf(stderr, "written:   %s\nreads as:  %s\n", first.c_str(), second.c_str());
    std::abort();
  }

  record.ParsePoseLine(text.c_str());
  record.ParseStageLine(text.c_str());
  record.ParseKeyValueLine(text.c_str());
  if (tok_cut_stack().depth != 0) std::abort();
  return 0;
}

// Reading and writing item lines through the object record, beside a plain
// tokenizer walk over the same bytes.
#include "bench/checked_run.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/text/free_swap.h"
#include "common/text/tokenizer.h"
#include "scene/lines/item_line_writer.h"
#include "scene/record/cobjecta.h"
#include "scene/record/object_type.h"

namespace {

// Three benchmarks go over one shared list of lines: parsing and writing back, parsing alone, and
// stepping through the fields with the tokenizer. The first two reuse a single record for all
// lines, so after the loop it holds the last line, which is what check_cylinder looks at. The
// other checks compare byte and field totals with counts taken directly from the lines.
constexpr int kLines = 100000;

// Written item lines: all 39 columns, Shift-JIS names, a paste entry on
// every other line.
std::vector<std::string> item_lines() {
  // Both texts have to be spelled exactly as format_item_line writes them, since the round trip is
  // compared by bytes.
  const std::string lines[] = {
      "box\t1200\t-450.5\t18\t0\t0\t90\t0\t0\t0\t0\t0\t0\t600\t450\t18\t0\t0\t0\t0\t0\t1\t192\t128"
      "\t64\t0.3\t0.7\t0.1\t0\t\x92\x49\x94\xC2\t\x95\xC7\t\t\t\t\t\t0\t\x83\x52\x83\x81\x83\x93"
      "\x83\x67\t\t0;0",
      "cylinder\t300\t300\t900\t0\t90\t0\t0\t0\t0\t0\t0\t0\t50\t50\t1000\t0\t0\t16\t0\t0\t3.2"
      "\t255\t255\t255\t0.3\t0.7\t0\t0.25\t\x95\x5C\x8E\xA6\x83\x7C\t\tA;2000;parts\\a.png;100;"
      "50;;;;0;0;45;0;0;0;|\tB;1;;;;;;;;;;;;\t\ta;dz;0;100;|\t\t5;2.5\t\t2;3\t1;0",
  };
  std::vector<std::string> out;
  out.reserve(kLines);
  // Even indexes get the box and odd ones the cylinder. The last index, 99,999, is odd, and
  // check_cylinder depends on that, so kLines has to stay even.
  for (int i = 0; i < kLines; ++i) out.push_back(lines[i % 2]);
  return out;
}

const std::vector<std::string>& lines() {
  static const std::vector<std::string> all = item_lines();
  return all;
}

void check(benchmark::State& state, const char* what, long got, long expected) {
  if (got != expected)
    bench::fail(state,
        (std::string(what) + " " + std::to_string(got) + ", expected " + std::to_string(expected)).c_str());
}

long total_bytes() {
  long bytes = 0;
  for (const std::string& line : lines()) bytes += static_cast<long>(line.size());
  return bytes;
}

// The last line read is the cylinder: its kind, placement and sizes.
void check_cylinder(benchmark::State& state, const COBJECTA& record) {
  check(state, "kind", record.kind, kObjectCylinder);
  check(state, "dz", static_cast<long>(record.position[2]), 900);
  check(state, "ry", static_cast<long>(record.rotation[1]), 90);
  check(state, "h", static_cast<long>(record.sizes[2]), 1000);
}

void BM_ParseAndFormatItemLines(benchmark::State& state) {
  COBJECTA record(nullptr, nullptr, nullptr);
  char* text = nullptr;
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Reset in each iteration, so the total compared after the loop covers one pass.
    bytes = 0;
    for (const std::string& line : lines()) {
      record.ParseLine(line.c_str());
      // The previous text is passed in and the returned pointer stored in its place, starting from
      // null; the last one is released after the checks.
      text = format_item_line(text, record, {}, "\t");
      bytes += std::char_traits<char>::length(text);
    }
    benchmark::DoNotOptimize(bytes);
  }
  // Written lines read back write the same bytes.
  check(state, "written bytes", static_cast<long>(bytes), total_bytes());
  // The byte total covers the length of all lines; this compares the content of the last one. The
  // null test comes first because the comparison reads text as a C string.
  if (text == nullptr || lines().back() != text) bench::fail(state, "the last line was not written back as read");
  check_cylinder(state, record);
  free_null(text);
}
BENCHMARK(BM_ParseAndFormatItemLines)->Unit(benchmark::kMillisecond);

void BM_ParseItemLines(benchmark::State& state) {
  COBJECTA record(nullptr, nullptr, nullptr);
  for (auto _ : state)
    for (const std::string& line : lines()) record.ParseLine(line.c_str());
  check_cylinder(state, record);
}
BENCHMARK(BM_ParseItemLines)->Unit(benchmark::kMillisecond);

void BM_TokNextWalk(benchmark::State& state) {
  const TokSeps seps{"\t", ","};
  long fields = 0;
  for (auto _ : state) {
    fields = 0;
    for (const std::string& line : lines()) {
      // A negative result ends the walk, and the call that returns it is counted too. A line with
      // n separators therefore has to count n + 1 fields, so a\tb gives 2.
      for (int field = 0; field >= 0;) {
        int len = 0;
        field = tok_next(line.c_str(), &field, &len, seps);
        ++fields;
      }
    }
    benchmark::DoNotOptimize(fields);
  }
  // Counted without the tokenizer, using the same two separator characters, to give an independent
  // expected total.
  long separators = 0;
  for (const std::string& line : lines())
    separators +=
        static_cast<long>(std::count_if(line.begin(), line.end(), [](char c) { return c == '\t' || c == ','; }));
  check(state, "fields", fields, separators + static_cast<long>(lines().size()));
}
BENCHMARK(BM_TokNextWalk)->Unit(benchmark::kMillisecond);

}  // namespace

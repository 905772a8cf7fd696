// Field tokenizing of a whole model file in place, as the readers do it
// (line by line, fields cut at tabs and commas), against a plain memchr scan
// of the same bytes for line ends.
#include "common/text/tokenizer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

constexpr std::size_t kModelBytes = std::size_t{50} << 20;

// Item lines of a Shift-JIS model: kind, names with two-byte characters
// (trail bytes 0x5C and 0x7C among them), numbers, a colour and a quoted
// field holding a comma.
std::string model_text(std::size_t bytes) {
  const std::string lines[] = {
      "box\t\x92\x49\x94\xC2\t1200,450,18\t0,0,850\t0,0,0\t#C08040\t1\t0\t\"\x83\x5C\x83\x74\x83\x40,A\"\r\n",
      "cylinder\t\x95\x5C\x8E\xA6\x83\x7C\t300,300,900\t12.5,-40.25,0\t0,90,0\t255,128,0\t0.8\t\t\r\n",
      "#name\t\x8C\x9A\x95\xA8\x81\x40room-12\t#type\tdoor\t#party\t\x95\x94\x95\x69\r\n",
  };
  std::string out;
  out.reserve(bytes + 256);
  for (std::size_t i = 0; out.size() < bytes; ++i) out += lines[i % 3];
  return out;
}

const std::string& model() {
  static const std::string text = model_text(kModelBytes);
  return text;
}

void BM_TokNextModel(benchmark::State& state) {
  std::string text = model();
  const TokSeps seps{"\t", ","};
  for (auto _ : state) {
    long fields = 0;
    char* body = text.data();
    for (int pos = 0; pos >= 0;) {
      int line_len = 0;
      int next_line = text_next_line(body, pos, &line_len);
      char* line = body + pos;
      tok_cut(line + line_len);
      for (int field = 0; field >= 0;) {
        int len = 0;
        field = tok_next(line, &field, &len, seps);
        ++fields;
      }
      tok_restore();
      pos = next_line;
    }
    benchmark::DoNotOptimize(fields);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TokNextModel)->Unit(benchmark::kMillisecond);

void BM_MemchrLineEnds(benchmark::State& state) {
  const std::string& text = model();
  for (auto _ : state) {
    long lines = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (const void* hit = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      p = static_cast<const char*>(hit) + 1;
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MemchrLineEnds)->Unit(benchmark::kMillisecond);

}  // namespace

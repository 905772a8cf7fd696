// Field tokenizing of a whole model file in place, as the readers do it
// (line by line, fields cut at tabs and commas), against a plain split of
// the same bytes into the same fields, and the floor of a memchr scan for
// line ends. Every run's field and line counts are checked.
#include "bench/checked_run.h"
#include "common/text/text_lines.h"
#include "common/text/tokenizer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kModelBytes = std::size_t{50} << 20;

// Item lines of a Shift-JIS model: kind, names with two-byte characters
// (trail bytes 0x5C and 0x7C among them), numbers, a colour and a quoted
// field holding a comma; beside each, its count of fields (a separator that
// ends the line opens no further field).
struct ModelLine {
  const char* text;
  long fields;
};
constexpr ModelLine kLines[] = {
    {"box\t\x92\x49\x94\xC2\t1200,450,18\t0,0,850\t0,0,0\t#C08040\t1\t0\t\"\x83\x5C\x83\x74\x83\x40,A\"\r\n", 15},
    {"cylinder\t\x95\x5C\x8E\xA6\x83\x7C\t300,300,900\t12.5,-40.25,0\t0,90,0\t255,128,0\t0.8\t\t\r\n", 16},
    {"#name\t\x8C\x9A\x95\xA8\x81\x40room-12\t#type\tdoor\t#party\t\x95\x94\x95\x69\r\n", 6},
};

struct Model {
  std::string text;
  long lines = 0;
  long fields = 0;
};

Model model_text(std::size_t bytes) {
  Model m;
  m.text.reserve(bytes + 256);
  for (std::size_t i = 0; m.text.size() < bytes; ++i) {
    const ModelLine& line = kLines[i % 3];
    m.text += line.text;
    ++m.lines;
    m.fields += line.fields;
  }
  return m;
}

const Model& model() {
  static const Model m = model_text(kModelBytes);
  return m;
}

// Field walk and plain split sum the lengths of the fields they give, so
// the two are seen to cut the same fields.
struct Tally {
  long fields = 0;
  long bytes = 0;
};

void check(benchmark::State& state, const char* what, long got, long expected) {
  if (got != expected) bench::fail(state, (std::string(what) + " " + std::to_string(got) + ", expected " +
                                            std::to_string(expected)).c_str());
}

Tally tok_walk(std::string& text) {
  const TokSeps seps{"\t", ","};
  Tally tally;
  char* body = text.data();
  for (int pos = 0; pos >= 0 && body[pos] != '\0';) {
    int line_len = 0;
    const int next_line = text_next_line(body, pos, &line_len);
    char* line = body + pos;
    tok_cut(line + line_len);
    for (int field = 0; field >= 0;) {
      int len = 0;
      field = tok_next(line, &field, &len, seps);
      ++tally.fields;
      tally.bytes += len;
    }
    tok_restore();
    pos = next_line;
  }
  return tally;
}

bool front_trim(char c) { return c == ' ' || c == '"' || c == '\t'; }
bool back_trim(char c) { return c == ' ' || c == '"' || c == '\r' || c == '\n' || c == '\t'; }

// Lines cut at LF, fields at tab or comma outside double quotes, trimmed of
// blanks and quotes as the tokenizer trims them. No Shift-JIS stepping is
// needed: trail bytes never equal a tab, a comma or a quote.
Tally plain_split(std::string_view text) {
  Tally tally;
  const auto field = [&](std::string_view f) {
    std::size_t b = 0, e = f.size();
    while (b < e && front_trim(f[b])) ++b;
    while (e > b && back_trim(f[e - 1])) --e;
    ++tally.fields;
    tally.bytes += static_cast<long>(e - b);
  };
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '"') quoted = !quoted;
      else if (!quoted && (c == '\t' || c == ',')) {
        field(line.substr(start, i - start));
        start = i + 1;
      }
    }
    // As in the tokenizer, a separator that ends the line opens no field.
    if (start < line.size() || start == 0) field(line.substr(start));
  }
  return tally;
}

long plain_field_bytes() {
  static const long bytes = plain_split(model().text).bytes;
  return bytes;
}

void BM_TokNextModel(benchmark::State& state) {
  std::string text = model().text;
  Tally tally;
  for (auto _ : state) {
    tally = tok_walk(text);
    benchmark::DoNotOptimize(tally);
  }
  check(state, "fields", tally.fields, model().fields);
  check(state, "field bytes", tally.bytes, plain_field_bytes());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TokNextModel)->Unit(benchmark::kMillisecond);

void BM_PlainSplit(benchmark::State& state) {
  const std::string& text = model().text;
  Tally tally;
  for (auto _ : state) {
    tally = plain_split(text);
    benchmark::DoNotOptimize(tally);
  }
  check(state, "fields", tally.fields, model().fields);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlainSplit)->Unit(benchmark::kMillisecond);

void BM_MemchrLineEnds(benchmark::State& state) {
  const std::string& text = model().text;
  long lines = 0;
  for (auto _ : state) {
    lines = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (const void* hit = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      p = static_cast<const char*>(hit) + 1;
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  check(state, "lines", lines, model().lines);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MemchrLineEnds)->Unit(benchmark::kMillisecond);

}  // namespace

// Reading a 20 MB DXF drawing of lines and texts into a figure, against
// Debian's dxflib parsing the same file into callbacks that only count.
// After timing, both sides must have met every line and text written.
#include "bench/checked_run.h"
#include <benchmark/benchmark.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "figure2d/core/figure_handle.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/io/dxf/dxf_reader.h"

namespace {

// The limit of 20,971,520 bytes is tested before each entity, so the file passes it by no more
// than one entity and the closing lines.
constexpr std::size_t kTargetBytes = 20u << 20;

// The counts rise as entities are written, so they are the totals both readers are held to.
struct Sample {
  std::string path;
  long lines = 0;
  long texts = 0;
};


// Writes the drawing once: layers, then lines and texts in turn; its path.
const Sample& sample_file() {
  // The lambda runs on the first call only; later calls return the same sample. Both benchmarks
  // call this before their timed loop, so writing the file is not measured.
  static const Sample sample = [] {
    Sample out;
    const std::string p = (std::filesystem::temp_directory_path() / "kobu_dxf_bench_sample.dxf").string();
    std::FILE* file = std::fopen(p.c_str(), "wb");
    std::fputs("  0\nSECTION\n  2\nHEADER\n  9\n$LIMMIN\n 10\n0.0\n 20\n0.0\n  9\n$LIMMAX\n 10\n5000.0\n 20\n5000.0\n"
               "  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n",
               file);
    // These names, L1 to L20, are the ones the entities below refer to through i % 20 + 1.
    for (int l = 1; l <= 20; ++l) std::fprintf(file, "  0\nLAYER\n  2\nL%d\n 70\n0\n 62\n%d\n  6\nCONTINUOUS\n", l, l);
    std::fputs("  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n", file);
    for (long i = 0; std::ftell(file) < static_cast<long>(kTargetBytes); ++i) {
      // x runs from 0 to 4999 and y rises by one after each 5000 entities: i = 5003 gives x 3, y 1
      // and, as 5003 % 4 is 3, a text.
      const double x = static_cast<double>(i % 5000), y = static_cast<double>((i / 5000) % 5000);
      if (i % 4 != 3) {
        std::fprintf(file, "  0\nLINE\n  8\nL%ld\n 10\n%.4f\n 20\n%.4f\n 30\n0.0\n 11\n%.4f\n 21\n%.4f\n 31\n0.0\n",
                     i % 20 + 1, x, y, x + 12.5, y + 7.25);
        ++out.lines;
      } else {
        std::fprintf(file, "  0\nTEXT\n  8\nL%ld\n 10\n%.4f\n 20\n%.4f\n 30\n0.0\n 40\n2.5\n  1\nROOM %ld\n",
                     i % 20 + 1, x, y, i);
        ++out.texts;
      }
    }
    std::fputs("  0\nENDSEC\n  0\nEOF\n", file);
    std::fclose(file);
    out.path = p;
    return out;
  }();
  return sample;
}

// Heads of the figure by kind: lines and everything else (the texts).
std::pair<long, long> heads(FigureContext* ctx) {
  long lines = 0, others = 0;
  for (int i = 0, end = find_end(ctx, 0); i < end; ++i) {
    // Kind 0 adds to neither count. Any other kind that is not a line goes into the second, so a
    // stray element shows up as a wrong number of texts.
    const int kind = code_kind(slot_code(ctx, i));
    if (kind == kKindLine) ++lines;
    else if (kind != 0) ++others;
  }
  return {lines, others};
}

void expect_counts(benchmark::State& state, long lines, long texts) {
  const Sample& s = sample_file();
  if (lines != s.lines || texts != s.texts)
    bench::fail(state, ("lines " + std::to_string(lines) + " and texts " + std::to_string(texts) + " of " +
                         std::to_string(s.lines) + " and " + std::to_string(s.texts)).c_str());
}

// Counts what the parser hands over, keeping nothing.
class CountingAdapter : public DL_CreationAdapter {
 public:
  // Entities other than lines and texts fall to the empty handlers inherited from
  // DL_CreationAdapter.
  void addLine(const DL_LineData&) override { ++lines; }
  void addText(const DL_TextData&) override { ++texts; }
  long lines = 0, texts = 0;
};

void BM_DxfRead(benchmark::State& state) {
  const std::string& path = sample_file().path;
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
  int slots = 0;
  std::pair<long, long> counts;
  for (auto _ : state) {
    // A new figure for each pass keeps the counts from adding up across passes. It leaves scope
    // after timing resumes, so its destructor is measured too.
    OpenedFigure fig;
    benchmark::DoNotOptimize(dxf_read(fig.get(), path.c_str(), 0));
    slots = find_end(fig.get(), 0);
    // The slot walk in heads serves only the check and stays off the clock, while the find_end
    // call above is timed.
    state.PauseTiming();
    counts = heads(fig.get());
    state.ResumeTiming();
  }
  expect_counts(state, counts.first, counts.second);
  state.SetBytesProcessed(bytes * state.iterations());
  state.counters["slots"] = slots;
}
BENCHMARK(BM_DxfRead)->Unit(benchmark::kMillisecond);

void BM_DxflibRead(benchmark::State& state) {
  const std::string& path = sample_file().path;
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
  long lines = 0, texts = 0;
  for (auto _ : state) {
    // The counters start at zero with each adapter, so the totals checked after the loop are those
    // of the last pass alone.
    CountingAdapter adapter;
    DL_Dxf reader;
    benchmark::DoNotOptimize(reader.in(path, &adapter));
    lines = adapter.lines;
    texts = adapter.texts;
  }
  expect_counts(state, lines, texts);
  state.SetBytesProcessed(bytes * state.iterations());
}
BENCHMARK(BM_DxflibRead)->Unit(benchmark::kMillisecond);

}  // namespace

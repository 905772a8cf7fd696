// Native figure files of 100,000 elements: reading and writing an .MPW
// through the engine (header, columns, control texts, packing) against a
// plain read and write of the same bytes with stdio. After timing, the
// figure read must hold every line, the file written must read back whole,
// and the plain copies must hold every byte.
#include "bench/checked_run.h"
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "figure2d/core/element_builders.h"
#include "figure2d/core/figure_handle.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/io/figure_files.h"

namespace {

constexpr int kElements = 100'000;

std::string bench_path(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("kobu_figure_bench_") + name)).string();
}

// Writes the figure file once; its path.
const std::string& sample_file() {
  static const std::string path = [] {
    OpenedFigure fig;
    for (int i = 0; i < kElements; ++i) xtob_line_set(fig.get(), -(fig.get()->end_index), i, i, i + 10, i + 20);
    const std::string p = bench_path("sample.mpw");
    xtob_write(fig.get(), p.c_str(), 0, 0.0);
    return p;
  }();
  return path;
}

// Empty if the figure holds the sample's lines, the last one unchanged.
std::string figure_fault(FigureContext* ctx) {
  const int end = find_end(ctx, 0);
  int lines = 0, last = -1;
  for (int i = 0; i < end; ++i)
    if (code_kind(slot_code(ctx, i)) == kKindLine) ++lines, last = i;
  if (lines != kElements) return "lines " + std::to_string(lines) + " of " + std::to_string(kElements);
  const int n = kElements - 1;
  if (ctx->c4[last] != n || ctx->c5[last] != n || ctx->c6[last] != n + 10 || ctx->c7[last] != n + 20)
    return "the last line has moved";
  return {};
}

void check(benchmark::State& state, const std::string& fault) {
  if (!fault.empty()) bench::fail(state, fault.c_str());
}

std::vector<char> plain_read(const std::string& path) {
  std::vector<char> bytes(std::filesystem::file_size(path));
  std::FILE* file = std::fopen(path.c_str(), "rb");
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  bytes.resize(got);
  return bytes;
}

void BM_MpwRead(benchmark::State& state) {
  const std::string& path = sample_file();
  std::string fault;
  bool first = true;
  for (auto _ : state) {
    OpenedFigure fig;
    const int read = xtob_read(fig.get(), path.c_str(), 0);
    if (first) {
      state.PauseTiming();
      fault = read == 1 ? figure_fault(fig.get()) : "the file was not read";
      first = false;
      state.ResumeTiming();
    }
  }
  check(state, fault);
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(std::filesystem::file_size(path)));
}

void BM_PlainRead(benchmark::State& state) {
  const std::string& path = sample_file();
  std::size_t got = 0;
  for (auto _ : state) got = plain_read(path).size();
  if (got != std::filesystem::file_size(path)) bench::fail(state, "the file was not read whole");
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(std::filesystem::file_size(path)));
}

void BM_MpwWrite(benchmark::State& state) {
  OpenedFigure fig;
  xtob_read(fig.get(), sample_file().c_str(), 0);
  const std::string out = bench_path("out.mpw");
  int written = 1;
  for (auto _ : state) written &= xtob_write(fig.get(), out.c_str(), 0, 0.0);
  OpenedFigure back;
  check(state, written != 1 ? "the file was not written" : xtob_read(back.get(), out.c_str(), 0) != 1 ? "the file written does not read" : figure_fault(back.get()));
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(std::filesystem::file_size(out)));
}

// The same bytes written with stdio, flushed to disk as the engine's save is.
void BM_PlainWrite(benchmark::State& state) {
  const std::vector<char> bytes = plain_read(sample_file());
  const std::string out = bench_path("plain.mpw");
  bool whole = true;
  for (auto _ : state) {
    std::FILE* file = std::fopen(out.c_str(), "wb");
    whole &= file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    whole &= file != nullptr && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    if (file != nullptr) std::fclose(file);
  }
  if (!whole || plain_read(out) != bytes) bench::fail(state, "the bytes were not written");
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes.size()));
}

}  // namespace

BENCHMARK(BM_MpwRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MpwWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

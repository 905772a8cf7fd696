// Native figure files of 100,000 elements: reading and writing an .MPW
// through the engine (header, columns, control texts, packing) against a
// plain read and write of the same bytes with stdio.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/open_figure.h"
#include "figure2d/core/element_builders.h"
#include "figure2d/core/figure_handle.h"
#include "figure2d/io/figure_files.h"

namespace {

constexpr int kElements = 100'000;


std::string bench_path(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("kobu_figure_bench_") + name)).string();
}

// Writes the figure file once; its path.
const std::string& sample_file() {
  static const std::string path = [] {
    Figure fig;
    for (int i = 0; i < kElements; ++i) xtob_line_set(fig.get(), -(fig.get()->end_index), i, i, i + 10, i + 20);
    const std::string p = bench_path("sample.mpw");
    xtob_write(fig.get(), p.c_str(), 0, 0.0);
    return p;
  }();
  return path;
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
  for (auto _ : state) {
    Figure fig;
    benchmark::DoNotOptimize(xtob_read(fig.get(), path.c_str(), 0));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(std::filesystem::file_size(path)));
}

void BM_PlainRead(benchmark::State& state) {
  const std::string& path = sample_file();
  for (auto _ : state) benchmark::DoNotOptimize(plain_read(path));
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(std::filesystem::file_size(path)));
}

void BM_MpwWrite(benchmark::State& state) {
  Figure fig;
  xtob_read(fig.get(), sample_file().c_str(), 0);
  const std::string out = bench_path("out.mpw");
  for (auto _ : state) benchmark::DoNotOptimize(xtob_write(fig.get(), out.c_str(), 0, 0.0));
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(std::filesystem::file_size(out)));
}

// The same bytes written with stdio, flushed to disk as the engine's save is.
void BM_PlainWrite(benchmark::State& state) {
  const std::vector<char> bytes = plain_read(sample_file());
  const std::string out = bench_path("plain.mpw");
  for (auto _ : state) {
    std::FILE* file = std::fopen(out.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fflush(file);
    fsync(fileno(file));
    std::fclose(file);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes.size()));
}

}  // namespace

BENCHMARK(BM_MpwRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MpwWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

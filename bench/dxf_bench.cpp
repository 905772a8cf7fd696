// Reading a 20 MB DXF drawing of lines and texts into a figure, against
// Debian's dxflib parsing the same file into callbacks that keep nothing.
#include <benchmark/benchmark.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/open_figure.h"
#include "figure2d/core/figure_handle.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/io/dxf/dxf_io.h"

namespace {

constexpr std::size_t kTargetBytes = 20u << 20;


// Writes the drawing once: layers, then lines and texts in turn; its path.
const std::string& sample_file() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "kobu_dxf_bench_sample.dxf").string();
    std::FILE* file = std::fopen(p.c_str(), "wb");
    std::fputs("  0\nSECTION\n  2\nHEADER\n  9\n$LIMMIN\n 10\n0.0\n 20\n0.0\n  9\n$LIMMAX\n 10\n5000.0\n 20\n5000.0\n"
               "  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n",
               file);
    for (int l = 1; l <= 20; ++l) std::fprintf(file, "  0\nLAYER\n  2\nL%d\n 70\n0\n 62\n%d\n  6\nCONTINUOUS\n", l, l);
    std::fputs("  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n", file);
    for (long i = 0; std::ftell(file) < static_cast<long>(kTargetBytes); ++i) {
      const double x = static_cast<double>(i % 5000), y = static_cast<double>((i / 5000) % 5000);
      if (i % 4 != 3) {
        std::fprintf(file, "  0\nLINE\n  8\nL%ld\n 10\n%.4f\n 20\n%.4f\n 30\n0.0\n 11\n%.4f\n 21\n%.4f\n 31\n0.0\n",
                     i % 20 + 1, x, y, x + 12.5, y + 7.25);
      } else {
        std::fprintf(file, "  0\nTEXT\n  8\nL%ld\n 10\n%.4f\n 20\n%.4f\n 30\n0.0\n 40\n2.5\n  1\nROOM %ld\n",
                     i % 20 + 1, x, y, i);
      }
    }
    std::fputs("  0\nENDSEC\n  0\nEOF\n", file);
    std::fclose(file);
    return p;
  }();
  return path;
}

void BM_DxfRead(benchmark::State& state) {
  const std::string& path = sample_file();
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
  int slots = 0;
  for (auto _ : state) {
    Figure fig;
    benchmark::DoNotOptimize(dxf_read(fig.get(), path.c_str(), 0));
    slots = find_end(fig.get(), 0);
  }
  state.SetBytesProcessed(bytes * state.iterations());
  state.counters["slots"] = slots;
}
BENCHMARK(BM_DxfRead)->Unit(benchmark::kMillisecond);

void BM_DxflibRead(benchmark::State& state) {
  const std::string& path = sample_file();
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
  for (auto _ : state) {
    DL_CreationAdapter adapter;
    DL_Dxf reader;
    benchmark::DoNotOptimize(reader.in(path, &adapter));
  }
  state.SetBytesProcessed(bytes * state.iterations());
}
BENCHMARK(BM_DxflibRead)->Unit(benchmark::kMillisecond);

}  // namespace

// Hit testing on a large figure: the nearest elements and the nearest
// points to a point, and the first line crossing a segment over 100,000
// lines, each against a plain
// loop over a std::vector of the same records doing the same arithmetic.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/open_figure.h"
#include "figure2d/draw/add_elements.h"
#include "figure2d/core/element_builders.h"
#include "figure2d/core/figure_handle.h"
#include "figure2d/geometry/distance_tests.h"
#include "figure2d/geometry/figure_search.h"
#include "figure2d/plane/plane_crossings.h"

namespace {

constexpr int kElements = 100000;
constexpr int kMaxHits = 16;

using Record = std::array<std::int32_t, 7>;

// Lines on a 316 x 316 grid of cells, each a short diagonal.
Record record(int i) {
  const int x = (i % 316) * 100;
  const int y = (i / 316) * 100;
  return {0x0201, 1, 0x0501, x, y, x + 60, y + 40};
}

// The benchmarks' figure of kElements such lines.
class GridFigure : public Figure {
 public:
  GridFigure() {
    for (int i = 0; i < kElements; ++i) {
      const Record r = record(i);
      xtob_line_set_d(get(), nullptr, -(get()->end_index), 1, 1, 5, 1, r[3], r[4], r[5], r[6], 0);
    }
  }
};

std::vector<Record> plain_records() {
  std::vector<Record> records;
  for (int i = 0; i < kElements; ++i) records.push_back(record(i));
  return records;
}

void BM_FigureNearestElements(benchmark::State& state) {
  GridFigure fig;
  int kinds[kMaxHits], slots[kMaxHits];
  double distances[kMaxHits];
  for (auto _ : state)
    benchmark::DoNotOptimize(xtob_gsearch(fig.get(), 0, 15030, 15020, 50, kMaxHits, kinds, slots, distances));
  state.SetItemsProcessed(state.iterations() * kElements);
}

void BM_PlainNearestElements(benchmark::State& state) {
  const std::vector<Record> records = plain_records();
  std::vector<HitRecord> hits(kMaxHits);
  for (auto _ : state) {
    int count = 0;
    for (int i = 0; i < kElements; ++i) {
      const Record& r = records[static_cast<std::size_t>(i)];
      count = hit_list_insert(hits.data(), kMaxHits, count, 2, i,
                              segment_distance_within(15030, 15020, r[3], r[4], r[5], r[6], 50), 15030, 15020);
    }
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}

void BM_FigureNearestPoints(benchmark::State& state) {
  GridFigure fig;
  int kinds[kMaxHits], slots[kMaxHits];
  double distances[kMaxHits], xs[kMaxHits], ys[kMaxHits];
  for (auto _ : state)
    benchmark::DoNotOptimize(
        xtob_search_point(fig.get(), 0, 15030, 15020, 50, kMaxHits, kinds, slots, distances, xs, ys));
  state.SetItemsProcessed(state.iterations() * kElements);
}

void BM_PlainNearestPoints(benchmark::State& state) {
  const std::vector<Record> records = plain_records();
  std::vector<HitRecord> hits(kMaxHits);
  for (auto _ : state) {
    int count = 0;
    for (int i = 0; i < kElements; ++i) {
      const Record& r = records[static_cast<std::size_t>(i)];
      for (int end = 0; end < 2; ++end) {
        const double px = r[3 + 2 * end], py = r[4 + 2 * end];
        count = hit_list_insert(hits.data(), kMaxHits, count, 2, i, point_distance_within(15030, 15020, px, py, 50),
                                px, py);
      }
    }
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}

void BM_FigureFirstCrossingLine(benchmark::State& state) {
  GridFigure fig;
  // A segment that crosses only the last row of lines.
  for (auto _ : state) benchmark::DoNotOptimize(xtob_gscl(fig.get(), 0, 0, 31620, 31600, 31620, 0, 0));
  state.SetItemsProcessed(state.iterations() * kElements);
}

void BM_PlainFirstCrossingLine(benchmark::State& state) {
  const std::vector<Record> records = plain_records();
  for (auto _ : state) {
    int found = -1;
    for (int i = 0; i < kElements && found < 0; ++i) {
      const Record& r = records[static_cast<std::size_t>(i)];
      double px = 0, py = 0;
      if (xfc_cross_or_not(0, 31620, 31600, 31620, r[3], r[4], r[5], r[6], &px, &py, 0, 0) != 0) found = i;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}

}  // namespace

BENCHMARK(BM_FigureNearestElements);
BENCHMARK(BM_PlainNearestElements);
BENCHMARK(BM_FigureNearestPoints);
BENCHMARK(BM_PlainNearestPoints);
BENCHMARK(BM_FigureFirstCrossingLine);
BENCHMARK(BM_PlainFirstCrossingLine);

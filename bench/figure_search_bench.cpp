// Hit testing on a large figure: the nearest elements and the nearest
// points to a point, and the first line crossing a segment over 100,000
// lines, each against a plain loop over a std::vector of the same records
// with its own arithmetic (none of the engine's helpers). After timing,
// both sides' hits are compared: same count, same distances, same lines.
#include "bench/checked_run.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "figure2d/core/element_builders.h"
#include "figure2d/core/figure_handle.h"
#include "figure2d/draw/add_elements.h"
#include "figure2d/geometry/distance_tests.h"
#include "figure2d/geometry/figure_search.h"

namespace {

constexpr int kElements = 100000;
constexpr int kMaxHits = 16;
constexpr double kX = 15030, kY = 15020, kTolerance = 50;
// A segment that crosses only the last row of lines.
constexpr double kCutX1 = 0, kCutY1 = 31620, kCutX2 = 31600, kCutY2 = 31620;

using Record = std::array<std::int32_t, 7>;

// Lines on a 316 x 316 grid of cells, each a short diagonal.
Record record(int i) {
  const int x = (i % 316) * 100;
  const int y = (i / 316) * 100;
  return {0x0201, 1, 0x0501, x, y, x + 60, y + 40};
}

// The benchmarks' figure of kElements such lines.
class GridFigure : public OpenedFigure {
 public:
  GridFigure() {
    for (int i = 0; i < kElements; ++i) {
      const Record r = record(i);
      xtob_line_set_d(get(), nullptr, -(get()->end_index), 1, 1, 5, 1, r[3], r[4], r[5], r[6], 0);
    }
  }
  // The line in a slot as its end points.
  std::array<double, 4> line(int slot) const {
    const FigureContext* c = get();
    return {double(c->c4[slot]), double(c->c5[slot]), double(c->c6[slot]), double(c->c7[slot])};
  }
};

std::vector<Record> plain_records() {
  std::vector<Record> records;
  for (int i = 0; i < kElements; ++i) records.push_back(record(i));
  return records;
}

// A hit as both sides can state it: distance and the point or line found.
struct Hit {
  double distance;
  std::array<double, 4> where;
};

// Keeps the nearest hits in ascending distance; equal distances keep their
// arrival order.
class NearestHits {
 public:
  void offer(double distance, const std::array<double, 4>& where) {
    if (count_ == kMaxHits && !(distance < hits_[kMaxHits - 1].distance)) return;
    int at = count_ < kMaxHits ? count_ : kMaxHits - 1;
    for (; at > 0 && hits_[at - 1].distance > distance; --at) hits_[at] = hits_[at - 1];
    hits_[at] = {distance, where};
    if (count_ < kMaxHits) ++count_;
  }
  int count() const { return count_; }
  const Hit& operator[](int i) const { return hits_[i]; }
  void clear() { count_ = 0; }

 private:
  std::array<Hit, kMaxHits> hits_{};
  int count_ = 0;
};

void compare_hits(benchmark::State& state, const std::vector<Hit>& engine, const std::vector<Hit>& plain) {
  if (engine.empty()) return bench::fail(state, "no hit");
  if (engine.size() != plain.size())
    return bench::fail(state, ("hits " + std::to_string(engine.size()) + ", plain loop " +
                                std::to_string(plain.size())).c_str());
  for (std::size_t i = 0; i < engine.size(); ++i)
    if (std::abs(engine[i].distance - plain[i].distance) > 1e-9 || engine[i].where != plain[i].where)
      return bench::fail(state, ("hit " + std::to_string(i) + " differs from the plain loop's").c_str());
}

// Distance from (px, py) to the segment when the foot of the perpendicular
// falls on it and the distance is within the tolerance; else -1.
double plain_segment_distance(double px, double py, const Record& r) {
  const double ax = r[3], ay = r[4], dx = r[5] - ax, dy = r[6] - ay;
  const double along = (px - ax) * dx + (py - ay) * dy;
  const double length2 = dx * dx + dy * dy;
  if (along < 0 || along > length2) return -1;
  const double d = std::abs((px - ax) * dy - (py - ay) * dx) / std::sqrt(length2);
  return d <= kTolerance ? d : -1;
}

void plain_nearest_elements(const std::vector<Record>& records, NearestHits& hits) {
  hits.clear();
  for (const Record& r : records) {
    const double d = plain_segment_distance(kX, kY, r);
    if (d >= 0) hits.offer(d, {double(r[3]), double(r[4]), double(r[5]), double(r[6])});
  }
}

void plain_nearest_points(const std::vector<Record>& records, NearestHits& hits) {
  hits.clear();
  for (const Record& r : records)
    for (int end = 0; end < 2; ++end) {
      const double px = r[3 + 2 * end], py = r[4 + 2 * end];
      const double dx = px - kX, dy = py - kY;
      if (std::abs(dx) > kTolerance || std::abs(dy) > kTolerance) continue;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d <= kTolerance) hits.offer(d, {px, py, 0, 0});
    }
}

template <class Search>
std::vector<Hit> plain_hits(Search search) {
  NearestHits hits;
  search(plain_records(), hits);
  std::vector<Hit> out;
  for (int i = 0; i < hits.count(); ++i) out.push_back(hits[i]);
  return out;
}

// Whether the line crosses the cutting segment (end points touching count).
bool plain_crosses(const Record& r) {
  const auto side = [](double ax, double ay, double bx, double by, double px, double py) {
    const double c = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    return (c > 0) - (c < 0);
  };
  const int s1 = side(kCutX1, kCutY1, kCutX2, kCutY2, r[3], r[4]);
  const int s2 = side(kCutX1, kCutY1, kCutX2, kCutY2, r[5], r[6]);
  const int s3 = side(r[3], r[4], r[5], r[6], kCutX1, kCutY1);
  const int s4 = side(r[3], r[4], r[5], r[6], kCutX2, kCutY2);
  return s1 * s2 <= 0 && s3 * s4 <= 0 && (s1 != 0 || s2 != 0);
}

int plain_first_crossing(const std::vector<Record>& records) {
  for (int i = 0; i < kElements; ++i)
    if (plain_crosses(records[static_cast<std::size_t>(i)])) return i;
  return -1;
}

void BM_FigureNearestElements(benchmark::State& state) {
  GridFigure fig;
  int kinds[kMaxHits], slots[kMaxHits];
  double distances[kMaxHits];
  int found = 0;
  for (auto _ : state) {
    found = xtob_gsearch(fig.get(), 0, kX, kY, kTolerance, kMaxHits, kinds, slots, distances);
    benchmark::DoNotOptimize(found);
  }
  std::vector<Hit> engine;
  for (int i = 0; i < found; ++i) engine.push_back({distances[i], fig.line(slots[i])});
  compare_hits(state, engine, plain_hits(plain_nearest_elements));
  state.SetItemsProcessed(state.iterations() * kElements);
}

void BM_PlainNearestElements(benchmark::State& state) {
  const std::vector<Record> records = plain_records();
  NearestHits hits;
  for (auto _ : state) {
    plain_nearest_elements(records, hits);
    benchmark::DoNotOptimize(hits);
  }
  if (hits.count() != 1 || hits[0].distance != 0) bench::fail(state, "the line through the point was not found");
  state.SetItemsProcessed(state.iterations() * kElements);
}

void BM_FigureNearestPoints(benchmark::State& state) {
  GridFigure fig;
  int kinds[kMaxHits], slots[kMaxHits];
  double distances[kMaxHits], xs[kMaxHits], ys[kMaxHits];
  int found = 0;
  for (auto _ : state) {
    found = xtob_search_point(fig.get(), 0, kX, kY, kTolerance, kMaxHits, kinds, slots, distances, xs, ys);
    benchmark::DoNotOptimize(found);
  }
  std::vector<Hit> engine;
  for (int i = 0; i < found; ++i) engine.push_back({distances[i], {xs[i], ys[i], 0, 0}});
  compare_hits(state, engine, plain_hits(plain_nearest_points));
  state.SetItemsProcessed(state.iterations() * kElements);
}

void BM_PlainNearestPoints(benchmark::State& state) {
  const std::vector<Record> records = plain_records();
  NearestHits hits;
  for (auto _ : state) {
    plain_nearest_points(records, hits);
    benchmark::DoNotOptimize(hits);
  }
  // Both ends of the line through the point, at equal distances.
  if (hits.count() != 2 || hits[0].distance != hits[1].distance) bench::fail(state, "the two end points were not found");
  state.SetItemsProcessed(state.iterations() * kElements);
}

void BM_FigureFirstCrossingLine(benchmark::State& state) {
  GridFigure fig;
  int slot = -1;
  for (auto _ : state) {
    slot = xtob_gscl(fig.get(), 0, kCutX1, kCutY1, kCutX2, kCutY2, 0, 0);
    benchmark::DoNotOptimize(slot);
  }
  const int first = plain_first_crossing(plain_records());
  const Record r = record(first);
  if (slot < 0 || first < 0 || fig.line(slot) != std::array<double, 4>{double(r[3]), double(r[4]), double(r[5]), double(r[6])})
    bench::fail(state, "the engine's first crossing line is not the plain loop's");
  state.SetItemsProcessed(state.iterations() * kElements);
}

void BM_PlainFirstCrossingLine(benchmark::State& state) {
  const std::vector<Record> records = plain_records();
  int found = -1;
  for (auto _ : state) {
    found = plain_first_crossing(records);
    benchmark::DoNotOptimize(found);
  }
  if (found != 316 * 316) bench::fail(state, "the first line of the last row was not found");
  state.SetItemsProcessed(state.iterations() * kElements);
}

}  // namespace

BENCHMARK(BM_FigureNearestElements);
BENCHMARK(BM_PlainNearestElements);
BENCHMARK(BM_FigureNearestPoints);
BENCHMARK(BM_PlainNearestPoints);
BENCHMARK(BM_FigureFirstCrossingLine);
BENCHMARK(BM_PlainFirstCrossingLine);

// Solid generation: a ball of 144 divisions, a kaiten of 2,000 profile
// points, a bent tube of 24 sections at 144 divisions and a d3poly of
// 4,000 points with both caps, built as an item (faces, face frames and
// face records), beside a bare loop computing the same surface points.

#include "bench/checked_run.h"
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/geometry/polygon_measure.h"
#include "common/text/heap_string.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/scene/support/fake_host.h"

namespace {

// Four solids are each measured twice: once as an item whose record is filled in and then built
// repeatedly, and once as plain loops that write the surface corners into a vector sized
// beforehand. Shared constants give both sides the same divisions. After the timed loop the
// results of the last pass are compared with known counts, radii or positions, and a mismatch goes
// to bench::fail, so a build that makes the wrong geometry is not reported as a plain timing.
void check_count(benchmark::State& state, const char* what, long got, long expected) {
  if (got != expected)
    bench::fail(state,
        (std::string(what) + " " + std::to_string(got) + ", expected " + std::to_string(expected)).c_str());
}

// The tolerance is relative for large values and absolute near zero: 0.000501 for an expected 500,
// 0.000001 for an expected 0. The comparison is written as a negated <= so that a NaN result fails
// too.
void check_near(benchmark::State& state, const char* what, double got, double expected) {
  if (!(std::abs(got - expected) <= 1e-6 * (1 + std::abs(expected))))
    bench::fail(state,
        (std::string(what) + " " + std::to_string(got) + ", expected " + std::to_string(expected)).c_str());
}

double length(const ScenePoint& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }

constexpr int kBallDivisions = 144;
// 144 divisions around times 72 bands from pole to pole, 10,368 faces. The division count has to
// be even for the bands to come out whole.
constexpr int kBallFaces = kBallDivisions * kBallDivisions / 2;
constexpr int kProfilePoints = 2000;
constexpr int kKaitenDivisions = 24;
// An open profile has one edge fewer than it has points: 1,999 edges times 24 divisions make
// 47,976 faces.
constexpr int kKaitenFaces = (kProfilePoints - 1) * kKaitenDivisions;

// One item of one trunk on the fake host with a bridge.
class OneItem {
 public:
  // Sets up only what every kind shares; the benchmark fills in sizes, divisions or poldat through
  // item() before it calls Build.
  explicit OneItem(int kind) {
    host_.bridge = &bridge_;
    root_ = std::make_unique<XTrunk>(&host_, nullptr, nullptr, nullptr, nullptr, "Root Trunk", 0);
    trunk_ = std::make_unique<XTrunk>(&host_, nullptr, nullptr, nullptr, nullptr, "t", 1);
    host_.trunks.push_back(trunk_.get());
    item_ = trunk_->item(trunk_->AddItem());
    item_->record().kind = kind;
  }
  XLeaves* item() const { return item_; }

 private:
  // Members are destroyed in reverse order, so the trunks, which were given &host_, go before the
  // host, and the host before the bridge it points to. Keep these two declared first.
  CBusMDL bridge_;
  scene_test::FakeHost host_;
  std::unique_ptr<XTrunk> root_;
  std::unique_ptr<XTrunk> trunk_;
  XLeaves* item_ = nullptr;
};

// A wavy open profile well away from the axis.
std::string kaiten_profile_text() {
  // The text is radius;height; for each point, starting with 500.000000;0; and the radius stays
  // between 460 and 540. The bare loop uses the same formula without going through text.
  std::string text;
  for (int k = 0; k < kProfilePoints; ++k)
    text += std::to_string(500 + 40 * std::sin(k * 0.1)) + ";" + std::to_string(k) + ";";
  return text;
}

void BM_BallBuild(benchmark::State& state) {
  OneItem one(kObjectBall);
  COBJECTA& r = one.item()->record();
  r.sizes[0] = 1000;
  r.div = kBallDivisions;
  r.normals_mode = 2;
  for (auto _ : state) {
    // The same item is built again in each iteration. The count checked after the loop is that of
    // a single build, so faces left over from earlier builds would show up as a mismatch.
    one.item()->Build(nullptr);
    benchmark::DoNotOptimize(one.item()->face_count());
  }
  check_count(state, "ball faces", one.item()->face_count(), kBallFaces);
  state.SetItemsProcessed(state.iterations() * kBallFaces);
}

void BM_BallPointsBare(benchmark::State& state) {
  Ellipsoid e;
  ellipsoid_set(&e, 500, 500, 500, 0, 0, 0);
  // Allocated before the loop, so that only the computation and the writes are timed.
  std::vector<ScenePoint> points(4 * kBallFaces), normals(4 * kBallFaces);
  const double step = 360.0 / kBallDivisions;
  std::size_t k = 0;
  for (auto _ : state) {
    k = 0;
    for (int j = 0; j < kBallDivisions / 2; ++j)
      for (int i = 0; i < kBallDivisions; ++i) {
        // Pairs of angles in degrees, around and then up, with a step of 2.5. Band 0 runs from 90
        // down to 87.5 and band 71 ends at -90; in the bands at the poles two corners of a quad
        // fall on the same point.
        const double corners[4][2] = {{i * step, 90 - (j + 1) * step},
                                      {(i + 1) * step, 90 - (j + 1) * step},
                                      {(i + 1) * step, 90 - j * step},
                                      {i * step, 90 - j * step}};
        for (const auto& c : corners) {
          ellipsoid_point(e, c[0], c[1], &points[k], &normals[k], 1);
          ++k;
        }
      }
    // Together these two calls make the compiler treat the written points as read, so it cannot
    // drop the loop as dead work.
    benchmark::DoNotOptimize(points.data());
    benchmark::ClobberMemory();
  }
  check_count(state, "ball corners", static_cast<long>(k), 4L * kBallFaces);
  // The last corner lies on the sphere, its normal points outwards.
  check_near(state, "ball radius", length(points.back()), 500);
  check_near(state, "ball normal", length(normals.back()), 1);
  state.SetItemsProcessed(state.iterations() * kBallFaces);
}

void BM_KaitenBuild(benchmark::State& state) {
  OneItem one(kObjectKaiten);
  COBJECTA& r = one.item()->record();
  r.poldat = str_set(r.poldat, kaiten_profile_text().c_str());
  r.div = kKaitenDivisions;
  r.normals_mode = 2;
  for (auto _ : state) {
    one.item()->Build(nullptr);
    benchmark::DoNotOptimize(one.item()->face_count());
  }
  check_count(state, "kaiten faces", one.item()->face_count(), kKaitenFaces);
  state.SetItemsProcessed(state.iterations() * kKaitenFaces);
}

void BM_KaitenPointsBare(benchmark::State& state) {
  std::vector<ScenePoint> profile;
  // The profile lies in the plane y = 0 with the radius in x and the height in z, so turning a
  // point about the z axis needs only x * cos and x * sin.
  for (int k = 0; k < kProfilePoints; ++k) profile.push_back({500 + 40 * std::sin(k * 0.1), 0, double(k)});
  std::vector<ScenePoint> points(4 * kKaitenFaces);
  const double step = 2 * 3.14159265358979323846 / kKaitenDivisions;
  std::size_t k = 0;
  for (auto _ : state) {
    k = 0;
    for (int c = 0; c < kKaitenDivisions; ++c) {
      // Sines and cosines are taken once per division and reused for its 1,999 quads, so they add
      // little to the measured time.
      const double c0 = std::cos(c * step), s0 = std::sin(c * step);
      const double c1 = std::cos((c + 1) * step), s1 = std::sin((c + 1) * step);
      for (int e = 0; e + 1 < kProfilePoints; ++e) {
        const ScenePoint& a = profile[e];
        const ScenePoint& b = profile[e + 1];
        points[k++] = {a.x * c0, a.x * s0, a.z};
        points[k++] = {a.x * c1, a.x * s1, a.z};
        points[k++] = {b.x * c1, b.x * s1, b.z};
        points[k++] = {b.x * c0, b.x * s0, b.z};
      }
    }
    benchmark::DoNotOptimize(points.data());
    benchmark::ClobberMemory();
  }
  check_count(state, "kaiten corners", static_cast<long>(k), 4L * kKaitenFaces);
  // The last corner: the profile's last point turned through the last division.
  const ScenePoint& last = points.back();
  check_near(state, "kaiten radius", std::hypot(last.x, last.y), 500 + 40 * std::sin((kProfilePoints - 1) * 0.1));
  check_near(state, "kaiten height", last.z, kProfilePoints - 1);
  // The last corner written is on the starting side of division 23, at 23 * 15 = 345 degrees.
  // atan2 returns angles between -180 and 180 degrees, so it reads as -15, which is -step.
  check_near(state, "kaiten angle", std::atan2(last.y, last.x), -step);
  state.SetItemsProcessed(state.iterations() * kKaitenFaces);
}

// A cylinder 200 wide bent through 90 degrees at 96 divisions per turn,
// and a wavy closed outline for the d3poly.
constexpr double kTurn = 6.28318530717958647692;
constexpr int kTubeDivisions = 144;
// 96 divisions per turn over a quarter turn give 24 sections.
constexpr int kTubeSections = 24;
constexpr int kTubeFaces = kTubeDivisions * kTubeSections;
constexpr int kOutlinePoints = 4000;

void BM_BentTubeBuild(benchmark::State& state) {
  OneItem one(kObjectCylinder);
  // The numbers correspond to the bare loop: bend radius 500, 90 degrees and 96 divisions per
  // turn.
  one.item()->record().poldat = str_set(one.item()->record().poldat, "magari;500;90;96;");
  COBJECTA& r = one.item()->record();
  r.sizes[0] = 200;
  r.sizes[2] = 1000;
  r.div = kTubeDivisions;
  r.normals_mode = 2;
  for (auto _ : state) {
    one.item()->Build(nullptr);
    benchmark::DoNotOptimize(one.item()->face_count());
  }
  // 3,456 side quads and 2 caps. The item rate below counts the side quads alone, as the bare loop
  // does.
  check_count(state, "bent tube faces", one.item()->face_count(), kTubeFaces + 2);  // and both end caps
  state.SetItemsProcessed(state.iterations() * kTubeFaces);
}

// The bent corners of every side quad, without faces.
void BM_BentTubePointsBare(benchmark::State& state) {
  std::vector<ScenePoint> corners(4 * static_cast<std::size_t>(kTubeFaces));
  const double step = kTurn / kTubeDivisions;
  // A quarter turn split over the sections, 3.75 degrees each, in radians.
  const double section = kTurn / 4 / kTubeSections;
  std::size_t k = 0;
  for (auto _ : state) {
    k = 0;
    for (int i = 0; i < kTubeSections; ++i) {
      // The cosine and sine of each section's two end angles are computed here once and serve all
      // 144 quads of the section.
      const Bend lower{500, std::cos(section * i), std::sin(section * i)};
      const Bend upper{500, std::cos(section * (i + 1)), std::sin(section * (i + 1))};
      for (int j = 0; j < kTubeDivisions; ++j) {
        // Both points lie on the unbent circle at z = 0; the bend alone carries them to their
        // section, so the same pair serves the lower and the upper edge.
        const ScenePoint a{100 * std::cos(step * j), 100 * std::sin(step * j), 0};
        const ScenePoint b{100 * std::cos(step * (j + 1)), 100 * std::sin(step * (j + 1)), 0};
        corners[k++] = XLeaves::BendPoint(a, lower);
        corners[k++] = XLeaves::BendPoint(b, lower);
        corners[k++] = XLeaves::BendPoint(b, upper);
        corners[k++] = XLeaves::BendPoint(a, upper);
      }
    }
    benchmark::DoNotOptimize(corners.data());
    benchmark::ClobberMemory();
  }
  check_count(state, "bent tube corners", static_cast<long>(k), 4L * kTubeFaces);
  // Bending keeps a section rigid: the last quad's upper edge keeps the
  // chord of one division on the tube's circle.
  const ScenePoint& b = corners[corners.size() - 2];
  const ScenePoint& a = corners.back();
  // A chord is 2 * r * sin(angle / 2), here 200 * sin(1.25 degrees), about 4.363.
  check_near(state, "bent chord", length({a.x - b.x, a.y - b.y, a.z - b.z}), 200 * std::sin(step / 2));
  state.SetItemsProcessed(state.iterations() * kTubeFaces);
}

std::string wavy_outline_text() {
  std::string text;
  // The radius swings between 950 and 1050 in 12 waves. The first point is not repeated at the
  // end, because point 4,000 would fall on point 0 again.
  for (int i = 0; i < kOutlinePoints; ++i) {
    const double a = kTurn * i / kOutlinePoints;
    const double r = 1000 + 50 * std::sin(12 * a);
    text += std::to_string(r * std::cos(a)) + ";" + std::to_string(r * std::sin(a)) + ";0;";
  }
  return text;
}

void BM_D3polyBuild(benchmark::State& state) {
  OneItem one(kObjectD3poly);
  one.item()->record().poldat = str_set(one.item()->record().poldat, wavy_outline_text().c_str());
  one.item()->record().sizes[2] = 100;
  for (auto _ : state) {
    one.item()->Build(nullptr);
    benchmark::DoNotOptimize(one.item()->face_count());
  }
  // A closed outline has as many sides as points, so 4,000 sides and 2 caps make 4,002 faces.
  check_count(state, "d3poly faces", one.item()->face_count(), kOutlinePoints + 2);
  state.SetItemsProcessed(state.iterations() * (kOutlinePoints + 2));
}

// The side quads' corners of the same outline, without faces.
void BM_D3polyPointsBare(benchmark::State& state) {
  std::vector<ScenePoint> outline(kOutlinePoints);
  // The outline is computed before the timed loop, which then only pairs up neighbouring points
  // and raises them by 100.
  for (int i = 0; i < kOutlinePoints; ++i) {
    const double a = kTurn * i / kOutlinePoints;
    const double r = 1000 + 50 * std::sin(12 * a);
    outline[static_cast<std::size_t>(i)] = {r * std::cos(a), r * std::sin(a), 0};
  }
  std::vector<ScenePoint> corners(4 * outline.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const ScenePoint& a = outline[i];
      // The modulo pairs point 3,999 with point 0, which closes the outline.
      const ScenePoint& b = outline[(i + 1) % outline.size()];
      corners[4 * i] = a;
      corners[4 * i + 1] = b;
      corners[4 * i + 2] = {b.x, b.y, b.z + 100};
      corners[4 * i + 3] = {a.x, a.y, a.z + 100};
    }
    benchmark::DoNotOptimize(corners.data());
    benchmark::ClobberMemory();
  }
  // The last side's top corner closes the outline back at its first point.
  const ScenePoint& top = corners[corners.size() - 2];
  // The third corner of the last quad is point 0 raised by the height: radius 1000 at angle 0
  // gives (1000, 0, 100).
  check_near(state, "d3poly top x", top.x, 1000);
  check_near(state, "d3poly top y", top.y, 0);
  check_near(state, "d3poly top z", top.z, 100);
  state.SetItemsProcessed(state.iterations() * (kOutlinePoints + 2));
}

}  // namespace

// Each build is registered just before its bare loop, so the two stand next to each other in the
// results.
BENCHMARK(BM_BallBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BallPointsBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KaitenBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KaitenPointsBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BentTubeBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BentTubePointsBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_D3polyBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_D3polyPointsBare)->Unit(benchmark::kMillisecond);

// Solid generation of a bent tube of 24 sections at 144 divisions and of a
// 4,000-point d3poly with both caps, built as items (faces, face frames,
// smoothed normals and face records), each beside a bare loop computing
// the same surface points into an array.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/text/heap_string.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/leaves/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/trunk/xtrunk.h"
#include "tests/scene/support/fake_host.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTubeDivisions = 144;
// A section spans 360 / 96 = 3.75 degrees, so a bend of 90 degrees takes 90 / 3.75 = 24. The 90
// and the 96 are written again in the text given to the tube item, and the three have to agree.
constexpr int kTubeSections = 24;  // 90 degrees at 96 divisions per turn
constexpr int kTubeFaces = kTubeDivisions * kTubeSections;
constexpr int kOutlinePoints = 4000;

// Holds a single item with the host, bridge and trunks it hangs on. Members are destroyed in
// reverse order of declaration, so the trunks go while the host and bridge they were built with
// still exist; keep bridge_ and host_ first.
class OneItem {
 public:
  explicit OneItem(int kind, const std::string& poldat) {
    host_.bridge = &bridge_;
    root_ = std::make_unique<XTrunk>(&host_, nullptr, nullptr, nullptr, nullptr, "Root Trunk", 0);
    trunk_ = std::make_unique<XTrunk>(&host_, nullptr, nullptr, nullptr, nullptr, "t", 1);
    // The host gets a bare pointer here, while trunk_ keeps the ownership.
    host_.trunks.push_back(trunk_.get());
    item_ = trunk_->item(trunk_->AddItem());
    item_->record().kind = kind;
    item_->record().poldat = str_set(item_->record().poldat, poldat.c_str());
  }
  XLeaves* item() const { return item_; }

 private:
  CBusMDL bridge_;
  scene_test::FakeHost host_;
  std::unique_ptr<XTrunk> root_;
  std::unique_ptr<XTrunk> trunk_;
  // Borrowed from trunk_, so it is valid only as long as this object lives.
  XLeaves* item_ = nullptr;
};

void BM_BentTubeBuild(benchmark::State& state) {
  OneItem one(kObjectCylinder, "magari;500;90;96;");
  COBJECTA& r = one.item()->record();
  // 200 across pairs with the radius of 100 in the bare loop below; change both together.
  r.sizes[0] = 200;
  r.sizes[2] = 1000;
  r.div = kTubeDivisions;
  r.normals_mode = 2;
  for (auto _ : state) {
    // The same item is rebuilt on every pass, so whatever Build does about the faces of the pass
    // before is timed as well.
    one.item()->Build(nullptr);
    benchmark::DoNotOptimize(one.item()->face_count());
  }
  // An item is one side quad, 144 * 24 = 3,456 a pass. The bare loop uses the same figure, so the
  // two rates compare directly.
  state.SetItemsProcessed(state.iterations() * kTubeFaces);
}
BENCHMARK(BM_BentTubeBuild)->Unit(benchmark::kMillisecond);

// The bent corners of every side quad, without faces.
void BM_BentTubePointsBare(benchmark::State& state) {
  // Sized before the timed loop, so the passes measure computing and storing but no allocation.
  std::vector<ScenePoint> corners(4 * static_cast<std::size_t>(kTubeFaces));
  const double step = 2 * kPi / kTubeDivisions;
  const double section = kPi / 2 / kTubeSections;
  for (auto _ : state) {
    std::size_t k = 0;
    for (int i = 0; i < kTubeSections; ++i) {
      // The sines and cosines of a section are worked out once for its 144 quads. The upper ring
      // uses the same expression as the lower ring of the next section, so the two rings meet
      // exactly.
      const Bend lower{500, std::cos(section * i), std::sin(section * i)};
      const Bend upper{500, std::cos(section * (i + 1)), std::sin(section * (i + 1))};
      for (int j = 0; j < kTubeDivisions; ++j) {
        const ScenePoint a{100 * std::cos(step * j), 100 * std::sin(step * j), 0};
        const ScenePoint b{100 * std::cos(step * (j + 1)), 100 * std::sin(step * (j + 1)), 0};
        // The four corners go round the quad: along the lower ring, up, and back along the upper
        // one. Neighbouring quads share no points, so a ring point is bent again for each quad
        // that touches it.
        corners[k++] = XLeaves::BendPoint(a, lower);
        corners[k++] = XLeaves::BendPoint(b, lower);
        corners[k++] = XLeaves::BendPoint(b, upper);
        corners[k++] = XLeaves::BendPoint(a, upper);
      }
    }
    benchmark::DoNotOptimize(corners.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTubeFaces);
}
BENCHMARK(BM_BentTubePointsBare)->Unit(benchmark::kMillisecond);

// Writes the outline as "x;y;0;" per point, the first being "1000.000000;0.000000;0;". The radius
// swings between 950 and 1050 in twelve waves. The first point is not repeated at the end.
std::string wavy_outline_text() {
  std::string text;
  for (int i = 0; i < kOutlinePoints; ++i) {
    const double a = 2 * kPi * i / kOutlinePoints;
    const double r = 1000 + 50 * std::sin(12 * a);
    text += std::to_string(r * std::cos(a)) + ";" + std::to_string(r * std::sin(a)) + ";0;";
  }
  return text;
}

void BM_D3polyBuild(benchmark::State& state) {
  OneItem one(kObjectD3poly, wavy_outline_text());
  one.item()->record().sizes[2] = 100;
  for (auto _ : state) {
    one.item()->Build(nullptr);
    benchmark::DoNotOptimize(one.item()->face_count());
  }
  // 4,000 sides and two caps make 4,002 faces a pass.
  state.SetItemsProcessed(state.iterations() * (kOutlinePoints + 2));
}
BENCHMARK(BM_D3polyBuild)->Unit(benchmark::kMillisecond);

// The side quads' corners of the same outline, without faces.
void BM_D3polyPointsBare(benchmark::State& state) {
  std::vector<ScenePoint> outline(kOutlinePoints);
  for (int i = 0; i < kOutlinePoints; ++i) {
    const double a = 2 * kPi * i / kOutlinePoints;
    const double r = 1000 + 50 * std::sin(12 * a);
    outline[static_cast<std::size_t>(i)] = {r * std::cos(a), r * std::sin(a), 0};
  }
  std::vector<ScenePoint> corners(4 * outline.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const ScenePoint& a = outline[i];
      // The remainder closes the outline: after point 3999 comes point 0.
      const ScenePoint& b = outline[(i + 1) % outline.size()];
      corners[4 * i] = a;
      corners[4 * i + 1] = b;
      // The 100 matches sizes[2] of the built item.
      corners[4 * i + 2] = {b.x, b.y, b.z + 100};
      corners[4 * i + 3] = {a.x, a.y, a.z + 100};
    }
    benchmark::DoNotOptimize(corners.data());
    benchmark::ClobberMemory();
  }
  // Divided by the same 4,002 as the built solid, so that the rates compare, though the loop
  // itself writes the 4,000 side quads.
  state.SetItemsProcessed(state.iterations() * (kOutlinePoints + 2));
}
BENCHMARK(BM_D3polyPointsBare)->Unit(benchmark::kMillisecond);

}  // namespace

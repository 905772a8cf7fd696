// World transforms of a large model tree beside the bare matrix products
// the same update performs.

#include "bench/checked_run.h"
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/geometry/scene_matrix.h"
#include "common/text/heap_string.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/scene/support/fake_host.h"

namespace {

constexpr int kTrunks = 10000;
constexpr int kItemsBesideHead = 2;
// Per trunk: four placement matrices of four factors (3 products each),
// attaching (2) and the world pair (2); per item the same 12 plus 4.
constexpr int kProductsPerTrunk = 16 + kItemsBesideHead * 16;

// A four-way tree of trunks, each with two placed items.
class Forest {
 public:
  Forest() {
    trunks_.push_back(std::make_unique<XTrunk>(&host_, nullptr, nullptr, nullptr, nullptr, "Root Trunk", 0));
    for (int n = 1; n < kTrunks; ++n) {
      const ScenePoint position{10.0 * (n % 7), 5.0 * (n % 3), 2.0};
      const ScenePoint rotation{1.0 * (n % 5), 0, 15.0 * (n % 4)};
      trunks_.push_back(std::make_unique<XTrunk>(&host_, &position, &rotation, nullptr, nullptr, "t", n));
      host_.trunks.push_back(trunks_.back().get());
      XTrunk* t = trunks_.back().get();
      t->SetParent(trunks_[static_cast<std::size_t>((n - 1) / 4)].get());
      for (int k = 0; k < kItemsBesideHead; ++k) {
        COBJECTA& r = t->item(t->AddItem())->record();
        r.name.Set(k == 0 ? "a" : "b");
        if (k == 1) r.elder_name = str_set(r.elder_name, "a");
        r.position[0] = 3.0 * k;
        r.rotation[2] = 30.0 * k;
      }
      if (n % 2 == 0) t->head_record().elder_name = str_set(t->head_record().elder_name, "b");
    }
  }
  XTrunk* root() const { return trunks_[0].get(); }
  XTrunk* trunk(int n) const { return trunks_[static_cast<std::size_t>(n)].get(); }

 private:
  scene_test::FakeHost host_;
  std::vector<std::unique_ptr<XTrunk>> trunks_;
};

// Row vectors, left factor first: Ry Rx Rz then the move.
SceneMatrix placement_of(const ScenePoint& position, const ScenePoint& rotation) {
  SceneMatrix m, f;
  mat4_rotation(&m, 'Y', rotation.y, 1.0);
  mat4_multiply(&m, m, *mat4_rotation(&f, 'X', rotation.x, 1.0));
  mat4_multiply(&m, m, *mat4_rotation(&f, 'Z', rotation.z, 1.0));
  mat4_multiply(&m, m, *mat4_translation(&f, &position, 1.0));
  return m;
}

void check_matrix(benchmark::State& state, const char* what, const SceneMatrix& got, const SceneMatrix& expected) {
  for (int k = 0; k < 16; ++k)
    if (std::abs(got[k] - expected[k]) > 1e-9) {
      bench::fail(state, (std::string(what) + " element " + std::to_string(k) + " " + std::to_string(got[k]) +
                           ", expected " + std::to_string(expected[k]))
                              .c_str());
      return;
    }
}

void BM_UpdateWorldTransforms(benchmark::State& state) {
  Forest forest;
  // Trunk 5 hangs on the head of trunk 1, which hangs on the unmoved root.
  for (int n : {1, 5}) mat4_scaled_identity(&forest.trunk(n)->head()->world, 0);
  for (auto _ : state) {
    forest.root()->UpdateWorldTransforms(1);
    benchmark::ClobberMemory();
  }
  const SceneMatrix first = placement_of({10, 5, 2}, {1, 0, 15});
  SceneMatrix fifth;
  mat4_multiply(&fifth, placement_of({50, 10, 2}, {0, 0, 15}), first);
  check_matrix(state, "trunk 1 world", forest.trunk(1)->head()->world, first);
  check_matrix(state, "trunk 5 world", forest.trunk(5)->head()->world, fifth);
  state.SetItemsProcessed(state.iterations() * kTrunks);
}
BENCHMARK(BM_UpdateWorldTransforms)->Unit(benchmark::kMillisecond);

void BM_PlainMatrixProducts(benchmark::State& state) {
  SceneMatrix a, b;
  const ScenePoint angles{10, 20, 30};
  mat4_rotation(&a, 'Z', angles.z, 1.0);
  mat4_rotation(&b, 'X', angles.x, 1.0);
  std::vector<SceneMatrix> out(static_cast<std::size_t>(kTrunks));
  for (auto _ : state) {
    for (SceneMatrix& m : out) {
      m = a;
      for (int k = 0; k < kProductsPerTrunk; ++k) mat4_multiply(&m, m, b);
    }
    benchmark::DoNotOptimize(out.data());
  }
  // The chain of turns about X adds up to one turn of 480 degrees.
  SceneMatrix expected, turn;
  mat4_multiply(&expected, a, *mat4_rotation(&turn, 'X', angles.x * kProductsPerTrunk, 1.0));
  check_matrix(state, "product chain", out.back(), expected);
  state.SetItemsProcessed(state.iterations() * kTrunks);
}
BENCHMARK(BM_PlainMatrixProducts)->Unit(benchmark::kMillisecond);

}  // namespace

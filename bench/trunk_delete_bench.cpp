// A group trunk of 10,000 and 100,000 child trunks (each with a box) under
// a parent, deleted alone, its children moving to the parent (the Delete
// key), and with its whole subtree. After timing the table must hold what
// is left and the parent the moved children.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/checked_run.h"
#include "bench/owned_view.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

XView& view() {
  static bench::OwnedView owned(320, 240);
  return owned.view;
}

std::string group_model(int children) {
  std::string t = "trunk\tname=P\r\n{\r\ntrunk\tname=G\r\nbox\tname=gb\tw=100\td=100\th=100\r\n{\r\n";
  for (int i = 0; i < children; ++i)
    t += "trunk\tname=c" + std::to_string(i) + "\r\nbox\tname=b\tw=10\td=10\th=10\r\n";
  return t + "}\r\n}\r\n";
}

void BM_GroupDelete(benchmark::State& state) {
  const int children = static_cast<int>(state.range(0));
  const int recursive = static_cast<int>(state.range(1));
  const std::string text = group_model(children);
  XView& v = view();
  XTrunk* parent = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    v.ResetModel();
    v.ReleaseBlockStack(1);
    v.ParseTextUnder(v.root, text);
    v.root->UpdateWorldTransforms(1);
    parent = v.GetTrunk(1);
    XTrunk* group = v.GetTrunk(2);
    state.ResumeTiming();
    v.DeleteTrunkTree(group, recursive);
  }
  const bool whole = recursive == 1 ? v.trunk_count == 2 && parent->child_count() == 0
                                    : v.trunk_count == children + 2 && parent->child_count() == children;
  if (!whole) bench::fail(state, "the tree after the delete is not the one asked");
  state.SetItemsProcessed(state.iterations() * children);
}
BENCHMARK(BM_GroupDelete)
    ->ArgNames({"children", "subtree"})
    ->ArgsProduct({{10'000, 100'000}, {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

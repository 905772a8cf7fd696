// Sum formulas totalled by the view (with its loop guard) and attribute
// tables written for the clipboard, over a large model tree, beside a
// plain walk adding the same values.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/window/window.h"
#include "scene/trunk/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr int kTrunks = 10000;

// A four-way tree of trunks, each with eight notes, a kind and a cost;
// trunk 1 totals the cost of its subtree.
class Model {
 public:
  Model() {
    platform::WindowDesc desc;
    desc.rect = {0, 0, 64, 64};
    owner_ = platform::create_window(desc);
    view_ = std::make_unique<XView>(owner_, nullptr);
    for (int n = 1; n < kTrunks; ++n) {
      XTrunk* t = view_->GetTrunk(view_->NewTrunk(nullptr, nullptr, nullptr, nullptr, "t"));
      if (n > 1) t->SetParent(view_->GetTrunk((n - 2) / 4 + 1));
      t->id = n;
      for (int k = 0; k < 8; ++k) t->PutAttribute(("note" + std::to_string(k)).c_str(), "text", "", 1);
      t->PutAttribute("kind", n % 3 == 0 ? "door" : "wall", "", 1);
      t->PutAttribute("cost", std::to_string(n % 10).c_str(), "", 1);
    }
    view_->GetTrunk(1)->PutAttribute("total", "0", "=sum;;cost", 1);
  }
  ~Model() {
    view_.reset();
    platform::destroy_window(owner_);
  }
  XView& view() { return *view_; }

 private:
  platform::WindowHandle owner_;
  std::unique_ptr<XView> view_;
};

double plain_total(const XTrunk* trunk) {
  double total = 0;
  const int row = trunk->attributes.Find("cost");
  if (row >= 0) total += std::stod(trunk->attributes.at(row).value);
  for (int i = 0; i < trunk->child_count(); ++i) total += plain_total(trunk->child(i));
  return total;
}

void BM_SumFormulaThroughTheView(benchmark::State& state) {
  Model model;
  XTrunk* top = model.view().GetTrunk(1);
  char value[64];
  for (auto _ : state) {
    top->GetAttribute("total", value, sizeof value);
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations() * kTrunks);
}
BENCHMARK(BM_SumFormulaThroughTheView)->Unit(benchmark::kMillisecond);

void BM_PlainSumWalk(benchmark::State& state) {
  Model model;
  XTrunk* top = model.view().GetTrunk(1);
  for (auto _ : state) benchmark::DoNotOptimize(plain_total(top));
  state.SetItemsProcessed(state.iterations() * kTrunks);
}
BENCHMARK(BM_PlainSumWalk)->Unit(benchmark::kMillisecond);

void BM_WriteAttributeTable(benchmark::State& state) {
  Model model;
  XView& view = model.view();
  view.attribute_columns = {"#id", "#name"};
  view.CollectAttributeNames(view.GetTrunk(2));
  for (auto _ : state) {
    std::string text = view.AttributeTableHeader();
    view.WriteAttributeRows(&text, view.GetTrunk(2), 0);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * (kTrunks / 4));
}
BENCHMARK(BM_WriteAttributeTable)->Unit(benchmark::kMillisecond);

}  // namespace

#pragma once
// A model nested deep, trunk inside trunk, and the walks over a trunk's
// subtree that the program makes, each with what it must leave: shared by
// the test of their growth with the depth and the benchmark at the
// deepest a read accepts.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/window.h"
#include "xview/core/xview.h"

namespace deep_chain {

// The side of the view's square window.
inline constexpr int kSize = 64;

// The deepest chain a read takes: its trunks and the deepest one's box
// within the read's count of trunks and items.
inline const int kDeepest = static_cast<int>((XView::ReadSession::kDefaultBudget - 1) / 10 * 10);

// Trunks 1 to depth, each inside the last (trunk 1 under the root). Each
// carries the rows k = v and w = 1, the layer "L" and the head's pose flag
// (it takes stage rows); the deepest holds a red box, seen whole.
struct Chain {
  Chain(platform::WindowHandle owner, int depth);
  XTrunk* top() const { return view->GetTrunk(1); }
  XTrunk* deepest() const { return view->GetTrunk(depth); }
  // The drawing state of the deepest box's shape.
  int shape_state() const;
  // Undoes what any visit leaves behind, so that each finds the chain as
  // it was built.
  void Reset();

  std::unique_ptr<XView> view;
  int depth;
  int built_shadow = 0;
};

// One operation: what it needs set first (not timed), the operation, and
// what it leaves. run and check give the fault they find, empty when none.
struct Walk {
  const char* name;
  std::function<void(Chain&)> prepare;
  std::function<std::string(Chain&)> run;
  std::function<std::string(Chain&)> check;
};

// Walks that delete the chain: each takes a chain of its own.
const std::vector<Walk>& deletes();
// Walks that leave the chain whole, once it is Reset: they may share one.
const std::vector<Walk>& visits();

}  // namespace deep_chain

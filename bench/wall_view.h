#pragma once
// A view in its own window showing the benchmarks' wall: `items` trunks of
// one item each, a wall-grid shape of `grid` x `grid` cells apiece, seen
// face on from 6,000 in front over the given background.

#include "bench/owned_view.h"
#include "bench/wall_grid.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"

namespace bench {

struct WallView : OwnedView {
  WallView(int width, int height, int items, int grid, int background) : OwnedView(width, height) {
    view.background_colour = background;
    view.LayoutWindows(0, width, height);
    for (int i = 0; i < items; ++i) {
      XTrunk* trunk = view.GetTrunk(view.NewTrunk(nullptr, nullptr, nullptr, nullptr, ""));
      XLeaves* item = trunk->item(trunk->AddItem());
      CO3duPrimitive shape = wall_grid_shape(i, grid, 100);
      item->primitive = view.bridge->AddItemShape(shape, reinterpret_cast<std::uint64_t>(item), 1, 0, 0);
    }
    view.SetCamera({0, -6000, 0}, {0, 0, 0}, 55, 0);
  }
};

}  // namespace bench

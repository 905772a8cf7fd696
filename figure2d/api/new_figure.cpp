// Emptying a figure for a new drawing, keeping its names and settings.

#include "figure2d/api/new_figure.h"

#include "figure2d/core/figure_context.h"
#include "figure2d/core/figure_handle.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/core/pen_cache.h"
#include "figure2d/settings/open_file_name.h"

namespace {
constexpr int kNewFigureCapacity = 5000;
}  // namespace

int xtob_new(FigureContext* ctx) {
  ctx->plot_scale = 0.001;
  ctx->print_scale = 100.0;
  // A store that cannot grow keeps its old capacity; the end marker still
  // empties it.
  resize_store(ctx, kNewFigureCapacity);
  ctx->c1[0] = kEndMarker;
  ctx->end_index = 0;
  xtob_set_open_file(ctx, "", "", "", "untitled", ".MPW");
  ctx->creator_text[0] = '\0';
  release_pens(ctx);
  for (int layer = 0; layer < kLayers; ++layer) {
    ctx->disp_layer[layer] = 1;
    ctx->lock_layer[layer] = 0;
    ctx->layer_exist[layer] = 0;
    ctx->paint_layer_color[layer] = -1;
  }
  return 0;
}

int riru_new(FigureHandle handle) {
  LockedFigure figure(handle);
  if (!figure) return 1;
  return xtob_new(figure.get());
}

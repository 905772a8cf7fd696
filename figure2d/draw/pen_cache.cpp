/*
 * Creates pens on demand by row and style; the context owns them until release_pens.
 */
#include "figure2d/draw/pen_cache.h"

#include "figure2d/core/figure_context.h"

Pen* cached_pen(FigureContext* ctx, int row, int style, unsigned color, int width) {
  if (row < 0 || row >= kPenRows || style < 0 || style >= kPenStyles) return nullptr;
  Pen*& slot = ctx->pens[row][style];
  // Colour and width count only on creation: later calls get the existing pen even if they ask for
  // others.
  if (slot == nullptr) {
    slot = new Pen{color, width, style};
    ctx->pen_row_color[row] = static_cast<int>(color);
    ctx->pen_row_width[row] = width;
    ctx->pen_row_style[row] = style;
    ctx->last_pen_row = row;
  }
  return slot;
}

void release_pens(FigureContext* ctx) {
  for (int row = 0; row < kPenRows; ++row) {
    for (Pen*& pen : ctx->pens[row]) {
      delete pen;
      // Cleared so that the next cached_pen call creates a new pen.
      pen = nullptr;
    }
    ctx->pen_row_color[row] = 0;
    ctx->pen_row_width[row] = 0;
    ctx->pen_row_style[row] = 0;
  }
}

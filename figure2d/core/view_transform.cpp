/*
 * Maps a figure point by scaling and turning its offset from the view centre.
 */
#include "figure2d/core/view_transform.h"

#include "figure2d/core/figure_context.h"

int view_transform(const FigureContext* ctx, double x, double y, double* out_x, double* out_y) {
  // Scaling comes before the turn, so the factors act along the figure's own axes.
  const double dx = (x - ctx->view_cx) * ctx->view_sx;
  const double dy = (y - ctx->view_cy) * ctx->view_sy;
  *out_x = ctx->disp_offset[0] + ctx->view_cx + dx * ctx->view_cos + dy * ctx->view_sin;
  *out_y = ctx->disp_offset[1] + ctx->view_cy - dx * ctx->view_sin + dy * ctx->view_cos;
  return 1;
}

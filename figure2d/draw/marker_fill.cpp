/*
 * Floods areas of background colour, starting from the centres of marker circles. The figure has
 * to be on the device beforehand, since its drawn lines are what bound a fill; a frame drawn first
 * closes the device area.
 */
#include "figure2d/draw/marker_fill.h"

#include <algorithm>
#include <cmath>

#include "figure2d/core/arc_fields.h"
#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/draw/display_mapping.h"
#include "figure2d/draw/outline_paint.h"

namespace {

// A frame around the device area in the inverse of the background, so that
// no fill runs off the drawing.
void frame_device_area(FigureContext* ctx, platform::Dc* dc) {
  const int right = static_cast<int>(ctx->dvxmax), bottom = static_cast<int>(ctx->dvymax);
  // Flipping the 24 colour bits gives a frame that differs from the background: white 0xFFFFFF
  // yields black 0.
  platform::GdiHandle pen = platform::create_pen(platform::kPenSolid, 1, ctx->back_color ^ 0xFFFFFFu);
  platform::GdiHandle old_pen = dc->select_object(pen);
  // Copy mode puts down the pure pen colour whatever draw mode is set; the old mode returns
  // afterwards.
  const int old_rop = dc->set_rop2(platform::kRopCopyPen);
  dc->move_to(0, 0);
  dc->line_to(right, 0);
  dc->line_to(right, bottom);
  dc->line_to(0, bottom);
  dc->line_to(0, 0);
  dc->set_rop2(old_rop);
  dc->select_object(old_pen);
  platform::delete_object(pen);
}

}  // namespace

int flood_fill_markers(FigureContext* ctx, platform::Dc* dc, int start) {
  ctx->marker_paint = 0;
  frame_device_area(ctx, dc);
  escape_pressed(1);
  set_guards(ctx);
  for (int slot = std::max(start, 0); slot < ctx->mat; ++slot) {
    if (escape_pressed(0) != 0) return 0;
    const int code = slot_code(ctx, slot);
    if (code == kEndCode) break;
    // A marker is an arc element with a nonzero c7 in its first slot.
    if (code <= 0 || code_kind(code) != kKindArc || ctx->c7[slot] == 0) continue;
    if (xtob_disp_or_not(ctx, slot) == 0) continue;
    if (ctx->disp_layer_number != -1 && ctx->disp_layer_number != code_layer(code)) continue;
    double x = 0, y = 0;
    const StoredArc arc = read_stored_arc(ctx, slot);
    view_transform(ctx, arc.cx, arc.cy, &x, &y);
    if (x < ctx->dwxmin || x > ctx->dwxmax || y < ctx->dwymin || y > ctx->dwymax) continue;
    // The low four bits choose the grey, from 0 to 240: c7 of 5 gives 80, the colour 0x505050.
    const unsigned grey = static_cast<unsigned>(ctx->c7[slot] & 15) * 16;
    platform::GdiHandle brush = platform::create_solid_brush(grey | grey << 8 | grey << 16);
    platform::GdiHandle old_brush = dc->select_object(brush);
    // Surface mode spreads over pixels equal to back_color, so a start on a drawn pixel fills
    // nothing.
    dc->flood_fill(xtob_fn_mcx(ctx, x), xtob_fn_mcy(ctx, y), ctx->back_color, platform::kFloodSurface);
    dc->select_object(old_brush);
    platform::delete_object(brush);
  }
  return 1;
}

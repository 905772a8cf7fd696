/*
 * Takes a stored element from its slot fields to strokes on the device: the view transform comes
 * first, then the clip against the model window, then the mapping to device units. real_draw
 * decides who makes the dashes of a line or frame: at 0 the selected pen does, otherwise the
 * engine cuts them itself. dash_offset, dash_index, current_style and last_end_point carry a dash
 * run from one line to the next, so the result depends on the order of drawing. xtob_gdisp_one
 * wraps a single element in its own setup and teardown.
 */
#include "figure2d/draw/element_drawers.h"

#include "figure2d/core/arc_fields.h"
#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/draw/arc_drawing.h"
#include "figure2d/draw/dashed_lines.h"
#include "figure2d/draw/display_mapping.h"
#include "figure2d/draw/frame_corners.h"
#include "figure2d/core/pen_cache.h"
#include "figure2d/draw/shape_rules.h"
#include "figure2d/plane/clipping.h"

namespace {

constexpr int kArcDeviceRange = 16000;        // largest coordinate the device's arc calls take

// When the engine cuts the dashes the pen has to be solid, or its own gaps would break them up.
int solid_flag(const FigureContext* ctx) { return ctx->real_draw != 0 ? 1 : 0; }

// Selects a pen for the element and puts the previous one back on leaving.
class ElementPen {
 public:
  // A null previous_ means that no pen was selected; the drawers test for this and leave without a
  // stroke, and the destructor then has nothing to put back.
  ElementPen(FigureContext* ctx, platform::Dc* dc, int slot, int solid)
      : dc_(dc),
        previous_(select_pen(ctx, dc, element_color(ctx, slot), element_style(ctx, slot), element_layer(ctx, slot),
                             solid, nullptr)) {}
  ~ElementPen() {
    if (previous_ != nullptr) dc_->select_object(previous_);
  }
  ElementPen(const ElementPen&) = delete;
  ElementPen& operator=(const ElementPen&) = delete;
  explicit operator bool() const { return previous_ != nullptr; }

 private:
  platform::Dc* dc_;
  platform::GdiHandle previous_;
};

void draw_arc_piece(FigureContext* ctx, platform::Dc* dc, int slot, int x, int y, int radius, double start,
                    double end) {
  const int style = element_style(ctx, slot);
  // The device's own arc call is used below the radius limit only, and for styles other than 1
  // only when real_draw is not 1. With a limit of 300, radius 299 may go to the device while 300
  // becomes a polyline, which asks for a solid pen.
  const bool gdi = ctx->arc_polyline_sw != 1 && radius < ctx->arc_gdi_limit && (style == 1 || ctx->real_draw != 1);
  ElementPen pen(ctx, dc, slot, gdi ? 0 : 1);
  if (!pen) return;
  if (gdi)
    draw_gdi_arc(ctx, dc, x, y, radius, start, end, ctx->fill_circle_layer[element_layer(ctx, slot)]);
  else
    draw_polyline_arc(ctx, dc, x, y, radius, start, end);
}

// Texts draw with plain pens even when extended pens are switched on.
void draw_text_with_plain_pens(FigureContext* ctx, platform::Dc* dc, int slot) {
  if (ctx->ext_pen_sw != 1) {
    draw_text_element(ctx, dc, slot);
    return;
  }
  // The pens are released on both sides of the switch so that none cached under one setting is
  // used under the other.
  ctx->ext_pen_sw = 0;
  release_pens(ctx);
  draw_text_element(ctx, dc, slot);
  release_pens(ctx);
  ctx->ext_pen_sw = 1;
}

}  // namespace

void set_arc_drawing_state(FigureContext* ctx) {
  ctx->arc_polyline_sw =
      xtob_fn_mcx(ctx, ctx->dwxmax) > kArcDeviceRange || xtob_fn_mcy(ctx, ctx->dwymax) > kArcDeviceRange ? 1 : 0;
  ctx->arc_gdi_limit = ctx->print_device == kDevicePrinter || ctx->print_device == kDeviceMetafile ? 2000 : 300;
}

void draw_line_element(FigureContext* ctx, platform::Dc* dc, int slot) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  view_transform(ctx, ctx->c4[slot], ctx->c5[slot], &x1, &y1);
  view_transform(ctx, ctx->c6[slot], ctx->c7[slot], &x2, &y2);
  if (clip_to_window(ctx, &x1, &y1, &x2, &y2) == 0) return;
  ElementPen pen(ctx, dc, slot, solid_flag(ctx));
  if (!pen) return;
  if (ctx->real_draw == 0) {
    // Adding 0.5 and truncating rounds positive coordinates to the nearest unit, 10.5 to 11. A
    // short line may fold into one point this way and is then thinned as a dot.
    const int ax = static_cast<int>(xtob_fn_mcxr(ctx, x1) + 0.5), ay = static_cast<int>(xtob_fn_mcyr(ctx, y1) + 0.5);
    const int bx = static_cast<int>(xtob_fn_mcxr(ctx, x2) + 0.5), by = static_cast<int>(xtob_fn_mcyr(ctx, y2) + 0.5);
    if (ax == bx && ay == by) {
      draw_zero_length(ctx, dc, ax, ay);
    } else {
      dc->move_to(ax, ay);
      dc->line_to(bx, by);
      ++ctx->stroke_count;
    }
    return;
  }
  const int style = element_style(ctx, slot);
  // A dash run goes on only if this clipped start equals the last clipped end exactly and the
  // style is unchanged; otherwise the pattern starts again from zero. Both points are in model
  // units after the view transform, so device rounding does not affect the comparison.
  const int continues =
      x1 == ctx->last_end_point[0] && y1 == ctx->last_end_point[1] && style == ctx->current_style ? 1 : 0;
  if (continues == 0) {
    ctx->dash_offset = 0;
    ctx->dash_index = 0;
  }
  ctx->current_style = style;
  draw_dashed_segment(ctx, dc, xtob_fn_mcxr(ctx, x1), xtob_fn_mcyr(ctx, y1), xtob_fn_mcxr(ctx, x2),
                      xtob_fn_mcyr(ctx, y2), 1, continues);
  ctx->last_end_point[0] = x2;
  ctx->last_end_point[1] = y2;
}

void draw_arc_element(FigureContext* ctx, platform::Dc* dc, int slot) {
  if (ctx->marker_paint == 1 && ctx->c7[slot] != 0) return;
  const StoredArc arc = read_stored_arc(ctx, slot);
  double r = arc.r, start = arc.start, end = arc.end;
  transform_arc_shape(ctx, &r, &start, &end);
  // Equal angles mean a full circle. An arc across the zero direction is unrolled, 350 to 10
  // becoming 350 to 370, so that end stays above start.
  if (start == end) {
    start = 0.0;
    end = 360.0;
  } else if (start > end) {
    end += 360.0;
  }
  double x = 0, y = 0;
  view_transform(ctx, arc.cx, arc.cy, &x, &y);
  ctx->dash_offset = 0;
  ctx->dash_index = 0;
  ctx->current_style = element_style(ctx, slot);
  // This cheap test of the bounding box spares the exact clip for circles wholly outside the
  // window.
  if (ctx->dwxmin >= x + r || x - r >= ctx->dwxmax || ctx->dwymin >= y + r || y - r >= ctx->dwymax) return;
  int count = 0, inside[kArcRectAngles - 1] = {};
  double angles[kArcRectAngles] = {};
  // A zero radius skips the clip and leaves count at 0; the branch for radii up to 1 returns
  // before count is used.
  if (r > 0 &&
      xfc_arc_clip_by_rect(ctx->dwxmin, ctx->dwymin, ctx->dwxmax, ctx->dwymax, x, y, r, start, end, &count, inside,
                           angles) == 0)
    return;
  const int dx = xtob_fn_mcx(ctx, x), dy = xtob_fn_mcy(ctx, y);
  const int radius = round_int(xtob_fn_mcl(ctx, r));
  if (radius <= 1) {
    ElementPen pen(ctx, dc, slot, 1);
    if (pen) draw_tiny_circle(ctx, dc, dx, dy, radius);
    return;
  }
  // Neighbouring angles bound one piece of the arc and inside[k] tells whether piece k is to be
  // drawn, so count angles give count - 1 pieces.
  for (int k = 0; k + 1 < count; ++k)
    if (inside[k] != 0) draw_arc_piece(ctx, dc, slot, dx, dy, radius, angles[k], angles[k + 1]);
}

void draw_frame_element(FigureContext* ctx, platform::Dc* dc, int slot) {
  double xs[kFramePoints], ys[kFramePoints];
  frame_corners(ctx, slot, xs, ys);
  ElementPen pen(ctx, dc, slot, solid_flag(ctx));
  if (!pen) return;
  // Four edges join points 0 to 4, the last repeating the first. With engine dashes each edge is a
  // run of its own, so the pattern starts afresh at the corners.
  for (int i = 0; i < 4; ++i) {
    if (ctx->real_draw == 0) {
      draw_window_segment(ctx, dc, xs[i], ys[i], xs[i + 1], ys[i + 1]);
      continue;
    }
    double x1 = xs[i], y1 = ys[i], x2 = xs[i + 1], y2 = ys[i + 1];
    if (clip_to_window(ctx, &x1, &y1, &x2, &y2) == 0) continue;
    ctx->current_style = element_style(ctx, slot);
    draw_dashed_segment(ctx, dc, xtob_fn_mcx(ctx, x1), xtob_fn_mcy(ctx, y1), xtob_fn_mcx(ctx, x2),
                        xtob_fn_mcy(ctx, y2), 1, 0);
    ctx->last_end_point[0] = x2;
    ctx->last_end_point[1] = y2;
  }
}

int xtob_gdisp_one(FigureContext* ctx, platform::Dc* dc, int slot, int rop) {
  if (ctx == nullptr || dc == nullptr || !slot_in_store(ctx, slot)) return 0;
  int saved_widths[kColors];
  prepare_pen_widths(ctx, nullptr, saved_widths);
  // This exit comes before the device context is touched, so only the pen widths need restoring.
  if (pen_width_of_color(ctx, element_color(ctx, slot)) <= 0) {
    prepare_pen_widths(ctx, saved_widths, nullptr);
    return 1;
  }
  ctx->dash_offset = 0;
  ctx->dash_index = 0;
  ctx->last_end_point[0] = ctx->last_end_point[1] = kNoEndPoint;
  ctx->disp_layer[0] = ctx->disp_layer[kLayers - 1] = 1;
  set_arc_drawing_state(ctx);
  release_pens(ctx);
  const double kept_scale = prepare_device(ctx, dc);
  platform::GdiHandle clip = clip_to_viewport(ctx, dc);
  // These two receive the previous operation and colour from the opening call and must go
  // unchanged into the closing one.
  int mode_rop = rop, mode_color = ctx->disp_line_color;
  set_draw_mode(ctx, dc, &mode_rop, &mode_color, 1);
  dc->set_bk_mode(platform::kBkTransparent);
  switch (code_kind(slot_code(ctx, slot))) {
    case kKindLine: draw_line_element(ctx, dc, slot); break;
    case kKindArc: draw_arc_element(ctx, dc, slot); break;
    case kKindFrame: draw_frame_element(ctx, dc, slot); break;
    case kKindAnk:
    case kKindKanji: draw_text_with_plain_pens(ctx, dc, slot); break;
    default: break;
  }
  prepare_pen_widths(ctx, saved_widths, nullptr);
  // Pens made for the widths of this call must not stay cached once the saved widths are back.
  release_pens(ctx);
  set_draw_mode(ctx, dc, &mode_rop, &mode_color, 0);
  ctx->disp_bscale = kept_scale;
  release_clip(clip, dc);
  return 1;
}

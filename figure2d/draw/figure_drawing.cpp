/*
 * Draws a figure as a sequence of passes over the same slots, each pass choosing its elements
 * through kind_pass and pen_width. xtob_gdisp sets up the device, clip and mode,
 * draw_figure_passes orders fills, strokes and markers, and draw_all_elements splits the strokes
 * into geometry, texts and halos. All stroke passes go through draw_element_loop. A result of 0
 * from one pass keeps the following ones from drawing, while the restoring of widths, modes and
 * clip still takes place. Because pens are cached, they are released where widths or pen kind
 * change between passes.
 */
#include "figure2d/draw/figure_drawing.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/draw/display_mapping.h"
#include "figure2d/draw/element_drawers.h"
#include "figure2d/draw/font_ratios.h"
#include "figure2d/draw/link_lines.h"
#include "figure2d/draw/outline_paint.h"
#include "figure2d/core/pen_cache.h"

namespace {

constexpr int kEscapeInterval = 200;

void set_kinds(FigureContext* ctx, std::initializer_list<int> kinds) {
  std::memset(ctx->kind_pass, 0, sizeof ctx->kind_pass);
  for (int k : kinds) ctx->kind_pass[k] = 1;
}

// The edges of the storable coordinate range, so that the user sees where
// the figure must end. Not counted as strokes.
void draw_range_boundary(FigureContext* ctx, platform::Dc* dc) {
  constexpr double lo = -2147483648.0, hi = 2147483647.0;
  const double xs[5] = {lo, hi, hi, lo, lo};
  const double ys[5] = {lo, lo, hi, hi, lo};
  platform::GdiHandle pen = platform::create_pen(platform::kPenSolid, 1, ctx->lock_layer_color);
  platform::GdiHandle old_pen = dc->select_object(pen);
  const int old_rop = dc->set_rop2(platform::kRopCopyPen);
  for (int i = 0; i < 4; ++i) {
    double x1 = xs[i], y1 = ys[i], x2 = xs[i + 1], y2 = ys[i + 1];
    if (clip_to_window(ctx, &x1, &y1, &x2, &y2) == 0) continue;
    dc->move_to(round_int(xtob_fn_mcxr(ctx, x1)), round_int(xtob_fn_mcyr(ctx, y1)));
    dc->line_to(round_int(xtob_fn_mcxr(ctx, x2)), round_int(xtob_fn_mcyr(ctx, y2)));
  }
  dc->set_rop2(old_rop);
  // The old pen goes back first, since GDI does not delete a pen that is still selected into a
  // device context.
  dc->select_object(old_pen);
  platform::delete_object(pen);
}

bool any_stroke_font(const FigureContext* ctx) {
  for (int i = 0; i < kColors; ++i)
    if (ctx->ank.kind[i] != 0 || ctx->kanji.kind[i] != 0) return true;
  return false;
}

int draw_text_pass(FigureContext* ctx, platform::Dc* dc) {
  if (ctx->ext_pen_sw != 1 || !any_stroke_font(ctx)) return draw_element_loop(ctx, dc);
  // Stroke fonts draw with plain pens.
  ctx->ext_pen_sw = 0;
  // The cache is emptied at each change of ext_pen_sw, so that extended and plain pens do not
  // stand in for each other.
  release_pens(ctx);
  const int result = draw_element_loop(ctx, dc);
  release_pens(ctx);
  ctx->ext_pen_sw = 1;
  return result;
}

// Lines of colours whose white width reaches their width: first a halo
// in the background colour, then the line over it.
int draw_white_pass(FigureContext* ctx, platform::Dc* dc, const int* normal, const int* white, int result) {
  bool any = false;
  for (int i = 0; i < kColors; ++i) {
    // The loop skips colours of width -1, which makes pen_width a filter. Normal 3 with white 7 is
    // drawn 7 wide here and 3 wide in the second loop; normal 3 with white 2 belongs to the
    // geometry pass and stays out of both.
    ctx->pen_width[i] = white[i] >= normal[i] ? white[i] : -1;
    any = any || ctx->pen_width[i] > 0;
  }
  if (!any) return result;
  release_pens(ctx);
  const int kept_disp_width = ctx->disp_pen_width;
  ctx->disp_pen_width = -1;
  int rop = platform::kRopCopyPen, color = static_cast<int>(ctx->back_color);
  set_draw_mode(ctx, dc, &rop, &color, 1);
  set_kinds(ctx, {kKindLine, kKindArc});
  if (result == 1) result = draw_element_loop(ctx, dc);
  // Closing the halo mode brings back the operation and colour of the surrounding pass, under
  // which the second loop strokes the lines.
  set_draw_mode(ctx, dc, &rop, &color, 0);
  ctx->disp_pen_width = kept_disp_width;
  release_pens(ctx);
  for (int i = 0; i < kColors; ++i) ctx->pen_width[i] = white[i] >= normal[i] ? normal[i] : -1;
  if (result == 1) result = draw_element_loop(ctx, dc);
  release_pens(ctx);
  return result;
}

}  // namespace

int draw_element_loop(FigureContext* ctx, platform::Dc* dc) {
  set_guards(ctx);
  dc->set_bk_mode(platform::kBkTransparent);
  escape_pressed(kEscapeInterval);
  for (int slot = std::max(ctx->draw_first_slot, 0); slot < ctx->mat; ++slot) {
    const int code = slot_code(ctx, slot);
    if (code == kEndCode) return 1;
    if (escape_pressed(0) != 0) return 0;
    // A limit of 100 stops the loop once 101 strokes are counted. The check comes before each
    // element, so a single one may overshoot the limit; zero or less means no limit.
    if (ctx->draw_limit > 0 && ctx->stroke_count > ctx->draw_limit) return 0;
    if (code <= 0) continue;
    const int kind = code_kind(code), layer = code_layer(code);
    // The flags in kind_pass let this one loop serve the geometry, text and halo passes; kinds up
    // to 1 are not drawn in any of them.
    if (kind <= 1 || ctx->kind_pass[kind] == 0 || xtob_disp_or_not(ctx, slot) == 0) continue;
    // With outline painting on, a layer whose paint colour is -2 gets no strokes either.
    if ((ctx->paint_mode & 1) != 0 && ctx->paint_layer_color[layer] == -2) continue;
    if (ctx->disp_layer_number != -1 && ctx->disp_layer_number != layer) continue;
    if (pen_width_of_color(ctx, element_color(ctx, slot)) <= 0) continue;
    switch (kind) {
      case kKindLine: draw_line_element(ctx, dc, slot); break;
      case kKindArc: draw_arc_element(ctx, dc, slot); break;
      case kKindFrame: draw_frame_element(ctx, dc, slot); break;
      case kKindAnk:
      case kKindKanji:
        draw_text_element(ctx, dc, slot);
        // Set again so that whatever background mode a text leaves behind does not reach the next
        // element.
        dc->set_bk_mode(platform::kBkTransparent);
        break;
      default: break;
    }
  }
  return 1;
}

int draw_all_elements(FigureContext* ctx, platform::Dc* dc, int start, int rop) {
  if (ctx->delete_pen_sw == 1) release_pens(ctx);
  if (ctx->print_device == kDeviceScreen) draw_range_boundary(ctx, dc);
  int result = 1;
  // Clearing x alone is enough to break a dash run, since draw_line_element compares both
  // coordinates.
  ctx->last_end_point[0] = kNoEndPoint;
  ctx->dot_count = 0;
  ctx->stroke_count = 0;
  ctx->draw_first_slot = start;
  dc->set_bk_mode(platform::kBkTransparent);
  int mode_rop = rop, mode_color = ctx->disp_line_color;
  set_draw_mode(ctx, dc, &mode_rop, &mode_color, 1);
  std::memset(ctx->kind_pass, 0, sizeof ctx->kind_pass);
  set_arc_drawing_state(ctx);

  int kept[kColors], normal[kColors], white[kColors];
  // kept holds the caller's widths until the end, and normal the prepared ones, from which each
  // pass builds its own pen_width.
  prepare_pen_widths(ctx, nullptr, kept);
  std::copy(ctx->pen_width, ctx->pen_width + kColors, normal);
  prepare_white_widths(ctx, white);
  const bool white_mode =
      ctx->white_pen_mode == 1 && (rop == platform::kRopCopyPen || rop == platform::kRopMergePen);

  // In white mode, colours whose white width is at least the normal one wait for draw_white_pass,
  // so that their halos cover the geometry drawn here.
  for (int i = 0; i < kColors; ++i) ctx->pen_width[i] = !white_mode || white[i] < normal[i] ? normal[i] : -1;
  set_kinds(ctx, {kKindLine, kKindArc, kKindFrame});
  result = draw_element_loop(ctx, dc);

  // Texts take the full set of widths again, including the colours held back above.
  std::copy(normal, normal + kColors, ctx->pen_width);
  set_kinds(ctx, {kKindAnk, kKindKanji});
  if (result == 1) result = draw_text_pass(ctx, dc);

  if (white_mode) result = draw_white_pass(ctx, dc, normal, white, result);

  std::copy(kept, kept + kColors, ctx->pen_width);
  // The stroke budget holds for one drawing; a caller that wants a limit has to set it again each
  // time.
  ctx->draw_limit = -1;
  if (ctx->delete_pen_sw == 1) release_pens(ctx);
  set_draw_mode(ctx, dc, &mode_rop, &mode_color, 0);
  if (result == 1 && ctx->link_line_disp_sw == 1) result = xtob_draw_link_line(ctx, dc, start, rop);
  return result;
}

int draw_figure_passes(FigureContext* ctx, platform::Dc* dc, int start, int rop, int result) {
  // Fills come before strokes so that the lines stay visible on top, and groups are painted over
  // layers. The mode is closed even when one of the fills returned 0.
  if ((ctx->paint_mode & 1) != 0) {
    int mode_rop = rop, mode_color = ctx->disp_line_color;
    set_draw_mode(ctx, dc, &mode_rop, &mode_color, 2);
    if (result == 1) result = paint_visible_layers(ctx, dc, start);
    if (result == 1) result = paint_groups(ctx, dc, start, -1);
    set_draw_mode(ctx, dc, &mode_rop, &mode_color, 0);
  }
  if (result == 1) result = draw_all_elements(ctx, dc, start, rop);
  if (result == 1 && ctx->marker_paint != 0) result = flood_fill_markers(ctx, dc, start);
  return result;
}

int xtob_gdisp(FigureContext* ctx, platform::Dc* dc, int start, int rop, int paint) {
  if (ctx == nullptr || dc == nullptr) return 0;
  const int kept_paint_mode = ctx->paint_mode;
  ctx->paint_mode = paint;
  const double kept_scale = prepare_device(ctx, dc);
  platform::GdiHandle clip = clip_to_viewport(ctx, dc);
  int mode_rop = rop, mode_color = ctx->disp_line_color;
  set_draw_mode(ctx, dc, &mode_rop, &mode_color, 1);
  // The ratios are measured before the first pass because they depend on this device context and
  // its fonts.
  measure_font_ratios(ctx, dc);
  const int result = draw_figure_passes(ctx, dc, start, rop, 1);
  set_draw_mode(ctx, dc, &mode_rop, &mode_color, 0);
  // From here on the state taken over at the start is put back, whether or not the drawing was
  // stopped.
  ctx->disp_bscale = kept_scale;
  release_clip(clip, dc);
  ctx->paint_mode = kept_paint_mode;
  return result;
}

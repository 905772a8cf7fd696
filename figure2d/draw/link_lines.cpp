/*
 * Draws two aids over a figure: connectors between texts and lines that share a link number, and
 * circles at text insertion points. The connectors take two passes over the element list, one to
 * find the line for each number and one to draw from the texts, because a text may come before its
 * line. Both entries select their own pen and draw mode and put them back at the end.
 */
#include "figure2d/draw/link_lines.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/draw/dashed_lines.h"
#include "figure2d/draw/display_mapping.h"
#include "figure2d/draw/element_drawers.h"
#include "figure2d/core/pen_cache.h"
#include "figure2d/text/text_box.h"

namespace {

// Link numbers have 16 bits, at most 65535, so they index this table without a further check.
constexpr int kLinkTable = 66000;
constexpr int kEscapeInterval = 200;
constexpr int kMarkColor = 7;

// The number sits in the upper half of c3. The unsigned cast keeps the shift from spreading the
// sign bit: 0x80010005 gives 32769, not a negative index.
int link_number(const FigureContext* ctx, int slot) { return static_cast<int>(static_cast<std::uint32_t>(ctx->c3[slot]) >> 16); }

bool on_shown_layer(const FigureContext* ctx, int layer) {
  return ctx->disp_layer_number == -1 || ctx->disp_layer_number == layer;
}

}  // namespace

void draw_origin_mark(FigureContext* ctx, platform::Dc* dc, double x, double y, double size) {
  // The null brush keeps the inside of the circle unfilled. The outline uses the pen the caller
  // has selected.
  platform::GdiHandle old_brush = dc->select_object(platform::stock_object(platform::kStockNullBrush));
  // GDI leaves out the right and bottom edges of the box, hence the + 1: x 100 with size 3 passes
  // 97 and 104.
  dc->ellipse(round_int(x - size), round_int(y - size), round_int(x + size + 1), round_int(y + size + 1));
  dc->select_object(old_brush);
  ctx->stroke_count += 2;
}

int xtob_draw_link_line(FigureContext* ctx, platform::Dc* dc, int start, int rop) {
  if (ctx == nullptr || dc == nullptr) return 0;
  std::vector<int> line_of;
  // Allocated before the device is touched, so the early return has nothing to restore.
  try {
    line_of.assign(kLinkTable, -1);
  } catch (const std::bad_alloc&) {
    return 1;  // no memory for the link table: no connectors
  }
  int result = 1;
  set_guards(ctx);
  escape_pressed(kEscapeInterval);
  int mode_rop = rop, mode_color = ctx->disp_line_color;
  set_draw_mode(ctx, dc, &mode_rop, &mode_color, 1);
  platform::GdiHandle old_pen = select_pen(ctx, dc, kMarkColor, 1, 0, 0, nullptr);
  const int first = std::max(start, 0);
  // This pass changes the figure itself: a repeated number is cleared from c3 while its lower 16
  // bits stay. Lines before start are not seen, so their texts get no connector.
  for (int slot = first; slot < ctx->mat && slot_code(ctx, slot) != kEndCode; ++slot) {
    const int code = slot_code(ctx, slot);
    const int link = link_number(ctx, slot);
    if (code <= 0 || code_kind(code) != kKindLine || link == 0) continue;
    if (line_of[link] < 0) line_of[link] = slot;
    else ctx->c3[slot] &= 0xFFFF;  // one line per link number
  }
  for (int slot = first; slot < ctx->mat && result == 1 && slot_code(ctx, slot) != kEndCode; ++slot) {
    // stroke_count is not reset here, so strokes counted by earlier drawing also use up
    // draw_limit.
    if (escape_pressed(0) != 0 || (ctx->draw_limit > 0 && ctx->stroke_count > ctx->draw_limit)) {
      result = 0;
      break;
    }
    const int code = slot_code(ctx, slot);
    const int kind = code_kind(code);
    const int link = link_number(ctx, slot);
    if (code <= 0 || (kind != kKindAnk && kind != kKindKanji) || link == 0 || line_of[link] < 0) continue;
    const int line = line_of[link];
    // One visible partner is enough; the pair is skipped only when text and line are both hidden.
    // The layer test below follows the same rule.
    if (xtob_disp_or_not(ctx, slot) == 0 && xtob_disp_or_not(ctx, line) == 0) continue;
    if (!on_shown_layer(ctx, code_layer(code)) && !on_shown_layer(ctx, element_layer(ctx, line))) continue;
    double corners[8];
    text_box(ctx, slot, corners);
    double fx = 0, fy = 0, tx = 0, ty = 0;
    view_transform(ctx, (corners[0] + corners[4]) / 2.0, (corners[1] + corners[5]) / 2.0, &fx, &fy);
    // The connector ends at the middle of the line. Widening to double before adding keeps two
    // large int coordinates from overflowing.
    view_transform(ctx, (static_cast<double>(ctx->c4[line]) + ctx->c6[line]) / 2.0,
                   (static_cast<double>(ctx->c5[line]) + ctx->c7[line]) / 2.0, &tx, &ty);
    draw_window_segment(ctx, dc, fx, fy, tx, ty);
  }
  if (old_pen != nullptr) dc->select_object(old_pen);
  set_draw_mode(ctx, dc, &mode_rop, &mode_color, 0);
  return result;
}

int xtob_draw_text_origin(FigureContext* ctx, platform::Dc* dc, int start, int rop) {
  if (ctx == nullptr || dc == nullptr) return 0;
  set_guards(ctx);
  escape_pressed(kEscapeInterval);
  int mode_rop = rop, mode_color = ctx->disp_line_color;
  set_draw_mode(ctx, dc, &mode_rop, &mode_color, 1);
  for (int slot = std::max(start, 0); slot < ctx->mat; ++slot) {
    const int code = slot_code(ctx, slot);
    // Escape ends the marks early, but the result is still 1.
    if (code == kEndCode || escape_pressed(0) != 0) break;
    const int kind = code_kind(code);
    if (code <= 0 || (kind != kKindAnk && kind != kKindKanji)) continue;
    if (xtob_disp_or_not(ctx, slot) == 0 || !on_shown_layer(ctx, code_layer(code))) continue;
    if (pen_width_of_color(ctx, element_color(ctx, slot)) <= 0) continue;
    double x = 0, y = 0;
    view_transform(ctx, ctx->c4[slot], ctx->c5[slot], &x, &y);
    const int dx = xtob_fn_mcx(ctx, x), dy = xtob_fn_mcy(ctx, y);
    // Tests the centre alone: a mark centred just outside the viewport is left out even if its
    // circle would reach in.
    if (dx < ctx->dvxmin || dx > ctx->dvxmax || dy < ctx->dvymin || dy > ctx->dvymax) continue;
    // The pen is chosen anew for each text because the layer is one of its arguments.
    platform::GdiHandle old_pen =
        select_pen(ctx, dc, kMarkColor, 1, code_layer(code), ctx->real_draw != 0 ? 1 : 0, nullptr);
    draw_origin_mark(ctx, dc, dx, dy, ctx->text_orgin_disp_size);
    if (old_pen != nullptr) dc->select_object(old_pen);
  }
  set_draw_mode(ctx, dc, &mode_rop, &mode_color, 0);
  return 1;
}

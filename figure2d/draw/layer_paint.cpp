/*
 * Fills outlines of lines and arcs layer by layer. The element list is read once to sort slots by
 * layer and count their outline points; the layers are then painted in turn through
 * paint_outline_list. The exported entries run their painting inside bracketed, which sets the
 * device up and puts it back, while paint_visible_layers and paint_layer_range expect a device
 * that is already prepared.
 */
#include "figure2d/draw/layer_paint.h"

#include <algorithm>
#include <new>
#include <vector>

#include "figure2d/core/figure_store.h"
#include "figure2d/draw/display_mapping.h"
#include "figure2d/draw/outline_paint.h"
#include "figure2d/draw/outline_rings.h"

namespace {

constexpr int kNotPainted = -1;

// The layer order of a painting: ascending or descending by
// layer_paint_jun, locked layers first unless they paint like the others.
std::vector<int> layer_order(const FigureContext* ctx) {
  std::vector<int> order(kLayers);
  for (int i = 0; i < kLayers; ++i) order[i] = ctx->layer_paint_jun == 1 ? i : kLayers - 1 - i;
  // The partition is stable, so both halves keep the order chosen above: 0, 1, 2, 3 with layer 2
  // locked becomes 2, 0, 1, 3.
  if (ctx->lock_paint_same_color_sw == 0)
    std::stable_partition(order.begin(), order.end(), [&](int l) { return ctx->lock_layer[l] == 1; });
  return order;
}

// An explicit colour wins even on a locked layer. The two overrides replace only values from 0 up,
// so a layer set to -1 stays unpainted and one set to kPaintOwnColour keeps its per-element
// colours.
int layer_colour(const FigureContext* ctx, int layer, int colour) {
  if (colour >= 0) return colour;
  int c = ctx->paint_layer_color[layer];
  if (ctx->disp_paint_color != -1 && c >= 0) c = ctx->disp_paint_color;
  if (c >= 0 && ctx->lock_layer[layer] == 1 && ctx->lock_paint_same_color_sw == 0)
    c = static_cast<int>(ctx->lock_layer_color);
  return c;
}

// Runs one painting between the device set-up and its release.
template <class Painting>
int bracketed(FigureContext* ctx, platform::Dc* dc, int rop, Painting painting) {
  if (ctx == nullptr || dc == nullptr) return 0;
  const double kept_scale = prepare_device(ctx, dc);
  platform::GdiHandle clip = clip_to_viewport(ctx, dc);
  // Both set_draw_mode calls get the address of the same two variables, so the closing call sees
  // whatever the opening one left in them.
  int mode_rop = rop, mode_color = ctx->disp_line_color;
  set_draw_mode(ctx, dc, &mode_rop, &mode_color, 2);
  const int result = painting();
  set_draw_mode(ctx, dc, &mode_rop, &mode_color, 0);
  ctx->disp_bscale = kept_scale;
  release_clip(clip, dc);
  return result;
}

}  // namespace

static int paint_layers_unguarded(FigureContext* ctx, platform::Dc* dc, int start, const int* flags, int colour) {
  // Starts the count afresh, so that draw_limit measures this painting alone.
  ctx->stroke_count = 0;
  int flagged[kLayers];
  bool any = false;
  for (int l = 0; l < kLayers; ++l) {
    // A layer whose own colour is -1 drops out here, even when the caller passes an explicit
    // colour.
    flagged[l] = flags[l] != 0 && ctx->paint_layer_color[l] != kNotPainted ? 1 : 0;
    any = any || flagged[l] != 0;
  }
  if (!any) return 0;
  std::vector<std::vector<int>> slots(kLayers);
  std::vector<int> points(kLayers, 0);
  long long total = 0;
  set_guards(ctx);
  for (int slot = std::max(start, 0); slot < ctx->mat; ++slot) {
    const int code = slot_code(ctx, slot);
    if (code == kEndCode) break;
    // The sign test comes first because code_layer is used as an index, and codes of 0 or less
    // carry no element to paint.
    if (code <= 0 || flagged[code_layer(code)] == 0) continue;
    const int kind = code_kind(code);
    if (kind != kKindLine && kind != kKindArc) continue;
    const int n = outline_points(ctx, slot);
    slots[code_layer(code)].push_back(slot);
    points[code_layer(code)] += n;
    total += n;
  }
  if (total == 0) return 0;
  // Sized for the fullest layer, as the segment list is built anew per layer: sums of 40 and 12
  // points give 45.
  const int capacity = *std::max_element(points.begin(), points.end()) + 5;
  for (int layer : layer_order(ctx)) {
    if (slots[layer].empty()) continue;
    const int c = layer_colour(ctx, layer, colour);
    if (c == kNotPainted) continue;
    paint_outline_list(ctx, dc, slots[layer], capacity, c);
    // Tested between layers, so a layer once begun is finished; stopping here still returns 1.
    if (ctx->draw_limit > 0 && ctx->stroke_count > ctx->draw_limit) break;
  }
  return 1;
}

int paint_layers_by_outlines(FigureContext* ctx, platform::Dc* dc, int start, const int* flags, int colour) {
  try {
    return paint_layers_unguarded(ctx, dc, start, flags, colour);
  } catch (const std::bad_alloc&) {
    return 0;  // no memory for the layer lists: nothing painted
  }
}

int paint_visible_layers(FigureContext* ctx, platform::Dc* dc, int start) {
  int flags[kLayers] = {};
  // With -1 the disp_layer flags decide; a valid number shows that layer alone; other numbers
  // leave the flags at 0 and nothing is painted.
  if (ctx->disp_layer_number == -1)
    std::copy(ctx->disp_layer, ctx->disp_layer + kLayers, flags);
  else if (ctx->disp_layer_number >= 0 && ctx->disp_layer_number < kLayers)
    flags[ctx->disp_layer_number] = 1;
  paint_layers_by_outlines(ctx, dc, start, flags, -1);
  return 1;
}

int paint_layer_range(FigureContext* ctx, platform::Dc* dc, int start, int first, int last, int colour) {
  int flags[kLayers] = {};
  // Clamped to the existing layers: first -3 and last 2 flag layers 0 to 2, and first above last
  // flags none.
  for (int l = std::max(first, 0); l <= std::min(last, kLayers - 1); ++l) flags[l] = 1;
  paint_layers_by_outlines(ctx, dc, start, flags, colour);
  return 1;
}

int xtob_paint_all_layer(FigureContext* ctx, platform::Dc* dc, int start, int rop) {
  return bracketed(ctx, dc, rop, [&] { return paint_visible_layers(ctx, dc, start); });
}

int xtob_paint_layer(FigureContext* ctx, platform::Dc* dc, int start, int rop, int first, int last, int colour) {
  return bracketed(ctx, dc, rop, [&] { return paint_layer_range(ctx, dc, start, first, last, colour); });
}

int xtob_paint_group(FigureContext* ctx, platform::Dc* dc, int start, int rop, int group) {
  return bracketed(ctx, dc, rop, [&] { return paint_groups(ctx, dc, start, group); });
}

int xtob_gdisp_paint_by_zudat(FigureContext* ctx, platform::Dc* dc, int start, int rop) {
  return bracketed(ctx, dc, rop, [&] { return paint_groups(ctx, dc, start, -1); });
}

int xtob_gdisp_paint_by_marker(FigureContext* ctx, platform::Dc* dc, int start, int rop) {
  return bracketed(ctx, dc, rop, [&] { return flood_fill_markers(ctx, dc, start); });
}

/*
 * Finds room in the element store and writes lines and arcs into it, and keeps the active
 * attributes that new elements take. An element is a row across the parallel arrays c1 to c7: one
 * row for a line, two for an arc. The builders get a row from reserve_or_take, clear its code,
 * then fill it in. xtob_yoyaku keeps the end marker behind the last row, and may resize the store,
 * so rows are held as indexes and not as pointers.
 */
#include "figure2d/core/element_builders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"

namespace {

constexpr double kHighUnit = 2147483648.0;  // 2^31

// Truncation toward zero, saturated to int32 (NaN gives 0).
std::int32_t trunc_saturated(double v) {
  if (!(v == v)) return 0;
  // Both limits are tested before the cast, because converting a double outside the int range is
  // undefined.
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

// Kind goes in the high byte and layer in the low one: kind 2 on layer 16 gives 0x0210.
std::int32_t head_code(int kind, int layer) { return (kind & 0xFF) << 8 | (layer & 0xFF); }
std::int32_t attribute_word(int color, int style) { return (color & 0xFF) << 8 | (style & 0xFF); }

bool writable_slot(const FigureContext* ctx, int slot, int count) { return slot >= 0 && slot <= ctx->mat - count; }

// A positive slot is taken as it stands, even if occupied; zero or a negative slot is a starting
// point for the search. Slot 0 can thus be filled only through xtob_yoyaku.
int reserve_or_take(FigureContext* ctx, int slot, int count) {
  if (slot > 0) return writable_slot(ctx, slot, count) ? slot : -1;
  return xtob_yoyaku(ctx, slot, count);
}

}  // namespace

int xtob_yoyaku(FigureContext* ctx, int start, int count) {
  set_guards(ctx);
  if (count < 0 || count > kMaxCapacity) return -1;
  int s = start;
  // A negative start is read as its absolute value, so -7 searches from 7, but -1 means the
  // beginning.
  if (s == -1) s = 0;
  else if (s < 0) s = -s;
  if (s >= ctx->mat) s = 0;
  int kept = s;
  int run = 0;
  int i = s;
  for (; i < ctx->mat; ++i) {
    const int code = slot_code(ctx, i);
    if (code == kEndCode) break;
    if (code != 0) {
      // A used slot breaks the run, and the next candidate begins just behind it. With slot 0
      // used, 1 and 2 empty and a count of 2, kept is 1 and 1 is returned.
      run = 0;
      kept = i + 1;
    } else if (++run == count) {
      return kept;
    }
  }
  // Without a gap the new slots begin at i. Growth starts early: with max 3000, i 2499 and count
  // 2, x is 2501 and x + 500 exceeds 3000. The wide type keeps these sums from overflowing.
  const long long x = static_cast<long long>(i) + count;
  if (s > ctx->max) {
    if (x + 10 > ctx->mat) return -1;
  } else if (x + 500 > ctx->max) {
    // By half at least, so that filling a large store costs linear time.
    long long grown = static_cast<long long>(ctx->max) + std::max<long long>(count + kGrowStep, ctx->max / 2);
    // Near the limit growth by half may be too much, so the smaller step is tried before giving
    // up.
    if (grown > kMaxCapacity) grown = static_cast<long long>(ctx->max) + count + kGrowStep;
    if (grown > kMaxCapacity || !resize_store(ctx, static_cast<int>(grown))) return -1;
  }
  // Starts at i to overwrite the old end marker; the new one follows the last reserved slot.
  for (int j = i; j < x; ++j) ctx->c1[j] = 0;
  ctx->c1[x] = kEndMarker;
  ctx->end_index = static_cast<int>(x);
  return i;
}

int write_line(FigureContext* ctx, int slot, int layer, int group, int color, int style, double x1, double y1,
               double x2, double y2, int skip_zero) {
  const int ix1 = round_int(x1), iy1 = round_int(y1), ix2 = round_int(x2), iy2 = round_int(y2);
  const int r = reserve_or_take(ctx, slot, 1);
  if (r < 0) return -1;
  ctx->c1[r] = 0;
  // Compares rounded ends, so a very short line can count as zero length. The slot then stays
  // empty but its number is still returned.
  if (skip_zero == 1 && ix1 == ix2 && iy1 == iy2) return r;
  ctx->c1[r] = head_code(kKindLine, layer);
  ctx->c2[r] = group & 0xFFFF;
  ctx->c3[r] = attribute_word(color, style);
  ctx->c4[r] = ix1;
  ctx->c5[r] = iy1;
  ctx->c6[r] = ix2;
  ctx->c7[r] = iy2;
  return r;
}

int xtob_line_set(FigureContext* ctx, int slot, double x1, double y1, double x2, double y2) {
  return write_line(ctx, slot, ctx->active_layer, ctx->active_group, ctx->active_color, ctx->active_style, x1, y1,
                    x2, y2, 0);
}

int write_arc(FigureContext* ctx, int g, int layer, int group, int color, int style, double cx, double cy, double r,
              double start, double end) {
  if (!writable_slot(ctx, g, 2)) return 0;
  ctx->c1[g] = 0;
  ctx->c1[g + 1] = 0;
  constexpr double kLeast = -4611686018427387904.0;         // -2^62
  constexpr double kGreatest = 4611686016279904256.0;       // (2^31 - 1) * 2^31
  // Written as a negated range test so that NaN is refused too. Within these limits the high part
  // fits an int32.
  for (double v : {cx, cy})
    if (!(v >= kLeast && v <= kGreatest)) return 0;
  if (!(r <= 2147483647.0)) return 0;
  if (r < 0.5) r = 1.0;
  // Truncation gives both parts the centre's sign. For 5000000000 the high part is 2 and the low
  // part 705032704, which read_stored_arc adds up again.
  const double high_x = std::trunc(cx / kHighUnit);
  const double high_y = std::trunc(cy / kHighUnit);
  ctx->c1[g] = head_code(kKindArc, layer);
  ctx->c2[g] = group & 0xFFFF;
  ctx->c3[g] = attribute_word(color, style);
  ctx->c4[g] = round_int(cx - high_x * kHighUnit);
  ctx->c5[g] = round_int(cy - high_y * kHighUnit);
  ctx->c6[g] = trunc_saturated(r + 0.5);
  ctx->c7[g] = 0;
  ctx->c1[g + 1] = kContinuation;
  ctx->c2[g + 1] = 0;
  ctx->c3[g + 1] = 0;
  ctx->c4[g + 1] = static_cast<std::int32_t>(high_x);
  ctx->c5[g + 1] = static_cast<std::int32_t>(high_y);
  ctx->c6[g + 1] = trunc_saturated(start * 1000000.0 + 0.5);
  ctx->c7[g + 1] = trunc_saturated(end * 1000000.0 + 0.5);
  return 1;
}

int xtob_en_set(FigureContext* ctx, int slot, double cx, double cy, double r, double start, double end) {
  const int g = reserve_or_take(ctx, slot, 2);
  if (g < 0) return -1;
  if (start == end) {
    start = 0.0;
    end = 360.0;
  }
  // A refused arc leaves both slots cleared, so a later reservation can use them.
  if (!write_arc(ctx, g, ctx->active_layer, ctx->active_group, ctx->active_color, ctx->active_style, cx, cy, r, start,
                 end))
    return -1;
  return g;
}

// Only the sign of step counts. With limits 0 and 9, stepping up from 9 gives 0.
int step_wrap(int value, int step, int low, int high) {
  if (step < 0) --value;
  else if (step > 0) ++value;
  if (value < low) return high;
  if (value > high) return low;
  return value;
}

int xtob_push_pop_active(FigureContext* ctx, int mode, int layer, int group, int color, int style) {
  if (mode == 1) {
    ctx->active_ring[ctx->active_ring_next] = {ctx->active_layer, ctx->active_group, ctx->active_color,
                                               ctx->active_style};
    ctx->active_ring_next = step_wrap(ctx->active_ring_next, 1, 0, kActiveRingSize - 1);
    if (layer >= 0 && layer <= 254) ctx->active_layer = layer;
    if (group >= 1 && group <= 32000) ctx->active_group = group;
    if (color >= 0 && color <= 15) ctx->active_color = color;
    if (style >= 1 && style <= 8) ctx->active_style = style;
    // Equal indexes mean an empty ring, so a full one drops its oldest set and holds at most
    // kActiveRingSize - 1.
    if (ctx->active_ring_next == ctx->active_ring_oldest)
      ctx->active_ring_oldest = step_wrap(ctx->active_ring_oldest, 1, 0, kActiveRingSize - 1);
    return 1;
  }
  if (mode == -1) {
    // An empty ring does not step back; the entry at the current position is loaded again.
    if (ctx->active_ring_next != ctx->active_ring_oldest)
      ctx->active_ring_next = step_wrap(ctx->active_ring_next, -1, 0, kActiveRingSize - 1);
    const ActiveSet& saved = ctx->active_ring[ctx->active_ring_next];
    ctx->active_layer = saved.layer;
    ctx->active_group = saved.group;
    ctx->active_color = saved.color;
    ctx->active_style = saved.style;
    return ctx->active_style;
  }
  return mode;
}

int xtob_set_active(FigureContext* ctx, int layer, int group, int color, int style) {
  if (layer >= 0 && layer <= 255) ctx->active_layer = layer;
  if (group >= 1 && group <= 32000) ctx->active_group = group;
  if (color >= 1 && color <= 15) ctx->active_color = color;
  if (style >= 1 && style <= 8) ctx->active_style = style;
  return 0;
}

int xtob_set_layer(FigureContext* ctx, int first, int last, int value) {
  if (first < 0 || last < first || last > 255) return 0;
  for (int l = first; l <= last; ++l) {
    // Any state other than 1 flips to 1.
    if (value == -1) ctx->disp_layer[l] = ctx->disp_layer[l] == 1 ? 0 : 1;
    else ctx->disp_layer[l] = value;
  }
  return 1;
}

namespace {
int set_name(char*& name, int layer, const char* text) {
  if (layer < 0 || layer > 255) return 0;
  char* kept = dyn_string_set(name, text != nullptr ? text : "", nullptr, 0);
  // On failure the old pointer stays in place instead of being replaced by null.
  if (kept == nullptr) return 0;
  name = kept;
  return 1;
}
}  // namespace

int xtob_set_layer_name(FigureContext* ctx, int layer, const char* text) {
  // The layer is checked before indexing, since set_name already receives a reference to the array
  // element.
  return layer >= 0 && layer < kLayers ? set_name(ctx->layer_names[layer], layer, text) : 0;
}

int xtob_set_layer_group(FigureContext* ctx, int layer, const char* text) {
  return layer >= 0 && layer < kLayers ? set_name(ctx->layer_group_names[layer], layer, text) : 0;
}

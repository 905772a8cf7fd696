/*
 * Gathers lines that meet end to end into successive line slots, and uses the same walk to tell
 * whether a point lies inside a closed chain. Both walks keep a write slot w and search from there
 * for a line meeting the current end, which is turned forward and swapped into w. Lines already
 * placed lie before w and are not searched again. The inside test therefore also reorders and
 * turns lines in the store.
 */
#include "figure2d/geometry/polyline_chains.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "figure2d/geometry/stored_shapes.h"

namespace {
constexpr int kDelimiterEnd = -2;
// Applies to each axis by itself: 4 units apart still meets, 5 does not.
constexpr int kMeetDistance = 5;

bool is_end_code(int code) { return code == kEndCode || code == kDelimiterEnd; }
bool is_line_head(const FigureContext* ctx, int slot) {
  const int code = slot_code(ctx, slot);
  return code > 0 && code_kind(code) == kKindLine;
}
int kind_byte(const FigureContext* ctx, int slot) { return (ctx->c1[slot] >> 8) & 0xFF; }
bool meets(std::int32_t ax, std::int32_t ay, int bx, int by) {
  return std::llabs(static_cast<long long>(ax) - bx) < kMeetDistance &&
         std::llabs(static_cast<long long>(ay) - by) < kMeetDistance;
}

void record_stop(FigureContext* ctx, int slot) {
  ctx->poly_stop_slot = slot;
  ctx->poly_stop_code = slot_code(ctx, slot);
}

// The first slot from `from` that is an end code or satisfies want; the end
// code's slot is recorded. -1 when the scan reaches mat without either.
template <class Want>
int scan_to(FigureContext* ctx, int from, Want want) {
  for (int i = from < 0 ? 0 : from; i <= ctx->mat; ++i) {
    if (is_end_code(slot_code(ctx, i))) {
      record_stop(ctx, i);
      return i;
    }
    if (want(i)) return i;
  }
  return -1;
}

bool stops_chain(const FigureContext* ctx, int slot) { return slot < 0 || is_end_code(slot_code(ctx, slot)); }

// The next place to write a chained line: the next line slot or end code.
int next_line_slot(FigureContext* ctx, int from) {
  // Goes by the kind byte alone; unlike is_line_head it does not ask for a positive code.
  return scan_to(ctx, from, [&](int i) { return kind_byte(ctx, i) == kKindLine; });
}
}  // namespace

int swap_elements(FigureContext* ctx, int a, int b) {
  if (ctx == nullptr || a == b || !slot_in_store(ctx, a) || !slot_in_store(ctx, b)) return 1;
  int n = element_slots(ctx, a);
  // Keeps b's side within mat: with mat 100 and b 99, at most 2 slots are exchanged.
  if (n > ctx->mat - b + 1) n = ctx->mat - b + 1;
  for (int k = 0; k < n; ++k)
    for (auto column : kColumns) std::swap((ctx->*column)[a + k], (ctx->*column)[b + k]);
  return 1;
}

int chain_find_next(FigureContext* ctx, int from, int x, int y) {
  if (ctx == nullptr) return -1;
  set_guards(ctx);
  const int t = scan_to(ctx, from, [&](int i) {
    return is_line_head(ctx, i) && (meets(ctx->c4[i], ctx->c5[i], x, y) || meets(ctx->c6[i], ctx->c7[i], x, y));
  });
  if (stops_chain(ctx, t)) return -1;
  // The line is turned before the caller has accepted it, so one of another group or layer may
  // stay turned.
  if (!meets(ctx->c4[t], ctx->c5[t], x, y)) {
    std::swap(ctx->c4[t], ctx->c6[t]);
    std::swap(ctx->c5[t], ctx->c7[t]);
  }
  return t;
}

int xtob_sort_polyline(FigureContext* ctx, int start, int layer, int group, int* first, int* next) {
  if (first != nullptr) *first = -1;
  if (next != nullptr) *next = -1;
  if (ctx == nullptr) return -1;
  set_guards(ctx);
  // The group is read as a signed 16-bit value: -1 or 65535 accepts every group, as a negative
  // layer accepts every layer.
  const auto accepted = [&](int i) {
    return xtob_disp_or_not(ctx, i) != 0 &&
           (static_cast<std::int16_t>(group & 0xFFFF) < 0 || (ctx->c2[i] & 0xFFFF) == (group & 0xFFFF)) &&
           (layer < 0 || head_layer(ctx, i) == layer);
  };
  const int head = scan_to(ctx, start, [&](int i) { return is_line_head(ctx, i); });
  if (stops_chain(ctx, head)) return -1;
  if (first != nullptr) *first = head;
  if (next != nullptr) *next = head + 1;
  const int line = scan_to(ctx, head, [&](int i) { return is_line_head(ctx, i) && accepted(i); });
  if (stops_chain(ctx, line)) return -1;
  swap_elements(ctx, line, head);

  const int x0 = ctx->c4[head];
  const int y0 = ctx->c5[head];
  int ex = x0;
  int ey = y0;
  int w = head;
  int s = head;
  int count = 0;
  for (;;) {
    const int t = chain_find_next(ctx, s, ex, ey);
    if (t < 0) return count;
    s = t + 1;
    if (!accepted(t)) continue;
    swap_elements(ctx, t, w);
    ex = ctx->c6[w];
    ey = ctx->c7[w];
    ++w;
    if (next != nullptr) *next = w;
    ++count;
    if (ex == x0 && ey == y0) return count;
    // May be the end code's slot; the next search then stops there at once and returns -1.
    w = next_line_slot(ctx, w);
    if (w < 0) return count;
    s = w;
  }
}

int xtob_inside_group(FigureContext* ctx, double px, double py, int group, int start) {
  if (ctx == nullptr) return -1;
  set_guards(ctx);
  const auto of_group = [&](int i) {
    return is_line_head(ctx, i) && (ctx->c2[i] & 0xFFFF) == (group & 0xFFFF) && xtob_disp_or_not(ctx, i) != 0;
  };
  int w = scan_to(ctx, start, of_group);
  if (stops_chain(ctx, w)) return -1;
  const int x0 = ctx->c4[w];
  const int y0 = ctx->c5[w];
  int ex = x0;
  int ey = y0;
  int s = w;
  double sum = 0.0;
  for (;;) {
    const int t = chain_find_next(ctx, s, ex, ey);
    if (t < 0) break;
    s = t + 1;
    if (!of_group(t)) continue;
    swap_elements(ctx, t, w);
    const double ax = ctx->c4[w] - px;
    const double ay = ctx->c5[w] - py;
    const double bx = ctx->c6[w] - px;
    const double by = ctx->c7[w] - py;
    const double cross = ax * by - ay * bx;
    const double dot = ax * bx + ay * by;
    // Sums the signed angles under which the edges are seen. The centre of a square sees four of
    // 90 degrees, 2 pi in all, and a point outside gets 0, hence the limit of pi. A point on an
    // edge's end makes both terms 0, and that edge adds nothing.
    if (cross != 0.0 || dot != 0.0) sum += std::atan2(cross, dot);
    ex = ctx->c6[w];
    ey = ctx->c7[w];
    if (ex == x0 && ey == y0) break;
    w = next_line_slot(ctx, w + 1);
    if (w < 0) break;
    s = w;
  }
  return std::fabs(sum) > 3.141592653589793 ? 1 : 0;
}

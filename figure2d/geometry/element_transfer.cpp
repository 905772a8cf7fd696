#include "figure2d/geometry/element_transfer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "common/text/free_swap.h"
#include "figure2d/core/store_maintenance.h"
#include "figure2d/geometry/stored_shapes.h"

namespace {
// The end of the last of the runs that follow directly behind `end`.
int last_following_end(FigureContext* ctx, int end) {
  int e = end;
  while (e + 1 < ctx->max && slot_code(ctx, e + 1) != 0) {
    const int next = find_end(ctx, e + 1);
    if (next < 0 || next >= ctx->max) break;
    e = next;
  }
  return e;
}

// Moves the accepted elements of the run from start behind it. The moved
// slots are gathered first and the run is packed before they are written
// back, so no write reaches past the slot after the old end marker; when
// that slot starts another run, the following runs move up one slot.
template <class Criterion>
int transfer(FigureContext* ctx, int start, Criterion meets) {
  if (ctx == nullptr) return -1;
  start = std::max(start, 0);
  const int end = find_end(ctx, start);
  if (end < 0 || end >= ctx->max) {
    reset_filter(ctx);
    return end;
  }
  std::array<std::vector<std::int32_t>, 7> moved;
  for_each_head(ctx, start, [&](int i) {
    if (passes_filter(ctx, i) == 0 || !meets(i)) return true;
    const int n = std::min(element_slots(ctx, i), end - i);
    for (int c = 0; c < 7; ++c) {
      const std::int32_t* column = ctx->*kColumns[c];
      moved[c].insert(moved[c].end(), column + i, column + i + n);
    }
    clear_slots(ctx, i, n, 0);
    return true;
  });
  const int count = static_cast<int>(moved[0].size());
  int separator = xtob_gpack(ctx, start, -1, -1);
  if (separator < 0) separator = find_end(ctx, start);
  if (separator + count >= end && end + 1 < ctx->max && slot_code(ctx, end + 1) != 0) {
    const int last = last_following_end(ctx, end);
    extend_max(ctx, last + 1);
    insert_space_at(ctx, end + 1, last, 1);
  }
  for (int c = 0; c < 7; ++c) std::copy(moved[c].begin(), moved[c].end(), ctx->*kColumns[c] + separator + 1);
  ctx->c1[separator] = kEndMarker;
  ctx->c1[separator + count + 1] = kEndMarker;
  ctx->end_index = end;
  reset_filter(ctx);
  return separator;
}

void order(double* a, double* b) {
  if (*a > *b) swap_double(a, b);
}
}  // namespace

void clear_slots(FigureContext* ctx, int first, int count, int value) {
  for (int i = std::max(first, 0); i < first + count && i <= ctx->mat; ++i) ctx->c1[i] = value & 0xFFFF;
}

int xtob_gatrn(FigureContext* ctx, int start, double x1, double y1, double x2, double y2) {
  order(&x1, &x2);
  order(&y1, &y2);
  return transfer(ctx, start, [&](int i) { return element_inside_window(ctx, i, x1, y1, x2, y2) == 0; });
}

int xtob_gcatrn(FigureContext* ctx, int start, double, double, double, double) {
  return transfer(ctx, start, [](int) { return true; });
}

int xtob_gptrn(FigureContext* ctx, int start, double x1, double y1, double x2, double y2) {
  order(&x1, &x2);
  order(&y1, &y2);
  return transfer(ctx, start, [&](int i) { return element_touches_window(ctx, i, x1, y1, x2, y2) == 0; });
}

int xtob_gsegm(FigureContext* ctx, int start, int group) {
  return transfer(ctx, start, [&](int i) { return (ctx->c2[i] & 0xFFFF) == (group & 0xFFFF); });
}

int xtob_gcltrn(FigureContext* ctx, int start, double x1, double y1, double x2, double y2, double seg_tol,
                double elem_tol) {
  return transfer(ctx, start,
                  [&](int i) { return element_crosses_segment(ctx, i, x1, y1, x2, y2, seg_tol, elem_tol) == 0; });
}

int xtob_gntrn(FigureContext* ctx, int first, int last, int dest) {
  if (ctx == nullptr || last < first || first < 0 || last >= ctx->mat || dest < 0) return 0;
  if (first < ctx->max && ctx->max < last) return 0;
  const int span = last - first;
  if (dest > ctx->max) {
    // Beyond the capacity mark the copy must also end inside the store.
    if (span > 1200 || dest + span > ctx->mat) return 0;
  } else if (last + dest - first + 500 >= ctx->max) {
    if (resize_store(ctx, last + dest - first + kGrowStep) == 0) return 0;
  }
  copy_slot_range(ctx, first, last, dest);
  return 1;
}

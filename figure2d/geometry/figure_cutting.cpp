/*
 * Cuts the filtered elements of one data run by a rectangle or a circle and appends three new runs
 * behind it. CutScan first walks the run without changing it, filling collections of inside
 * pieces, outside pieces and whole elements and noting which originals are to leave. Only when the
 * store has room are those originals deleted, the run packed and the collections written in the
 * order of the mode's digits. Outlines go in last, because inserting them moves the runs behind.
 */
#include "figure2d/geometry/figure_cutting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "figure2d/draw/add_elements.h"
#include "figure2d/core/store_maintenance.h"
#include "figure2d/plane/clipping.h"
#include "figure2d/geometry/cut_collection.h"
#include "figure2d/geometry/element_outlines.h"
#include "figure2d/geometry/stored_shapes.h"

namespace {
constexpr int kOutlineSlots = 8;  // at most two outlines of four lines

struct CutShape {
  bool circle;
  double xmin, ymin, xmax, ymax;  // rectangle
  double cx, cy, r;               // circle
};

// Which collections the mode code switches on.
struct Modes {
  std::array<int, 3> digits;
  bool whole = false, inside = false, outside = false, copy_untouched = false;
  // Hundreds, tens and units each choose one new run, and higher digits are ignored: 1123 gives
  // whole elements, inside pieces, outside pieces. A digit such as 0 or 4 selects nothing and
  // leaves its run empty, as does every digit of a negative mode.
  explicit Modes(int mode) : digits{mode % 1000 / 100, mode % 100 / 10, mode % 10} {
    for (int d : digits) {
      whole |= d == 1;
      inside |= d == 2;
      outside |= d == 3 || d == 5;
      // Digits 3 and 5 share one collection, so a 5 anywhere also puts the untouched elements into
      // a run chosen by 3.
      copy_untouched |= d == 5;
    }
  }
};

// The scan of step 5: fills the collections and lists the elements that
// move to the whole collection. False when a collection could not take an
// element, and the cut is then abandoned.
class CutScan {
 public:
  CutScan(FigureContext* ctx, const CutShape& shape, const Modes& modes) : ctx_(ctx), shape_(shape), modes_(modes) {}

  bool run(int start) {
    bool complete = true;
    for_each_head(ctx_, start, [&](int i) {
      // Elements the filter rejects stay in the run and do not count as untouched either.
      if (passes_filter(ctx_, i) == 0) return true;
      complete = element(i);
      return complete;
    });
    return complete;
  }

  CutCollection inside, outside, whole;
  std::vector<int> moved;

 private:
  bool element(int i) {
    switch (head_kind(ctx_, i)) {
      case kKindLine:
        return shape_.circle ? line_by_circle(i) : line_by_rect(i);
      case kKindArc:
        return i + 1 <= ctx_->mat ? arc(i) : true;
      case kKindAnk:
      case kKindKanji:
      case kKindFrame:
        return i + 1 <= ctx_->mat ? whole_element(i) : true;
      default:
        return true;
    }
  }

  // Points on the border are inside for both shapes. The rectangle must come ordered: with xmin
  // above xmax no point would pass.
  bool holds(double x, double y) const {
    if (shape_.circle) return std::hypot(x - shape_.cx, y - shape_.cy) <= shape_.r;
    return x >= shape_.xmin && x <= shape_.xmax && y >= shape_.ymin && y <= shape_.ymax;
  }

  // Texts and frames are never split: inside only when wholly inside.
  bool lies_inside(int i) {
    const auto in = [this](double x, double y) { return holds(x, y); };
    if (head_kind(ctx_, i) == kKindFrame) return all_inside(frame_box(ctx_, i), in);
    bool exact = false;
    Quad box = text_quick_box(ctx_, i, 1, &exact);
    const bool any_corner_in = std::any_of(box.begin(), box.end(), [&](const PlanePoint& p) { return in(p.x, p.y); });
    // A text with neither its stored point nor a quick corner inside is turned away before the
    // exact box is worked out.
    if (!in(ctx_->c4[i], ctx_->c5[i]) && !any_corner_in) return false;
    if (!exact) box = text_exact_box(ctx_, i);
    return all_inside(box, in);
  }

  bool whole_element(int i) {
    if (!lies_inside(i)) return untouched(i);
    if (modes_.inside && !inside.copy_element(ctx_, i)) return false;
    return move_whole(i);
  }

  bool untouched(int i) { return !modes_.copy_untouched || outside.copy_element(ctx_, i); }
  bool move_whole(int i) {
    if (!modes_.whole) return true;
    if (!whole.copy_element(ctx_, i)) return false;
    moved.push_back(i);
    return true;
  }

  bool line_by_rect(int i) {
    const double x1 = ctx_->c4[i], y1 = ctx_->c5[i], x2 = ctx_->c6[i], y2 = ctx_->c7[i];
    const CutShape& s = shape_;
    // A line along a side or its extension is untouched and never split. With sides at x = 0 and
    // 10, the line (0,-5)-(0,15) stays in one piece.
    const bool on_side = (x1 == x2 && (x1 == s.xmin || x1 == s.xmax)) || (y1 == y2 && (y1 == s.ymin || y1 == s.ymax));
    double ox1 = 0.0, oy1 = 0.0, ox2 = 0.0, oy2 = 0.0;
    const int status =
        on_side ? 0 : line_clip_by_rect_status(s.xmin, s.ymin, s.xmax, s.ymax, x1, y1, x2, y2, &ox1, &oy1, &ox2, &oy2);
    if (status == 0) return untouched(i);
    if (modes_.inside && !inside.add_line(ctx_, i, ox1, oy1, ox2, oy2, status == 1)) return false;
    if (modes_.outside) {
      // An end that the clipping moved has lost a piece. For x from -5 to 15 and a rectangle from
      // 0 to 10, the outside pieces are -5 to 0 and 15 to 10, the second running inwards from the
      // far end.
      if ((ox1 != x1 || oy1 != y1) && !outside.add_line(ctx_, i, x1, y1, ox1, oy1, false)) return false;
      if ((ox2 != x2 || oy2 != y2) && !outside.add_line(ctx_, i, x2, y2, ox2, oy2, false)) return false;
    }
    return move_whole(i);
  }

  bool line_by_circle(int i) {
    int count = 0;
    int flags[kLineCirclePoints - 1] = {};
    double xs[kLineCirclePoints] = {};
    double ys[kLineCirclePoints] = {};
    const int status = line_clip_by_circle_status(shape_.cx, shape_.cy, shape_.r, ctx_->c4[i], ctx_->c5[i],
                                                  ctx_->c6[i], ctx_->c7[i], &count, flags, xs, ys, 0.0);
    if (status == 0) return untouched(i);
    // The points bound count - 1 pieces, and flags[k] gives the side of the piece from point k to
    // k + 1. A null target means the mode does not want that side, so the piece is dropped.
    for (int k = 0; k + 1 < std::min(count, kLineCirclePoints); ++k) {
      CutCollection* target = flags[k] == 1 ? (modes_.inside ? &inside : nullptr) : (modes_.outside ? &outside : nullptr);
      if (target != nullptr && !target->add_line(ctx_, i, xs[k], ys[k], xs[k + 1], ys[k + 1], flags[k] == 1 && status == 1))
        return false;
    }
    return move_whole(i);
  }

  bool arc(int i) {
    StoredArc a = read_arc(ctx_, i);
    // Equal angles stand for a full circle. An end below the start is raised by a turn so that the
    // angles ascend: 350 to 10 becomes 350 to 370.
    if (a.start == a.end) {
      a.start = 0.0;
      a.end = 360.0;
    } else if (a.end < a.start) {
      a.end += 360.0;
    }
    int count = 0;
    int flags[kArcRectAngles - 1] = {};
    double angles[kArcRectAngles] = {};
    // Stays 0 for an arc lying on the cutting circle itself, which then counts as untouched.
    int result = 0;
    if (!shape_.circle) {
      result = xfc_arc_clip_by_rect(shape_.xmin, shape_.ymin, shape_.xmax, shape_.ymax, a.cx, a.cy, a.r, a.start, a.end,
                                    &count, flags, angles);
    } else if (a.cx != shape_.cx || a.cy != shape_.cy || a.r != shape_.r) {
      result = xfc_arc_clip_by_arc(shape_.cx, shape_.cy, shape_.r, 0.0, 360.0, a.cx, a.cy, a.r, a.start, a.end, &count,
                                   flags, angles);
    }
    if (result != 1) return untouched(i);
    for (int k = 0; k + 1 < std::min(count, kArcRectAngles); ++k) {
      CutCollection* target = flags[k] == 1 ? (modes_.inside ? &inside : nullptr) : (modes_.outside ? &outside : nullptr);
      if (target != nullptr && !target->add_arc(ctx_, i, a.cx, a.cy, a.r, angles[k], angles[k + 1])) return false;
    }
    return move_whole(i);
  }

  FigureContext* ctx_;
  const CutShape& shape_;
  const Modes& modes_;
};

const CutCollection* collection_of(const CutScan& scan, int digit) {
  switch (digit) {
    case 1:
      return &scan.whole;
    case 2:
      return &scan.inside;
    case 3:
    case 5:
      return &scan.outside;
    default:
      return nullptr;
  }
}

// Writes the collection's slots (without its end marker) at slot and an end
// marker behind them; the end marker's slot.
int append_run(FigureContext* ctx, int slot, const CutCollection* run) {
  // A null or empty collection still gets its end marker, so three runs follow whatever the mode.
  // With the source run ending at 10 and sizes 4, 0 and 2, the markers land at 15, 16 and 19.
  const int n = run != nullptr ? run->size() : 0;
  for (int c = 0; c < 7 && n > 0; ++c)
    std::copy(run->figure()->*kColumns[c], run->figure()->*kColumns[c] + n, ctx->*kColumns[c] + slot);
  ctx->c1[slot + n] = kEndMarker;
  return slot + n;
}

// The outline in the opened slots from slot, with the active layer, colour
// and style and the given group.
void write_outline(FigureContext* ctx, int slot, const CutShape& s, int group) {
  if (s.circle) {
    xtob_set_arc(ctx, nullptr, 0, slot, s.cx, s.cy, s.r, 0.0, 360.0, -1, group, -1, -1);
    return;
  }
  const double xs[5] = {s.xmin, s.xmax, s.xmax, s.xmin, s.xmin};
  const double ys[5] = {s.ymin, s.ymin, s.ymax, s.ymax, s.ymin};
  for (int k = 0; k < 4; ++k)
    xtob_set_line(ctx, nullptr, 0, slot + k, xs[k], ys[k], xs[k + 1], ys[k + 1], -1, group, -1, -1);
}

// Step 9: the outline at the start of the runs that the frame code names.
void add_outlines(FigureContext* ctx, int run_end, const CutShape& shape, int frame) {
  const int f0 = frame % 1000 / 100;
  const int group = xtob_get_aki(ctx, "SEGMENT", 1);
  const int size = shape.circle ? 2 : 4;
  for (int digit : {frame % 100 / 10, frame % 10}) {
    if (digit < 1 || digit > 3) continue;
    // Run ends counted from slot 0 of the store.
    std::array<int, 3> ends{};
    // Looked up again for each digit, since the first outline moves the ends behind it. With ends
    // at 10, 15 and 19, digit 2 gives slot 16.
    ends[0] = find_end(ctx, 0);
    ends[1] = find_end(ctx, ends[0] + 1);
    ends[2] = find_end(ctx, ends[1] + 1);
    const int first = ends[static_cast<std::size_t>(digit - 1)] + 1;
    // The hundreds digit keeps an empty run free of an outline: with frame 113, run 1 gets none if
    // it is empty, while run 3 gets one regardless.
    if (digit == f0 && slot_code(ctx, first) == kEndCode) continue;
    int last = run_end;
    for (int k = 0; k < 3; ++k) last = find_end(ctx, last + 1);
    if (insert_space_at(ctx, first, std::max(last, first - 1), size) == 0) continue;
    write_outline(ctx, first, shape, group);
    // The source run's end has moved as well if the space was opened at or before it, and the next
    // digit counts on from run_end.
    if (run_end >= first) run_end += size;
  }
}

int cut(FigureContext* ctx, int start, int mode, const CutShape& shape, int frame) {
  if (ctx == nullptr) return 0;
  start = std::max(start, 0);
  set_guards(ctx);
  const int end = find_end(ctx, start);
  // Without an end marker inside the store there is no run to cut, so end markers are written from
  // start instead, none beyond mat.
  if (end < 0 || end >= ctx->max) {
    for (int k = 0; k < 3; ++k)
      if (start + k <= ctx->mat) ctx->c1[start + k] = kEndMarker;
    return start;
  }
  const Modes modes(mode);
  CutScan scan(ctx, shape, modes);
  if (!scan.inside.ok() || !scan.outside.ok() || !scan.whole.ok() || !scan.run(start)) return 0;
  // Room for the new runs before anything in the figure changes.
  const int needed = end + 1 + scan.inside.size() + scan.outside.size() + scan.whole.size() + 3 + kOutlineSlots;
  if (needed + kReserveOffset >= ctx->max && resize_store(ctx, needed + kGrowStep) == 0) return 0;
  // The collections hold copies, so the originals can go now. Their slots were noted during the
  // scan, so packing waits until all are deleted.
  for (int slot : scan.moved) xtob_delete_primitive(ctx, slot);
  int at = xtob_gpack(ctx, start, -1, -1);
  if (at < 0) at = find_end(ctx, start);
  const int run_end = at;
  for (int digit : modes.digits) at = append_run(ctx, at + 1, collection_of(scan, digit));
  add_outlines(ctx, run_end, shape, frame);
  return 1;
}
}  // namespace

int xtob_kiritori_by_rect(FigureContext* ctx, int start, int mode, double xmin, double ymin, double xmax, double ymax,
                          int frame) {
  return cut(ctx, start, mode, CutShape{false, xmin, ymin, xmax, ymax, 0.0, 0.0, 0.0}, frame);
}

int xtob_kiritori_by_circle(FigureContext* ctx, int start, int mode, double cx, double cy, double r, int frame) {
  return cut(ctx, start, mode, CutShape{true, 0.0, 0.0, 0.0, 0.0, cx, cy, r}, frame);
}

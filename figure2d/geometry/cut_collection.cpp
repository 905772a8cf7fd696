/*
 * Appends lines, arcs and copied elements to a temporary figure. Each addition first makes room,
 * then writes at next_, and only on success moves next_ on and sets the end marker there.
 * Attributes come from the source element, while the geometry of lines and arcs is given by the
 * caller.
 */
#include "figure2d/geometry/cut_collection.h"

#include <cmath>

#include "figure2d/core/element_builders.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/geometry/stored_shapes.h"

namespace {
// For example, -30 becomes 330, 360 becomes 0 and 725 becomes 5.
double into_turn(double angle) {
  double a = std::fmod(angle, 360.0);
  if (a < 0.0) a += 360.0;
  return a;
}
}  // namespace

CutCollection::CutCollection() : handle_(riru_open()) {
  if (handle_ != nullptr) ctx_ = riru_lock(handle_);
}

CutCollection::~CutCollection() {
  if (ctx_ != nullptr) riru_unlock(handle_);
  if (handle_ != nullptr) riru_close(handle_);
}

bool CutCollection::room(int count) {
  // The strict comparison keeps a slot for the end marker: at next_ 4 and count 2, slot 6 must
  // exist.
  return ctx_ != nullptr && extend_max(ctx_, next_ + count) != 0 && next_ + count < ctx_->max;
}

void CutCollection::close_run(int count) {
  next_ += count;
  ctx_->c1[next_] = kEndMarker;
}

bool CutCollection::add_line(const FigureContext* source, int head, double x1, double y1, double x2, double y2,
                             bool keep_link) {
  if (!room(1)) return false;
  if (write_line(ctx_, next_, head_layer(source, head), head_group(source, head), head_color(source, head),
                 head_style(source, head), x1, y1, x2, y2, 0) != next_)
    return false;
  // The low 16 bits stay as written; the link in the upper bits comes from the source.
  if (keep_link) ctx_->c3[next_] = (ctx_->c3[next_] & 0xFFFF) | (source->c3[head] & ~0xFFFF);
  close_run(1);
  return true;
}

bool CutCollection::add_arc(const FigureContext* source, int head, double cx, double cy, double r, double start,
                            double end) {
  if (!room(2)) return false;
  if (write_arc(ctx_, next_, head_layer(source, head), head_group(source, head), head_color(source, head),
                head_style(source, head), cx, cy, r, into_turn(start), into_turn(end)) == 0)
    return false;
  close_run(2);
  return true;
}

bool CutCollection::copy_element(FigureContext* source, int head) {
  const int n = element_slots(source, head);
  if (n < 1 || !room(n)) return false;
  if (xtob_bridge(source, head, head + n - 1, ctx_, next_) != next_) return false;
  close_run(n);
  return true;
}

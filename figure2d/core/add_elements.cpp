/*
 * Each call adds one element by pushing the given attributes onto the context's active ring,
 * running the ordinary builder, which reads the active set, and popping again through
 * ActiveScope's destructor.
 */
#include "figure2d/core/add_elements.h"

#include <cstdlib>

#include "figure2d/core/element_builders.h"

namespace {

// Makes the given attributes active for one addition.
class ActiveScope {
 public:
  ActiveScope(FigureContext* ctx, int layer, int group, int color, int style) : ctx_(ctx) {
    xtob_push_pop_active(ctx, 1, layer, group, color, style);
  }
  // The four zeros are not used when popping; the set comes from the ring.
  ~ActiveScope() { xtob_push_pop_active(ctx_, -1, 0, 0, 0, 0); }
  ActiveScope(const ActiveScope&) = delete;
  ActiveScope& operator=(const ActiveScope&) = delete;

 private:
  FigureContext* ctx_;
};

}  // namespace

int xtob_set_line(FigureContext* ctx, void* /*dc*/, int /*rop*/, int slot, double x1, double y1, double x2, double y2,
                  int layer, int group, int color, int style) {
  int written;
  {
    ActiveScope scope(ctx, layer, group, color, style);
    written = xtob_line_set(ctx, slot, x1, y1, x2, y2);
  }
  // The pop has run by now, also after a failed write; a failed slot of -7 comes back as 7.
  return written < 0 ? std::abs(slot) : written;
}

int xtob_set_arc(FigureContext* ctx, void* /*dc*/, int /*rop*/, int slot, double cx, double cy, double r, double start,
                 double end, int layer, int group, int color, int style) {
  int written;
  {
    ActiveScope scope(ctx, layer, group, color, style);
    written = xtob_en_set(ctx, slot, cx, cy, r, start, end);
  }
  return written < 0 ? slot : written;
}

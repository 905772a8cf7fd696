/*
 * Writes one line, arc or text into the store and, when a device context is given, draws the slot
 * just written. The line, arc and text setters put the caller's attributes in force through
 * ActiveScope, let the builder write under them, and close the scope before drawing.
 * xtob_line_set_d instead hands its attributes straight to write_line.
 */
#include "figure2d/draw/add_elements.h"

#include <cstdlib>

#include "figure2d/core/element_builders.h"
#include "figure2d/core/engine_utils.h"
#include "figure2d/draw/element_drawers.h"
#include "figure2d/text/string_functions.h"
#include "figure2d/text/text_layout.h"

namespace {

// Makes the given attributes active for one addition.
class ActiveScope {
 public:
  // The push here is matched by one pop in the destructor, so every way out of the block restores
  // the active set.
  ActiveScope(FigureContext* ctx, int layer, int group, int color, int style) : ctx_(ctx) {
    xtob_push_pop_active(ctx, 1, layer, group, color, style);
  }
  ~ActiveScope() { xtob_push_pop_active(ctx_, -1, 0, 0, 0, 0); }
  // A copy would pop a second time for a single push.
  ActiveScope(const ActiveScope&) = delete;
  ActiveScope& operator=(const ActiveScope&) = delete;

 private:
  FigureContext* ctx_;
};

}  // namespace

int xtob_line_set_d(FigureContext* ctx, void* dc, int slot, int layer, int group, int color, int style, double x1,
                    double y1, double x2, double y2, int skip_zero) {
  const int r = write_line(ctx, slot, layer, group, color, style, x1, y1, x2, y2, skip_zero);
  // A skipped line leaves its slot empty and is not drawn.
  if (r >= 0 && dc != nullptr && ctx->c1[r] != 0)
    xtob_gdisp_one(ctx, static_cast<platform::Dc*>(dc), r, platform::kRopMergePen);
  return r;
}

int xtob_set_line(FigureContext* ctx, platform::Dc* dc, int rop, int slot, double x1, double y1, double x2, double y2,
                  int layer, int group, int color, int style) {
  int written;
  {
    ActiveScope scope(ctx, layer, group, color, style);
    written = xtob_line_set(ctx, slot, x1, y1, x2, y2);
  }
  // A refused line draws nothing; for slot -5 the caller gets 5.
  if (written < 0) return std::abs(slot);
  if (dc != nullptr) xtob_gdisp_one(ctx, dc, written, rop);
  return written;
}

int xtob_set_arc(FigureContext* ctx, platform::Dc* dc, int rop, int slot, double cx, double cy, double r, double start,
                 double end, int layer, int group, int color, int style) {
  int written;
  {
    ActiveScope scope(ctx, layer, group, color, style);
    written = xtob_en_set(ctx, slot, cx, cy, r, start, end);
  }
  // Unlike xtob_set_line, the slot comes back with its sign.
  if (written < 0) return slot;
  if (dc != nullptr) xtob_gdisp_one(ctx, dc, written, rop);
  return written;
}

int xtob_set_text(FigureContext* ctx, platform::Dc* dc, int rop, int slot, const char* text, int conversion, double x,
                  double y, double width, double height, double spacing, double angle, double slant, int flags,
                  int layer, int group, int color, int style) {
  // Holds only a copy made here, so the release below cannot touch the caller's text.
  char* converted = nullptr;
  if (conversion == kToHalfWidth) converted = xtob_new_kacnv_string(nullptr, text);
  else if (conversion == kToFullWidth) converted = xtob_new_akcnv_string(nullptr, text);
  const bool convert = conversion == kToHalfWidth || conversion == kToFullWidth;
  // With a null text a missing copy is not taken for a memory failure, and the call goes on.
  if (convert && text != nullptr && converted == nullptr) return -1;  // no memory for the converted copy
  const char* prepared = convert ? converted : text;
  int head;
  {
    ActiveScope scope(ctx, layer, group, color, style);
    head = xtob_moji_set(ctx, slot, prepared, x, y, flags, width, height, spacing, angle, slant);
  }
  // The copy must outlive xtob_moji_set, which reads it through prepared.
  safe_free(converted);
  if (head >= 0 && dc != nullptr) xtob_gdisp_one(ctx, dc, head, rop);
  return head;
}

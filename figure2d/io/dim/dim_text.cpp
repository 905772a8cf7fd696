/*
 * Ties a text to a dimension line through a shared link number and rewrites the text so that it
 * shows the line's length. The number format lives in the text's link attributes:
 * xtob_set_dimstring stores it there, and xtob_change_dimstring_d reads it back, formats the
 * length and swaps in a new text element. Both return -1 before changing anything if a slot holds
 * the wrong kind.
 */
#include "figure2d/io/dim/dim_number_format.h"
#include "figure2d/io/dim/dim_text.h"

#include <cmath>

#include "common/text/free_swap.h"
#include "figure2d/draw/add_elements.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/core/store_maintenance.h"
#include "figure2d/core/text_characters.h"
#include "figure2d/draw/element_drawers.h"
#include "figure2d/text/text_layout.h"

namespace {

constexpr int kRopErase = 1;
constexpr int kRopDraw = 15;

bool head_of_kind(const FigureContext* ctx, int slot, int kind) {
  return slot >= 0 && slot < ctx->max && code_kind(slot_code(ctx, slot)) == kind;
}

bool is_line(const FigureContext* ctx, int slot) { return head_of_kind(ctx, slot, kKindLine); }
bool is_text(const FigureContext* ctx, int slot) {
  return head_of_kind(ctx, slot, kKindAnk) || head_of_kind(ctx, slot, kKindKanji);
}

double line_length(const FigureContext* ctx, int line) {
  const double dx = static_cast<double>(ctx->c6[line]) - ctx->c4[line];
  const double dy = static_cast<double>(ctx->c7[line]) - ctx->c5[line];
  return std::sqrt(dx * dx + dy * dy) * ctx->plot_scale;
}

}  // namespace

int xtob_set_dimstring(FigureContext* ctx, platform::Dc* dc, int mode, int recompute, int line, int text, int flags,
                       int decimals, int grouping, int unit, int zero_deletion, int link) {
  if (ctx == nullptr || !is_line(ctx, line) || !is_text(ctx, text)) return -1;
  if (link < 0) link = xtob_get_aki(ctx, "LINK", 1);
  xtob_set_link_attribute(ctx, line, link, 0, 0, 0, 0, 0, 0);
  // Bit 0 of flags is the enable flag and the higher bits are the rounding mode, so flags 5 is
  // stored as enable 1 and mode 2. xtob_change_dimstring_d joins them again as 2 * 2 + 1 = 5.
  xtob_set_link_attribute(ctx, text, link, flags & 1, grouping, zero_deletion, flags >> 1, unit, decimals);
  if (recompute == 1) return xtob_change_dimstring_d(ctx, dc, mode, line, text, -1);
  return text;
}

int xtob_change_dimstring_d(FigureContext* ctx, platform::Dc* dc, int /*mode*/, int line, int text, int slot) {
  if (ctx == nullptr || !is_line(ctx, line) || !is_text(ctx, text)) return -1;
  int link = 0, enable = 0, grouping = 0, zero_deletion = 0, rounding = 0, unit = 0, decimals = 0;
  xtob_get_link_attribute(ctx, text, &link, &enable, &grouping, &zero_deletion, &rounding, &unit, &decimals);
  char* value =
      xtob_new_marume(nullptr, line_length(ctx, line), 2 * rounding + enable, decimals, unit, grouping, 0, zero_deletion);
  if (value == nullptr) return -1;
  TextParams old{};
  read_text_params(ctx, text, &old);
  // The new text is made before the old one is removed, so a failure here leaves the old text in
  // place.
  const int made = xtob_set_text(ctx, nullptr, kRopDraw, slot < 0 ? -1 : -slot, value, 0, old.x, old.y, old.w, old.h,
                                 old.s, old.angle, old.slant, old.code, old.layer, old.group, old.color, old.style);
  free_null(value);
  if (made < 0) return -1;
  // Neither word is passed to xtob_set_text, so both are copied over before the old text is
  // deleted below.
  ctx->c3[made] = ctx->c3[text];
  ctx->c7[made + 1] = ctx->c7[text + 1];
  if (dc != nullptr) {
    xtob_gdisp_one(ctx, dc, text, kRopErase);
    xtob_gdisp_one(ctx, dc, made, kRopDraw);
  }
  xtob_delete_primitive(ctx, text);
  return made;
}

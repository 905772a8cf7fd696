/*
 * Turns a colour, style and layer into a device pen and keeps the pens made so far in the context.
 * Widths are first prepared for the current device into pen_width; select_pen then reads them,
 * picks a row and column, has cached_pen fill an empty slot and selects the pen into the dc. A
 * filled slot is returned without a look at colour or width, so release_pens must follow a change
 * to either.
 */
#include "figure2d/core/pen_cache.h"

#include <algorithm>

#include "figure2d/core/engine_utils.h"

namespace {

constexpr int kBackgroundRows = 32;
constexpr int kLockedRows = 16;
constexpr int kMetafileDevice = 2;

// Goes to the opposite end instead of taking a remainder: 16 and 20 both give 0, and -1 gives 15.
int wrap_color(int color) {
  if (color < 0) return 15;
  if (color > 15) return 0;
  return color;
}

int wrap_style(int style) {
  if (style < 0) return 8;
  if (style > 8) return 0;
  return style;
}

bool on_screen(const FigureContext* ctx) { return ctx->print_device == 0; }

}  // namespace

platform::GdiHandle cached_pen(FigureContext* ctx, int row, int style, unsigned color, int width) {
  if (row < 0 || row >= kPenRows || style < 0 || style >= kPenStyles) return nullptr;
  platform::GdiHandle& slot = ctx->pens[row][style];
  if (slot == nullptr) {
    const int kind = ctx->pen_style_table[style];
    if (ctx->print_device != kMetafileDevice && ctx->ext_pen_sw == 1 && width >= 3) {
      slot = platform::create_pen_ext(kind | platform::kPenGeometric | ctx->ext_pen_endcap | ctx->ext_pen_join,
                                      width, color);
    } else {
      slot = platform::create_pen(kind, width, color);
    }
    // These records are kept per row, not per style, so they describe the pen made last in the
    // row.
    ctx->pen_row_color[row] = static_cast<int>(color);
    ctx->pen_row_width[row] = width;
    ctx->pen_row_style[row] = style;
  }
  return slot;
}

void release_pens(FigureContext* ctx) {
  for (int row = 0; row < kPenRows; ++row) {
    for (platform::GdiHandle& pen : ctx->pens[row]) {
      if (pen != nullptr) platform::delete_object(pen);
      pen = nullptr;
    }
    ctx->pen_row_color[row] = 0;
    ctx->pen_row_width[row] = 0;
    ctx->pen_row_style[row] = 0;
  }
}

// On screen a stored 0 gives 1 whatever disp_pen_width says; on other devices it means not drawn.
// A disp_pen_width of 0 or more replaces positive stored widths only.
int pen_width_of_color(const FigureContext* ctx, int color) {
  const int w = ctx->pen_width[wrap_color(color)];
  if (on_screen(ctx)) {
    if (w < 0) return 0;
    if (w == 0) return 1;
  } else if (w <= 0) {
    return 0;
  }
  return ctx->disp_pen_width < 0 ? w : ctx->disp_pen_width;
}

platform::GdiHandle select_pen(FigureContext* ctx, platform::Dc* dc, int color, int style, int layer, int solid,
                               unsigned* row_color) {
  color = wrap_color(color);
  const int width = pen_width_of_color(ctx, color);
  // Leaves row_color and last_pen_row untouched.
  if (width <= 0) return nullptr;
  const bool locked = layer >= 0 && layer < kLayers && ctx->lock_layer[layer] != 0;
  // Colour 7 uses row 7, row 23 on a locked layer, or row 39 when the line colour equals the
  // background, which is tested first and so wins over the lock.
  int row = color;
  if (static_cast<ColorRef>(ctx->disp_line_color) == ctx->back_color)
    row += kBackgroundRows;
  else if (locked)
    row += kLockedRows;
  const int column = solid == 1 ? 1 : wrap_style(style);
  if (ctx->pens[row][column] == nullptr) {
    ColorRef pen_color = ctx->pen_color[color];
    if (ctx->disp_line_color >= 0)
      pen_color = static_cast<ColorRef>(ctx->disp_line_color);
    else if (locked)
      pen_color = ctx->lock_layer_color;
    cached_pen(ctx, row, column, pen_color, width);
  }
  if (row_color != nullptr) *row_color = static_cast<unsigned>(ctx->pen_row_color[row]);
  ctx->last_pen_row = row;
  return dc != nullptr ? dc->select_object(ctx->pens[row][column]) : nullptr;
}

void widths_from_pixels(const FigureContext* ctx, const int* source, int* dest) {
  for (int i = 0; i < kColors; ++i) {
    const int w = source[i];
    dest[i] = on_screen(ctx) ? (w < 0 ? -1 : w) : (w < 1 ? -1 : w);
  }
}

void widths_from_mm(const FigureContext* ctx, const double* mm, int* dest) {
  // The 25.4 here cancels the one in the loop: with plot_scale 0.1 and the other two scales at 1,
  // 0.5 mm gives 5 units.
  const double f = 25.4 / ctx->plot_scale * ctx->disp_bscale * ctx->print_scale;
  for (int i = 0; i < kColors; ++i) {
    const double w = mm[i];
    if (on_screen(ctx) ? w < 0 : w <= 0)
      dest[i] = -1;
    else
      dest[i] = std::max(1, round_int(w / 25.4 * f));
  }
}

namespace {

void prepared_widths(const FigureContext* ctx, int sw, const int* pixels, const double* mm, int* dest) {
  if (sw == 1)
    widths_from_mm(ctx, mm, dest);
  else
    widths_from_pixels(ctx, pixels, dest);
}

}  // namespace

int prepare_pen_widths(FigureContext* ctx, const int* restore, int* save) {
  // Must come before pen_width is overwritten. With device-unit widths, a 0 prepared off screen
  // becomes -1, and only passing the saved widths back as restore recovers it.
  if (save != nullptr) std::copy_n(ctx->pen_width, kColors, save);
  if (restore != nullptr) {
    std::copy_n(restore, kColors, ctx->pen_width);
  } else {
    int prepared[kColors];
    prepared_widths(ctx, ctx->pen_width_sw, ctx->pen_width, ctx->pen_width_mili, prepared);
    std::copy_n(prepared, kColors, ctx->pen_width);
  }
  return 1;
}

void prepare_white_widths(const FigureContext* ctx, int* dest) {
  prepared_widths(ctx, ctx->pen_white_width_sw, ctx->pen_width_dot_white, ctx->pen_width_mili_white, dest);
}

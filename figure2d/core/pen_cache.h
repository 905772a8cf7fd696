#pragma once
// The context's cache of device pens: 48 rows (colour 0-15, the same
// colours on locked layers, the same when the line colour equals the
// background) by line style 0-8, made on first use. A cached pen is never
// re-checked against the colours: whoever changes them releases the cache.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "platform/dc/dc.h"

// The cached pen of row and style, made with colour and width (and the
// style's device pen style) when the cache has none; null out of range.
KOBUFIG_API platform::GdiHandle cached_pen(FigureContext* ctx, int row, int style, unsigned color, int width);
// Deletes every cached pen and clears what each row was made with.
KOBUFIG_API void release_pens(FigureContext* ctx);

// Device width of a colour's pen; 0 = the colour is not drawn.
KOBUFIG_API int pen_width_of_color(const FigureContext* ctx, int color);
// Selects the pen of colour (wrapped into 0..15) and style (wrapped into
// 0..8; solid 1 takes style 1) for an element on layer. Returns the object
// selected before, or null when the colour is not drawn. `row_color`
// receives the colour the pen was made with.
KOBUFIG_API platform::GdiHandle select_pen(FigureContext* ctx, platform::Dc* dc, int color, int style, int layer,
                                           int solid, unsigned* row_color);

// Prepared widths from device-unit widths (pen_width_sw 0).
KOBUFIG_API void widths_from_pixels(const FigureContext* ctx, const int* source, int* dest);
// Prepared widths from millimetres (pen_width_sw 1).
KOBUFIG_API void widths_from_mm(const FigureContext* ctx, const double* mm, int* dest);
// Saves pen_width into `save` (when given), then writes `restore` (when
// given) or else the prepared widths into pen_width. Returns 1.
KOBUFIG_API int prepare_pen_widths(FigureContext* ctx, const int* restore, int* save);
// The white (halo) widths prepared the same way into dest.
KOBUFIG_API void prepare_white_widths(const FigureContext* ctx, int* dest);

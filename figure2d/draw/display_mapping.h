#pragma once
// Mapping between figure coordinates and device coordinates, the view
// transform figure points pass through first, the device resolution and
// raster-operation mode of a drawing pass, and the clip of the viewport.
// The y axis is not flipped: figure y grows like device y.

#include "figure2d/core/figure_context.h"
#include "figure2d/core/view_transform.h"
#include "figure2d/export.h"
#include "platform/dc/dc.h"

enum PrintDevice : int { kDeviceScreen = 0, kDevicePrinter = 1, kDeviceMetafile = 2, kDeviceKeep = 3 };

KOBUFIG_C double xtob_fn_mcxr(FigureContext* ctx, double x);
KOBUFIG_C double xtob_fn_mcyr(FigureContext* ctx, double y);
KOBUFIG_C int xtob_fn_mcx(FigureContext* ctx, double x);
KOBUFIG_C int xtob_fn_mcy(FigureContext* ctx, double y);
KOBUFIG_C double xtob_fn_mcl(FigureContext* ctx, double length);
KOBUFIG_C double xtob_fn_gcx(FigureContext* ctx, double device_x);
KOBUFIG_C double xtob_fn_gcy(FigureContext* ctx, double device_y);

// Shows layers 0 and 255, sets device_dpi by print_device and returns the
// display scale (1.0 for a null context).
KOBUFIG_API double prepare_device(FigureContext* ctx, platform::Dc* dc);
// Begins (mode 1..3) or ends (mode 0) a drawing pass; see the .cpp. 0 for
// a null context, else 1.
KOBUFIG_API int set_draw_mode(FigureContext* ctx, platform::Dc* dc, int* rop, int* color, int mode);
// Clips the device context to the viewport; the region to release.
KOBUFIG_API platform::GdiHandle clip_to_viewport(const FigureContext* ctx, platform::Dc* dc);
KOBUFIG_API void release_clip(platform::GdiHandle region, platform::Dc* dc);
// Clips the segment to the model window in place; 0 when none of it lies inside.
KOBUFIG_API int clip_to_window(const FigureContext* ctx, double* x1, double* y1, double* x2, double* y2);
// 0 when the four points lie beyond one common side of the rectangle.
KOBUFIG_API int quad_may_be_visible(const double* xs, const double* ys, double xmin, double ymin, double xmax,
                                    double ymax);

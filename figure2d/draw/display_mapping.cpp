/*
 * Converts between model and device units with one scale, disp_bscale, anchored at the window
 * corner (dwxmin, dwymin) and the viewport corner (dvxmin, dvymin). A drawing pass is bracketed by
 * pairs of calls: prepare_device returns the scale that its caller puts back at the end,
 * clip_to_viewport hands out a region for release_clip, and set_draw_mode is called with a nonzero
 * mode and later with 0 on the same two variables. Those variables carry the state of the
 * surrounding pass, so passes can nest.
 */
#include "figure2d/draw/display_mapping.h"

#include <cmath>

#include "figure2d/core/engine_utils.h"
#include "figure2d/plane/clipping.h"

// With dvxmin 10, dwxmin 100 and a scale of 0.5, x 140 maps to 10 + 40 * 0.5 = 30; xtob_fn_gcx
// takes 30 back to 140.
double xtob_fn_mcxr(FigureContext* ctx, double x) { return ctx->dvxmin + (x - ctx->dwxmin) * ctx->disp_bscale; }
double xtob_fn_mcyr(FigureContext* ctx, double y) { return ctx->dvymin + (y - ctx->dwymin) * ctx->disp_bscale; }
int xtob_fn_mcx(FigureContext* ctx, double x) { return round_int(xtob_fn_mcxr(ctx, x)); }
int xtob_fn_mcy(FigureContext* ctx, double y) { return round_int(xtob_fn_mcyr(ctx, y)); }
double xtob_fn_mcl(FigureContext* ctx, double length) { return length * ctx->disp_bscale; }
double xtob_fn_gcx(FigureContext* ctx, double device_x) {
  return ctx->dwxmin + (device_x - ctx->dvxmin) / ctx->disp_bscale;
}
double xtob_fn_gcy(FigureContext* ctx, double device_y) {
  return ctx->dwymin + (device_y - ctx->dvymin) / ctx->disp_bscale;
}

namespace {

int logical_dpi(platform::Dc* dc) { return dc != nullptr ? dc->device_caps(platform::kCapLogPixelsX) : 0; }

// The screen's resolution: crt_dpi, or with thin pens (disp_pen_width
// below 1) the one that shows the figure at its print scale.
double screen_dpi(FigureContext* ctx) {
  if (ctx->disp_pen_width >= 1) return ctx->crt_dpi;
  if (!(ctx->print_scale > 0)) ctx->print_scale = 100.0;
  double inches = ctx->window_width * ctx->plot_scale / ctx->print_scale / 25.4;
  // With no usable window size, a device 800 wide counts as 8 inches, which gives 100 dpi.
  if (!(inches > 0)) inches = ctx->device_width / 100.0;
  return ctx->device_width / inches;
}

}  // namespace

double prepare_device(FigureContext* ctx, platform::Dc* dc) {
  if (ctx == nullptr) return 1.0;
  ctx->disp_layer[0] = ctx->disp_layer[kLayers - 1] = 1;
  switch (ctx->print_device) {
    case kDeviceScreen: ctx->device_dpi = screen_dpi(ctx); break;
    case kDevicePrinter: ctx->device_dpi = logical_dpi(dc); break;
    case kDeviceMetafile: ctx->device_dpi = ctx->meta_dpi; break;
    case kDeviceKeep: break;
    default:
      ctx->print_device = kDeviceScreen;
      ctx->device_dpi = logical_dpi(dc);
  }
  return ctx->disp_bscale;
}

int set_draw_mode(FigureContext* ctx, platform::Dc* dc, int* rop, int* color, int mode) {
  if (ctx == nullptr) return 0;
  auto apply = [&](int op, int line_color) {
    ctx->disp_line_color = ctx->disp_text_color = line_color;
    ctx->disp_mode = op;
    if (dc != nullptr) ctx->prev_rop = dc->set_rop2(op);
  };
  // Ends a pass: rop and color hold what the opening call swapped out, so they must arrive here
  // unchanged.
  if (mode == 0) {
    apply(*rop, *color);
    ctx->disp_paint_color = -1;
    return 1;
  }
  int op = *rop;
  int line_color = *color;
  if (op < platform::kRopBlack || op > platform::kRopWhite) op = platform::kRopMergePen;
  *color = ctx->disp_line_color;
  *rop = ctx->disp_mode;
  // Merging would mix the line with a background that is not black, so the pen colour is copied
  // instead.
  if (ctx->back_color != 0 && op == platform::kRopMergePen) op = platform::kRopCopyPen;
  // Black serves as erasing: lines, texts and fills take the background colour, except in mode 3,
  // which keeps the operation as given.
  if (op == platform::kRopBlack && mode != 3) {
    op = platform::kRopCopyPen;
    line_color = static_cast<int>(ctx->back_color);
    ctx->disp_paint_color = static_cast<int>(ctx->back_color);
  }
  apply(op, line_color);
  return 1;
}

platform::GdiHandle clip_to_viewport(const FigureContext* ctx, platform::Dc* dc) {
  auto trunc = [](double v) { return static_cast<int>(std::trunc(v)); };
  platform::GdiHandle region =
      platform::create_rect_region(trunc(ctx->dvxmin), trunc(ctx->dvymin), trunc(ctx->dvxmax), trunc(ctx->dvymax));
  if (dc != nullptr) dc->select_clip_region(region);
  return region;
}

void release_clip(platform::GdiHandle region, platform::Dc* dc) {
  if (dc != nullptr) dc->select_clip_region(nullptr);
  if (region != nullptr) platform::delete_object(region);
}

int clip_to_window(const FigureContext* ctx, double* x1, double* y1, double* x2, double* y2) {
  return line_clip_by_rect_in_place(ctx->dwxmin, ctx->dwymin, ctx->dwxmax, ctx->dwymax, x1, y1, x2, y2) ? 1 : 0;
}

int quad_may_be_visible(const double* xs, const double* ys, double xmin, double ymin, double xmax, double ymax) {
  int common = 0xF;
  for (int i = 0; i < 4; ++i) {
    int code = 0;
    if (xs[i] < xmin) code |= 1;
    if (xs[i] > xmax) code |= 2;
    if (ys[i] < ymin) code |= 4;
    if (ys[i] > ymax) code |= 8;
    // A bit survives only if all four points lie beyond that side. A quad that passes outside a
    // corner can still give 1, so the test rules quads out but does not prove them visible.
    common &= code;
  }
  return common != 0 ? 0 : 1;
}

// Handle forms of the display mapping, named commands and drawing.

#include "figure2d/api/engine_types.h"
#include "figure2d/draw/display_mapping.h"
#include "figure2d/draw/element_drawers.h"
#include "figure2d/draw/figure_drawing.h"
#include "figure2d/draw/link_lines.h"
#include "figure2d/draw/outline_paint.h"
#include "figure2d/settings/named_commands.h"

// The engine function runs inside the lambda, on the FigureContext that xtob_call passes to it.
// The lambda captures dc and word by reference, so it is valid only while this call runs and must
// not be stored.
int riru_disp_bscale(FigureHandle handle, platform::Dc* dc, const char* word) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_disp_bscale(ctx, dc, word); });
}

int riru_draw_text_origin(FigureHandle handle, platform::Dc* dc, int start, int rop) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_draw_text_origin(ctx, dc, start, rop); });
}

// The constant is written 0.0 to match the double result; the int forms pass 0. Keep constant and
// result type in step when adding a form.
double riru_fn_gcx(FigureHandle handle, double device_x) {
  return xtob_call(handle, 0.0, [&](FigureContext* ctx) { return xtob_fn_gcx(ctx, device_x); });
}

double riru_fn_gcy(FigureHandle handle, double device_y) {
  return xtob_call(handle, 0.0, [&](FigureContext* ctx) { return xtob_fn_gcy(ctx, device_y); });
}

double riru_fn_mcl(FigureHandle handle, double length) {
  return xtob_call(handle, 0.0, [&](FigureContext* ctx) { return xtob_fn_mcl(ctx, length); });
}

// Gives an int where riru_fn_mcxr gives a double for the same kind of argument, so callers that
// need a fraction must use that one.
int riru_fn_mcx(FigureHandle handle, double x) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_fn_mcx(ctx, x); });
}

double riru_fn_mcxr(FigureHandle handle, double x) {
  return xtob_call(handle, 0.0, [&](FigureContext* ctx) { return xtob_fn_mcxr(ctx, x); });
}

// The int partner of riru_fn_mcyr, with the same difference in result type.
int riru_fn_mcy(FigureHandle handle, double y) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_fn_mcy(ctx, y); });
}

double riru_fn_mcyr(FigureHandle handle, double y) {
  return xtob_call(handle, 0.0, [&](FigureContext* ctx) { return xtob_fn_mcyr(ctx, y); });
}

// The engine function takes a fourth argument that callers by handle cannot supply; it is fixed to
// null here.
double riru_function(FigureHandle handle, const char* command, double value) {
  return xtob_call(handle, -1.0, [&](FigureContext* ctx) { return xtob_function(ctx, command, value, nullptr); });
}

// Takes a slot where the neighbouring drawing forms take a start; both are plain ints, so the
// compiler will not notice a mix-up.
int riru_gdisp_one(FigureHandle handle, platform::Dc* dc, int slot, int rop) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_gdisp_one(ctx, dc, slot, rop); });
}

int riru_gdisp_paint_by_marker(FigureHandle handle, platform::Dc* dc, int start, int rop) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_gdisp_paint_by_marker(ctx, dc, start, rop); });
}

int riru_gdisp_paint_by_zudat(FigureHandle handle, platform::Dc* dc, int start, int rop) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_gdisp_paint_by_zudat(ctx, dc, start, rop); });
}

// Hands xtob_call -1, not the 0 of the two paint forms above.
int riru_gdisp(FigureHandle handle, platform::Dc* dc, int start, int rop, int paint) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_gdisp(ctx, dc, start, rop, paint); });
}

int riru_paint_all_layer(FigureHandle handle, platform::Dc* dc, int start, int rop) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_paint_all_layer(ctx, dc, start, rop); });
}

// Uses -1 as its constant, while the layer forms on either side use 0.
int riru_paint_group(FigureHandle handle, platform::Dc* dc, int start, int rop, int group) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_paint_group(ctx, dc, start, rop, group); });
}

// first, last and colour go on as they come, with no range check or reordering here. All five
// trailing arguments are ints, so their order needs care at the call.
int riru_paint_layer(FigureHandle handle, platform::Dc* dc, int start, int rop, int first, int last, int colour) {
  return xtob_call(handle, 0,
                   [&](FigureContext* ctx) { return xtob_paint_layer(ctx, dc, start, rop, first, last, colour); });
}

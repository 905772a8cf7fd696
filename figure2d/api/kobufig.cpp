// The handle forms of the engine's operations that kobufig.h exports: each
// locks the figure for one call of the context form. Display mapping, named
// commands and drawing first; then the store, attribute, text, search,
// transform, file and setting operations.

#include "figure2d/api/engine_types.h"
#include "figure2d/core/element_builders.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/core/store_maintenance.h"
#include "figure2d/core/text_characters.h"
#include "figure2d/draw/display_mapping.h"
#include "figure2d/draw/element_drawers.h"
#include "figure2d/draw/figure_drawing.h"
#include "figure2d/draw/link_lines.h"
#include "figure2d/draw/outline_paint.h"
#include "figure2d/geometry/element_transfer.h"
#include "figure2d/geometry/element_transforms.h"
#include "figure2d/geometry/extents.h"
#include "figure2d/geometry/figure_cutting.h"
#include "figure2d/geometry/figure_search.h"
#include "figure2d/geometry/polyline_chains.h"
#include "figure2d/io/figure_clipboard.h"
#include "figure2d/io/figure_files.h"
#include "figure2d/settings/figure_copy.h"
#include "figure2d/settings/named_commands.h"
#include "figure2d/settings/named_values.h"
#include "figure2d/settings/open_file_name.h"
#include "figure2d/text/text_box.h"
#include "figure2d/text/text_layout.h"

// The lambda captures its arguments by reference, which holds because xtob_call runs it before
// returning and keeps no copy. Here -1 is the result when the handle cannot be locked, and dc and
// word are then not touched.
int riru_disp_bscale(FigureHandle handle, platform::Dc* dc, const char* word) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_disp_bscale(ctx, dc, word); });
}

// A failed lock gives 0, not the -1 of riru_disp_bscale. The fail value is picked per function, so
// callers must test each one by its own value.
int riru_draw_text_origin(FigureHandle handle, platform::Dc* dc, int start, int rop) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_draw_text_origin(ctx, dc, start, rop); });
}

// The fail value sets the template's Result type, so it must be written 0.0. With a plain 0 the
// result would pass through int, and 12.75 would come back as 12.
double riru_fn_gcx(FigureHandle handle, double device_x) {
  return xtob_call(handle, 0.0, [&](FigureContext* ctx) { return xtob_fn_gcx(ctx, device_x); });
}

double riru_fn_gcy(FigureHandle handle, double device_y) {
  return xtob_call(handle, 0.0, [&](FigureContext* ctx) { return xtob_fn_gcy(ctx, device_y); });
}

double riru_fn_mcl(FigureHandle handle, double length) {
  return xtob_call(handle, 0.0, [&](FigureContext* ctx) { return xtob_fn_mcl(ctx, length); });
}

// Result is int here, taken from the fail value 0, while riru_fn_mcxr hands back the double of its
// own context form without a conversion to int.
int riru_fn_mcx(FigureHandle handle, double x) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_fn_mcx(ctx, x); });
}

double riru_fn_mcxr(FigureHandle handle, double x) {
  return xtob_call(handle, 0.0, [&](FigureContext* ctx) { return xtob_fn_mcxr(ctx, x); });
}

int riru_fn_mcy(FigureHandle handle, double y) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_fn_mcy(ctx, y); });
}

double riru_fn_mcyr(FigureHandle handle, double y) {
  return xtob_call(handle, 0.0, [&](FigureContext* ctx) { return xtob_fn_mcyr(ctx, y); });
}

// The fourth argument of the context form is fixed to nullptr, so a caller with only a handle
// cannot supply it. The fail value is -1.0, with the decimal point, to keep the result a double.
double riru_function(FigureHandle handle, const char* command, double value) {
  return xtob_call(handle, -1.0, [&](FigureContext* ctx) { return xtob_function(ctx, command, value, nullptr); });
}

int riru_gdisp_one(FigureHandle handle, platform::Dc* dc, int slot, int rop) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_gdisp_one(ctx, dc, slot, rop); });
}

int riru_gdisp_paint_by_marker(FigureHandle handle, platform::Dc* dc, int start, int rop) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_gdisp_paint_by_marker(ctx, dc, start, rop); });
}

int riru_gdisp_paint_by_zudat(FigureHandle handle, platform::Dc* dc, int start, int rop) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_gdisp_paint_by_zudat(ctx, dc, start, rop); });
}

// Uses -1 for a failed lock where riru_gdisp_one and both paint-by forms use 0; a test for 0 alone
// would miss it here.
int riru_gdisp(FigureHandle handle, platform::Dc* dc, int start, int rop, int paint) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_gdisp(ctx, dc, start, rop, paint); });
}

int riru_paint_all_layer(FigureHandle handle, platform::Dc* dc, int start, int rop) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_paint_all_layer(ctx, dc, start, rop); });
}

int riru_paint_group(FigureHandle handle, platform::Dc* dc, int start, int rop, int group) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_paint_group(ctx, dc, start, rop, group); });
}

// start, rop, first, last and colour are all ints, so a swapped pair still compiles. The order
// must match the context form's exactly.
int riru_paint_layer(FigureHandle handle, platform::Dc* dc, int start, int rop, int first, int last, int colour) {
  return xtob_call(handle, 0,
                   [&](FigureContext* ctx) { return xtob_paint_layer(ctx, dc, start, rop, first, last, colour); });
}

int riru_cboard_copy(FigureHandle handle, int start) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_cboard_copy(ctx, start); });
}

int riru_cboard_paste(FigureHandle handle, int start) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_cboard_paste(ctx, start); });
}

int riru_delete_delimit_code(FigureHandle handle, int start, int last) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_delete_delimit_code(ctx, start, last); });
}

int riru_delete_primitive(FigureHandle handle, int slot) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_delete_primitive(ctx, slot); });
}

// The arc takes two slots. A positive slot is used where it stands, zero or a negative one lets
// xtob_yoyaku find room, and equal start and end angles become 0 to 360 degrees. -1 means a failed
// lock or an arc that was not stored.
int riru_en_set(FigureHandle handle, int slot, double cx, double cy, double r, double start, double end) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_en_set(ctx, slot, cx, cy, r, start, end); });
}

int riru_gatrn(FigureHandle handle, int start, double x1, double y1, double x2, double y2) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_gatrn(ctx, start, x1, y1, x2, y2); });
}

// Takes an untyped pointer, so the cast to FigureHandle is needed before locking. The export macro
// stands on the definition itself, which the neighbouring functions do without.
KOBUFIG_API int riru_gbaketu(void* handle, int start) {
  return xtob_call(static_cast<FigureHandle>(handle), -1, [&](FigureContext* ctx) { return xtob_gbaketu(ctx, start); });
}

// The context form's result is not passed on, so 1 says only that the figure was locked and the
// call made, not that an element changed. The explicit return is also what gives the lambda its
// int result.
int riru_gbig(FigureHandle handle, int start, double cx, double cy, double sx, double sy) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) {
    xtob_gbig(ctx, start, cx, cy, sx, sy);
    return 1;
  });
}

// The two tolerances are handed on separately and in this order, seg_tol before elem_tol; both are
// doubles, so the compiler does not notice a swap.
int riru_gcltrn(FigureHandle handle, int start, double x1, double y1, double x2, double y2, double seg_tol,
                double elem_tol) {
  return xtob_call(handle, -1,
                   [&](FigureContext* ctx) { return xtob_gcltrn(ctx, start, x1, y1, x2, y2, seg_tol, elem_tol); });
}

int riru_gdxdy(FigureHandle handle, int start, double dx, double dy) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) {
    xtob_gdxdy(ctx, start, dx, dy);
    return 1;
  });
}

int riru_get_aki(FigureHandle handle, const char* name, int hint) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_get_aki(ctx, name, hint); });
}

// out reaches the context form only after the lock succeeds, so after a 0 it still holds what the
// caller had in it.
int riru_get_array(FigureHandle handle, const char* name, double* out, int first, int last) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) {
    xtob_get_array(ctx, name, out, first, last);
    return 1;
  });
}

// No size goes with buffer, so the caller alone answers for its capacity; riru_getchar is a form
// that does take one.
int riru_get_font(FigureHandle handle, int index, char* buffer) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_get_font(ctx, index, buffer); });
}

int riru_get_last_file_name(FigureHandle handle, char* buffer) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) {
    xtob_get_last_file_name(ctx, buffer);
    return 1;
  });
}

int riru_get_string(FigureHandle handle, const char* kind, int slot, char* buffer) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_get_string(ctx, kind, slot, buffer); });
}

// Success is 0 here and failure -1, unlike the 1 and 0 of riru_get_array, so the result must not
// be tested as true or false. On -1 the eight outputs are untouched.
int riru_get_text_4point(FigureHandle handle, int index, double* x0, double* y0, double* x1, double* y1, double* x2,
                         double* y2, double* x3, double* y3) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) {
    xtob_get_text_4point(ctx, index, x0, y0, x1, y1, x2, y2, x3, y3);
    return 0;
  });
}

int riru_get_text_font(FigureHandle handle, int slot, char* buffer) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_get_text_font(ctx, slot, buffer); });
}

double riru_get_val(FigureHandle handle, const char* name, int index) {
  return xtob_call(handle, 0.0, [&](FigureContext* ctx) { return xtob_get_val(ctx, name, index); });
}

int riru_getchar(FigureHandle handle, int slot, char* buffer, int size) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_getchar(ctx, slot, buffer, size); });
}

int riru_gmxmn(FigureHandle handle, int start, double* xmin, double* ymin, double* xmax, double* ymax) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_gmxmn(ctx, start, xmin, ymin, xmax, ymax); });
}

int riru_gntrn(FigureHandle handle, int first, int last, int dest) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_gntrn(ctx, first, last, dest); });
}

int riru_gpack(FigureHandle handle, int start, int last, int tracked) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_gpack(ctx, start, last, tracked); });
}

int riru_gpint(FigureHandle handle, int start, double dx, double dy, double x1, double y1, double x2, double y2) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) {
    xtob_gpint(ctx, start, dx, dy, x1, y1, x2, y2);
    return 1;
  });
}

int riru_gptrn(FigureHandle handle, int start, double x1, double y1, double x2, double y2) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_gptrn(ctx, start, x1, y1, x2, y2); });
}

int riru_grota(FigureHandle handle, int start, double cx, double cy, double angle) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) {
    xtob_grota(ctx, start, cx, cy, angle);
    return 1;
  });
}

// max travels with the three arrays to the context form. When the lock fails the arrays keep their
// old contents, so they may be read only after the result has been checked against -1.
int riru_gsearch(FigureHandle handle, int start, double x, double y, double tolerance, int max, int* kinds, int* slots,
                 double* distances) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) {
    return xtob_gsearch(ctx, start, x, y, tolerance, max, kinds, slots, distances);
  });
}

int riru_gsegm(FigureHandle handle, int start, int group) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_gsegm(ctx, start, group); });
}

int riru_init_array(FigureHandle handle, const char* name, double value, int first, int last) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_init_array(ctx, name, value, first, last); });
}

// px and py come before group and start, whereas riru_gsearch takes start first. As int and double
// convert silently, a call in the other order would still compile.
int riru_inside_group(FigureHandle handle, double px, double py, int group, int start) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_inside_group(ctx, px, py, group, start); });
}

int riru_kiritori_by_circle(FigureHandle handle, int start, int mode, double cx, double cy, double r, int frame) {
  return xtob_call(handle, 0,
                   [&](FigureContext* ctx) { return xtob_kiritori_by_circle(ctx, start, mode, cx, cy, r, frame); });
}

int riru_kiritori_by_rect(FigureHandle handle, int start, int mode, double xmin, double ymin, double xmax, double ymax,
                          int frame) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) {
    return xtob_kiritori_by_rect(ctx, start, mode, xmin, ymin, xmax, ymax, frame);
  });
}

// With slot 0 or less a free slot is searched for or appended, so the result, not the argument,
// tells where the line went. A line whose ends coincide is still stored, because xtob_line_set
// does not skip zero lengths.
int riru_line_set(FigureHandle handle, int slot, double x1, double y1, double x2, double y2) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_line_set(ctx, slot, x1, y1, x2, y2); });
}

int riru_make_layer_exist(FigureHandle handle, int start) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) {
    xtob_make_layer_exist(ctx, start);
    return 1;
  });
}

// Eight doubles in two groups of four, the m values before the d values; nothing but their order
// tells the groups apart.
int riru_make_window_d(FigureHandle handle, int mode, double mx1, double my1, double mx2, double my2, double dx1,
                       double dy1, double dx2, double dy2) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) {
    return xtob_make_window_d(ctx, mode, mx1, my1, mx2, my2, dx1, dy1, dx2, dy2);
  });
}

int riru_moji_change(FigureHandle handle, int index, const char* text, int mode) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_moji_change(ctx, index, text, mode); });
}

// flags is a double like its neighbours, so putting it anywhere but between y and w is not caught
// by the compiler.
int riru_moji_set(FigureHandle handle, int start, const char* text, double x, double y, double flags, double w,
                  double h, double s, double angle, double slant) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) {
    return xtob_moji_set(ctx, start, text, x, y, flags, w, h, s, angle, slant);
  });
}

int riru_move_primitive(FigureHandle handle, int slot, int target) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_move_primitive(ctx, slot, target); });
}

int riru_read(FigureHandle handle, const char* path, int start) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_read(ctx, path, start); });
}

int riru_search_array(FigureHandle handle, const char* name, double value, int first, int last) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_search_array(ctx, name, value, first, last); });
}

// Five results come back through pointers, and the returned int is to be looked at first: a failed
// lock gives 0 and leaves all five alone.
int riru_search_cross(FigureHandle handle, int start, double x, double y, double tolerance, double* cross_x,
                      double* cross_y, double* distance, int* first, int* second) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) {
    return xtob_search_cross(ctx, start, x, y, tolerance, cross_x, cross_y, distance, first, second);
  });
}

int riru_search_data(FigureHandle handle, int start, int kind, int layer, int group, int color, int style) {
  return xtob_call(handle, -1,
                   [&](FigureContext* ctx) { return xtob_search_data(ctx, start, kind, layer, group, color, style); });
}

int riru_search_keyword(FigureHandle handle, int start, const char* keyword) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_search_keyword(ctx, start, keyword); });
}

int riru_search_point(FigureHandle handle, int start, double x, double y, double tolerance, int max, int* kinds,
                      int* slots, double* distances, double* xs, double* ys) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) {
    return xtob_search_point(ctx, start, x, y, tolerance, max, kinds, slots, distances, xs, ys);
  });
}

// Values out of range leave the active one as it was: layer takes 0 to 255, group 1 to 32000,
// color 1 to 15, style 1 to 8. A result of 0 therefore does not say that all four were taken over.
int riru_set_active(FigureHandle handle, int layer, int group, int color, int style) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) {
    xtob_set_active(ctx, layer, group, color, style);
    return 0;
  });
}

int riru_set_array(FigureHandle handle, const char* name, const double* in, int first, int last) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_set_array(ctx, name, in, first, last); });
}

int riru_set_execpath(FigureHandle handle, const char* folder) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) {
    xtob_set_execpath(ctx, folder);
    return 0;
  });
}

// 0 covers both a failed lock and a range that is not within 0 to 255 in rising order. A value of
// -1 flips each layer in the range; other values are stored as given.
int riru_set_layer(FigureHandle handle, int first, int last, int value) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_set_layer(ctx, first, last, value); });
}

// The extension includes its dot: xtob_new calls the same context form with three empty strings,
// "untitled" and ".MPW".
int riru_set_open_file(FigureHandle handle, const char* path, const char* drive, const char* folder, const char* name,
                       const char* extension) {
  return xtob_call(handle, 0,
                   [&](FigureContext* ctx) { return xtob_set_open_file(ctx, path, drive, folder, name, extension); });
}

int riru_set_string(FigureHandle handle, const char* kind, int slot, const char* face) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_set_string(ctx, kind, slot, face); });
}

int riru_set_text_font(FigureHandle handle, int slot, const char* face) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_set_text_font(ctx, slot, face); });
}

int riru_set_val(FigureHandle handle, const char* name, int index, double value) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_set_val(ctx, name, index, value); });
}

int riru_sort_polyline(FigureHandle handle, int start, int layer, int group, int* first, int* next) {
  return xtob_call(handle, -1,
                   [&](FigureContext* ctx) { return xtob_sort_polyline(ctx, start, layer, group, first, next); });
}

int riru_write(FigureHandle handle, const char* path, int start, double mpp_unit) {
  return xtob_call(handle, 0, [&](FigureContext* ctx) { return xtob_write(ctx, path, start, mpp_unit); });
}

// The slots handed out are empty and nothing marks them as taken, so a second call with the same
// arguments returns the same slot until something is written there. -1 means a failed lock, a
// count out of range or a store that could not grow.
int riru_yoyaku(FigureHandle handle, int start, int count) {
  return xtob_call(handle, -1, [&](FigureContext* ctx) { return xtob_yoyaku(ctx, start, count); });
}

// Both figures must be locked at once, because the lambda uses to.get() while source is held. The
// target is locked first and stays in scope until the return; if source then cannot be locked, -1
// comes back and nothing is copied.
int riru_bridge(FigureHandle source, int first, int last, FigureHandle target, int target_slot) {
  LockedFigure to(target);
  if (!to) return -1;
  return xtob_call(source, -1,
                   [&](FigureContext* from) { return xtob_bridge(from, first, last, to.get(), target_slot); });
}

// first is passed as the leading argument of xtob_equ and is locked before second; into stays in
// scope until that call has returned. 0 is the result when either lock fails.
int riru_equ(FigureHandle first, FigureHandle second) {
  LockedFigure into(first);
  if (!into) return 0;
  return xtob_call(second, 0, [&](FigureContext* from) { return xtob_equ(into.get(), from); });
}

#pragma once
// Settings and store columns read and written by name as doubles. A name
// resolves on each call to a place in the context and a view that says how
// its elements convert; indices outside the setting are refused.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

enum NamedView : int { kViewNone = 0, kViewInt = 4, kViewDouble = 6, kViewLowByte = 7, kViewSecondByte = 8, kViewLowHalf = 9 };

// 1 for a known name (place, view and element count left in the context),
// 0 for an unknown one.
KOBUFIG_API int resolve_named_value(FigureContext* ctx, const char* name);
KOBUFIG_API void read_view_range(FigureContext* ctx, int first, int last, double* out);
KOBUFIG_API void write_view_range(FigureContext* ctx, int first, int last, const double* in);
KOBUFIG_API void fill_view_range(FigureContext* ctx, int first, int last, double value);

// 0.0 for an unknown name or an index outside the setting.
KOBUFIG_C double xtob_get_val(FigureContext* ctx, const char* name, int index);
// 1 done; 0 for an unknown name, an index outside the setting, or one of
// "max", "mau", "mat" (set only by the store's own operations).
KOBUFIG_C int xtob_set_val(FigureContext* ctx, const char* name, int index, double value);
// 1 done (nothing when last < first); 0 for an unknown name or a range
// that leaves the setting.
KOBUFIG_C int xtob_get_array(FigureContext* ctx, const char* name, double* out, int first, int last);
KOBUFIG_C int xtob_set_array(FigureContext* ctx, const char* name, const double* in, int first, int last);
KOBUFIG_C int xtob_init_array(FigureContext* ctx, const char* name, double value, int first, int last);
// The first index in first..last (last < first: to the setting's end) whose
// element equals value; -1 when none or for an unknown name.
KOBUFIG_C int xtob_search_array(FigureContext* ctx, const char* name, double value, int first, int last);

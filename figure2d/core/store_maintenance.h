#pragma once
// Keeping a store compact and consistent: packing away empty slots, the
// integrity check that repairs elements, attributes and links, fresh link
// numbers for a copied range, free numbers, and the used-layer flags.

#include "figure2d/core/figure_context.h"
#include "figure2d/core/figure_handle.h"
#include "figure2d/export.h"

// Removes empty slots from start to the end marker (last < start) or within
// start..last. The tracked slot's new position when tracked >= 0, else the
// end marker's slot (to the end) or the last packed slot (a range); -1 when
// start is at or above max.
KOBUFIG_C int xtob_gpack(FigureContext* ctx, int start, int last, int tracked);
// Repairs the run from start; the number of repairs.
KOBUFIG_C int xtob_gbaketu(FigureContext* ctx, int start);
// xtob_gbaketu on a handle; -1 when it cannot be locked.
KOBUFIG_API int riru_gbaketu(FigureHandle handle, int start);
// Gives the lines from start, and their texts, link numbers no element of
// the figure holds; 1.
KOBUFIG_C int xtob_change_new_link_code(FigureContext* ctx, int start);
// A free "layer", "group" (or "segment") or "link" number searched from
// the hint; -1 for another name or when every number is taken.
KOBUFIG_C int xtob_get_aki(FigureContext* ctx, const char* name, int hint);
KOBUFIG_C int xtob_make_layer_exist(FigureContext* ctx, int start);

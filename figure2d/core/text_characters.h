#pragma once
// Characters of text elements, raw bytes kept in continuation slots, and
// the link numbers and link attributes that tie a dimension text to its
// dimension line.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

// The text at head slot as Shift-JIS in buffer (size bytes, cut at a
// character boundary); its length, 0 (empty string) for other slots.
KOBUFIG_C int xtob_getchar(FigureContext* ctx, int slot, char* buffer, int size);
// Packs a byte string with its NUL into continuation slots from slot, 12
// bytes per slot; the number of slots written.
KOBUFIG_C int xtob_set_char_dat(FigureContext* ctx, int slot, const char* bytes);
// The byte string packed from slot into buffer (size bytes); its length.
KOBUFIG_C int xtob_get_char_dat(FigureContext* ctx, int slot, char* buffer, int size);
// 1 for a line or a kind 5 or 6 text (pointers may be null), else 0.
KOBUFIG_C int xtob_get_link_attribute(FigureContext* ctx, int slot, int* link, int* rounding, int* dgdisp,
                                      int* delzero, int* mode, int* unit, int* nodec);
KOBUFIG_C int xtob_set_link_attribute(FigureContext* ctx, int slot, int link, int rounding, int dgdisp, int delzero,
                                      int mode, int unit, int nodec);
KOBUFIG_API void copy_link(FigureContext* source, int source_slot, FigureContext* target, int target_slot);

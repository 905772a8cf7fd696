#pragma once
// Dimension texts: a text element linked to a dimension line that shows
// the line's length, formatted by the number format the text carries in
// its link attributes.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "platform/dc/dc.h"

// Links the line and the text (link < 0 takes a free link number) and gives
// the text the number format; with recompute 1 the text is replaced by one
// showing the line's length. The text's slot (or the new text's), -1 when
// the slots hold no line or no text. The drawing mode has no effect.
KOBUFIG_C int xtob_set_dimstring(FigureContext* ctx, platform::Dc* dc, int mode, int recompute, int line, int text,
                                 int flags, int decimals, int grouping, int unit, int zero_deletion, int link);
// Replaces the text by a new one that shows the line's length in the text's
// number format, keeping its place, look, link and format; the new text's
// slot, or -1 with the old text kept. slot < 0 places the new text in free
// slots from slot 0, slot >= 0 from that slot.
KOBUFIG_C int xtob_change_dimstring_d(FigureContext* ctx, platform::Dc* dc, int mode, int line, int text, int slot);

#pragma once
// Exchanging figures through the clipboard: the private "TOBCAD-MPW" block
// (an in-memory .MPW image whose header value 143 holds the slot count), a
// metafile picture of the drawn figure, and the figure's texts as rows and
// columns of plain text.

#include <string>

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "figure2d/io/clipboard_texts.h"

// 0 when there is nothing to copy, otherwise 1 (whichever forms were placed).
KOBUFIG_C int xtob_cboard_copy(FigureContext* ctx, int start);
// 1 when the private block was taken in at slot start, else 0.
KOBUFIG_C int xtob_cboard_paste(FigureContext* ctx, int start);

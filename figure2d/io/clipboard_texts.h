#pragma once
// The figure's texts laid out as rows and columns of plain text, for the
// clipboard.

#include <string>

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

// The texts from start as plain text; the bytes placed (NUL included), 0
// when the figure has no text.
KOBUFIG_API int texts_to_clipboard(FigureContext* ctx, int start);
// The plain-text form itself, without its NUL; empty when there is no text.
KOBUFIG_API std::string figure_texts_as_rows(FigureContext* ctx, int start);

#pragma once
// Strokes with the selected pen: the engine's own dashes in millimetres
// on the output device, the thinning of zero-length strokes, and segments
// of the model window.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "platform/dc/dc.h"

// Draws (x1, y1)-(x2, y2) in device units in the pattern of current_style.
// continue_run 0 starts a run (the pattern is centred on short segments);
// 1 goes on where the previous segment of the run stopped.
KOBUFIG_API void draw_dashed_segment(FigureContext* ctx, platform::Dc* dc, double x1, double y1, double x2, double y2,
                                     int end_dot, int continue_run);
// A stroke whose ends round to one device point: of consecutive ones, one
// is drawn as a dot and the next dot_interval are skipped.
KOBUFIG_API void draw_zero_length(FigureContext* ctx, platform::Dc* dc, int x, int y);
// Clips a model segment to the window, maps it and draws it.
KOBUFIG_API void draw_window_segment(FigureContext* ctx, platform::Dc* dc, double x1, double y1, double x2,
                                     double y2);

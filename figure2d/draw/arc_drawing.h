#pragma once
// Circles and arcs in device units: with the device's own arc and ellipse
// calls, or as chords through the engine's dashes.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "platform/dc/dc.h"

// Fill modes of a full circle drawn with draw_gdi_arc.
enum CircleFill : int { kCircleOutline = 0, kCircleFilled = 1, kCircleFilledBlackEdge = 2 };

// The mark of a circle too small to draw: radius 0 a 2 x 2 block, radius
// 1 an X. Counts 2 strokes.
KOBUFIG_API void draw_tiny_circle(FigureContext* ctx, platform::Dc* dc, int x, int y, int radius);
// Arc s..e (degrees; equal angles a full circle) about (x, y) with the
// selected pen; a full circle is filled by fill (CircleFill).
KOBUFIG_API void draw_gdi_arc(FigureContext* ctx, platform::Dc* dc, int x, int y, int radius, double start, double end,
                              int fill);
// The same arc as chords within 0.1 device unit of the circle, drawn in
// the pattern of current_style.
KOBUFIG_API void draw_polyline_arc(FigureContext* ctx, platform::Dc* dc, int x, int y, int radius, double start,
                                   double end);
// Degrees per chord so that a chord strays at most 0.1 unit from a circle
// of the device radius, within 1..120.
KOBUFIG_API double chord_step(double radius);

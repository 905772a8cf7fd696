#pragma once
// Closed outlines of lines and arcs: chaining segments into rings and
// filling the rings with Polygon.

#include <vector>

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "platform/dc/dc.h"

// One outline piece in model units with the pen colour of its element.
struct OutlineSegment {
  int x1, y1, x2, y2;
  ColorRef color;
  int slot;
};

// A fill colour that paints every ring in the colour of its first segment.
constexpr int kPaintOwnColour = -2;

// Chords an arc needs for a sagitta of 0.1 device unit: count and step (degrees).
KOBUFIG_API int arc_segments(FigureContext* ctx, double radius, double start, double end, int* count, double* step);
// Outline points of one element of the list: 1 for a line, the chords of an arc.
KOBUFIG_API int outline_points(FigureContext* ctx, int slot);
// Rough box of the lines and arcs in slots; 1 when any was added.
KOBUFIG_API int element_extents(FigureContext* ctx, const std::vector<int>& slots, double* xmin, double* ymin,
                                double* xmax, double* ymax);
// True when the box of the elements, mapped to the device, meets the viewport.
KOBUFIG_API bool elements_may_show(FigureContext* ctx, const std::vector<int>& slots);
// Segments of the lines and arcs in slots, at most capacity of them.
KOBUFIG_API void build_outline_segments(FigureContext* ctx, const std::vector<int>& slots, int capacity,
                                        std::vector<OutlineSegment>& segments);
// Chains the segments into rings and fills each with the selected brush,
// or (colour kPaintOwnColour) with a brush of the ring's first segment.
KOBUFIG_API int fill_rings(FigureContext* ctx, platform::Dc* dc, std::vector<OutlineSegment>& segments, int colour);
// Both differences within -2..2.
inline int near_point(int x1, int y1, int x2, int y2) {
  return x1 - x2 >= -2 && x1 - x2 <= 2 && y1 - y2 >= -2 && y1 - y2 <= 2 ? 1 : 0;
}
// Fills the closed outlines of the lines and arcs in slots in colour (a
// COLORREF, or kPaintOwnColour), edged by a black 1-unit pen when
// paint_outline_sw is 1. Nothing is built when the elements cannot show.
KOBUFIG_API void paint_outline_list(FigureContext* ctx, platform::Dc* dc, const std::vector<int>& slots, int capacity,
                                    int colour);

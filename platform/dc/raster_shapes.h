#pragma once
// One-pixel rasteriser with the pixel rules the program's drawings rely
// on: a line leaves out its last pixel, rectangles and ellipses leave out
// their right and bottom edge, polygons fill pixel centres with the
// alternate or winding rule, flood fill stops exactly at its border.

#include <QImage>
#include <QPainterPath>

#include <optional>
#include <vector>

#include "platform/dc/raster_canvas.h"

namespace platform {

struct LineStyle {
  std::uint32_t color = 0;              // image pixel value
  std::vector<int> dashes;              // on, off, on, ... lengths; empty: solid
  std::optional<std::uint32_t> gap;     // colour of the gaps when opaque
};

// The dash lengths of a cosmetic pen style (empty for solid).
std::vector<int> dash_pattern(int pen_kind);

// Lines between successive points, each without its end pixel; the style
// runs on across the joints. `closed` adds the segment back to the start.
void raster_polyline(RasterCanvas& canvas, const std::vector<DcPoint>& points, bool closed,
                     const LineStyle& style);

// Inclusive pixel columns [first, last] of row y of the ellipse in the
// box; first > last for a row it does not touch.
struct RowSpan {
  int first = 0;
  int last = -1;
};
RowSpan ellipse_row(DcRect box, int y);

void raster_ellipse(RasterCanvas& canvas, DcRect box, std::optional<std::uint32_t> fill,
                    std::optional<std::uint32_t> outline);
void raster_arc(RasterCanvas& canvas, DcRect box, DcPoint start, DcPoint end, std::uint32_t color);

void raster_polygon_fill(RasterCanvas& canvas, const std::vector<DcPoint>& points, bool winding,
                         std::uint32_t color);

// Fills from the seed: with `border` the area up to pixels of `color`,
// else the area of pixels of `color`. False when the seed does not start
// a fill (outside, on the border, or not of the surface colour).
bool raster_flood_fill(QImage& image, RasterCanvas& canvas, DcPoint seed, std::uint32_t color, bool border,
                       std::uint32_t fill);

// Strokes or fills a path without smoothing and plots the covered pixels.
void raster_path(RasterCanvas& canvas, const QPainterPath& path, std::optional<QPen> pen, bool fill,
                 std::uint32_t color);

}  // namespace platform

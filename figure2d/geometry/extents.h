#pragma once
// Bounding boxes of the elements of a data run in model units, and fitting
// a model window into a device rectangle (display scale, model window and
// device viewport of a figure).

#include <cfloat>

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

// What a query returns when it met no point: the 26-bit coordinate range.
constexpr double kFallbackExtent = 33554431.0;

struct ExtentBox {
  double xmin = DBL_MAX, ymin = DBL_MAX, xmax = -DBL_MAX, ymax = -DBL_MAX;

  void add(double x, double y) {
    if (x < xmin) xmin = x;
    if (x > xmax) xmax = x;
    if (y < ymin) ymin = y;
    if (y > ymax) ymax = y;
  }
  // Edges count as inside.
  bool outside(double x, double y) const { return x < xmin || x > xmax || y < ymin || y > ymax; }
  bool empty() const { return xmin > xmax || ymin > ymax; }
};

// Adds the box of the arc headed at slot: its end points, the quadrant
// points it passes and, with with_centre, its centre.
KOBUFIG_API void arc_extents(const FigureContext* ctx, int slot, ExtentBox& box, bool with_centre);
// The box of the selected lines, arcs, texts and frames of the run from
// start; 1 when any was met, else 0 with the fallback box. with_centre 1
// adds arc centres and frame base points.
KOBUFIG_API int figure_extents(FigureContext* ctx, int start, double* xmin, double* ymin, double* xmax, double* ymax,
                               int with_centre);
// Orders the rectangle, widens a degenerate edge to 100 and moves it into
// the 32-bit range, rounded to whole units.
KOBUFIG_API void normalize_window(double* x1, double* y1, double* x2, double* y2);

// figure_extents with the centre flag taken (and cleared) from gmxmn_center_sw.
KOBUFIG_C int xtob_gmxmn(FigureContext* ctx, int start, double* xmin, double* ymin, double* xmax, double* ymax);
// Fits the model rectangle into the device rectangle. Mode bits 0-1 place
// it horizontally (0 low edge, 1 centre, 2 high edge), bits 2-3
// vertically; a negative mode fits the whole figure, centred. 1 when the
// scale needed no clamping; 0 when clamped or for a null context.
KOBUFIG_C int xtob_make_window_d(FigureContext* ctx, int mode, double mx1, double my1, double mx2, double my2,
                                 double dx1, double dy1, double dx2, double dy2);

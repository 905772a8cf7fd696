#pragma once
// The figure drawn into a metafile for the clipboard: its size in
// millimetres (at most 320 each way) and logical units, and the drawing
// with the print colours on a white background.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

struct PictureSize {
  double xmin, ymin, xmax, ymax;  // the widened box, cut to 320 mm
  double width_mm, height_mm;
  int x_ext, y_ext;  // logical size at meta_dpi
};

// The picture of the box (the figure's extents) at the context's scales.
KOBUFIG_API PictureSize picture_size(const FigureContext* ctx, double xmin, double ymin, double xmax, double ymax);
// Places the metafile picture (and its Windows-metafile bytes under the
// registered format "image/x-wmf"); true when the picture was placed.
KOBUFIG_API bool copy_picture(FigureContext* ctx, int start);

#pragma once
// The header of the older figure file as the context's header values, and
// the scale that fits a figure into its 16-bit coordinates.

#include "figure2d/export.h"

// Between the 513 header values of a context (element k + 1 = header value
// k) and a 1,028-byte block whose bytes 4..1,027 are the .MPP header.
KOBUFIG_API void header_from_mpp(double* values, const unsigned char* block);
KOBUFIG_API void header_to_mpp(const double* values, unsigned char* block);

struct MppScale {
  double unit = 0;  // length of one .MPP unit; 0 when the box has no size
  double m = 0;     // store units to .MPP units
  double ox = 0, oy = 0;
};
// The scale for a figure of the given extents, plot_scale and requested
// .MPP unit (0 or less: none).
KOBUFIG_API MppScale mpp_scale_for_box(double xmin, double ymin, double xmax, double ymax, double plot_scale,
                                       double requested_unit);

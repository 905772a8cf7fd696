#pragma once
// The older native figure file: a 1,024-byte header of MBF singles, then
// the seven columns as N int16 each. Writing scales and centres the figure
// into the 16-bit range; reading keeps the file's units.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

constexpr int kMppHeaderBytes = 1024;
constexpr int kMppBlockBytes = 1028;  // the header at bytes 4..1027
constexpr int kMppSlotBytes = 14;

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

// 1 when read into the store from slot start, else 0.
KOBUFIG_API int read_mpp(FigureContext* ctx, const char* path, int start);
// 1 when every slot from start to the end marker was written with the
// scale given, else 0; the previous file stays whole on failure.
KOBUFIG_API int write_mpp_scaled(FigureContext* ctx, const char* path, int start, const MppScale& scale);
// The .MPP unit for the figure from start (its extents over every element);
// each output only when given. 0 (no output) when the extents have no size.
KOBUFIG_API double mpp_fit_scale(FigureContext* ctx, int start, double* scale, double* ox, double* oy);
// write_mpp_scaled with the fitted scale; plot_scale 0 or less becomes 1.
KOBUFIG_API int write_mpp(FigureContext* ctx, const char* path, int start);

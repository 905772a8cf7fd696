#pragma once
// The older native figure file: a 1,024-byte header of MBF singles, then
// the seven columns as N int16 each. Writing scales and centres the figure
// into the 16-bit range; reading keeps the file's units.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "figure2d/io/mpp_header.h"

constexpr int kMppHeaderBytes = 1024;
constexpr int kMppBlockBytes = 1028;  // the header at bytes 4..1027
constexpr int kMppSlotBytes = 14;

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

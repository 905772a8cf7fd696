#pragma once
// Clipping segments and arcs by a rectangle, a circle and an arc. A clip
// gives a piece list: `count` break values (angles of an arc, points of a
// segment) and an inside flag (1 inside, 0 outside) for each of the
// count - 1 pieces between them.

#include "figure2d/export.h"

// Room the callers' arrays need.
constexpr int kArcRectAngles = 10;
constexpr int kArcArcAngles = 4;
constexpr int kLineCirclePoints = 4;

// 0 outside (nothing written), 1 wholly inside, 2 clipped.
KOBUFIG_API int line_clip_by_rect_status(double xmin, double ymin, double xmax, double ymax, double x1, double y1,
                                         double x2, double y2, double* ox1, double* oy1, double* ox2, double* oy2);
KOBUFIG_API int line_clip_by_rect_in_place(double xmin, double ymin, double xmax, double ymax, double* x1, double* y1,
                                           double* x2, double* y2);
// 0 no crossing and not wholly inside, 1 wholly inside, 2 crossed.
KOBUFIG_API int line_clip_by_circle_status(double cx, double cy, double r, double x1, double y1, double x2, double y2,
                                           int* count, int* inside, double* xs, double* ys, double extension);

KOBUFIG_C int xfc_line_clip_by_rect(double xmin, double ymin, double xmax, double ymax, double x1, double y1, double x2,
                                    double y2, double* ox1, double* oy1, double* ox2, double* oy2);
// inside holds kArcRectAngles - 1 flags, angles kArcRectAngles values.
KOBUFIG_C int xfc_arc_clip_by_rect(double xmin, double ymin, double xmax, double ymax, double cx, double cy, double r,
                                   double start, double end, int* count, int* inside, double* angles);
// inside holds kArcArcAngles - 1 flags, angles kArcArcAngles values.
KOBUFIG_C int xfc_arc_clip_by_arc(double ccx, double ccy, double cr, double cstart, double cend, double cx, double cy,
                                  double r, double start, double end, int* count, int* inside, double* angles);
// inside holds kLineCirclePoints - 1 flags, xs and ys kLineCirclePoints values.
KOBUFIG_C int xcf_line_clip_by_circle(double cx, double cy, double r, double x1, double y1, double x2, double y2,
                                      int* count, int* inside, double* xs, double* ys, double extension);

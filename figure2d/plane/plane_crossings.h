#pragma once
// Crossing points of lines, segments, circles and arcs in the figure's
// plane (y grows downwards, angles counter-clockwise as seen, in degrees),
// and the crossing point of two stored elements.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

struct PlanePoint {
  double x, y;
};

// to - from brought into 0..360; then 360 less when above 360 - wrap.
KOBUFIG_API double relative_angle(double from, double to, double wrap);
// 1 when angle lies in start..end widened by tol at both ends.
KOBUFIG_API int angle_in_range(double start, double end, double angle, double tol);
// Angle of a point seen from a centre, -180..180.
KOBUFIG_API double angle_from_centre(double cx, double cy, double x, double y);
// Length tolerance on a circle of radius r as an angle in degrees.
KOBUFIG_API double length_to_angle(double length, double r);
KOBUFIG_API int point_within_segment(double x1, double y1, double x2, double y2, double px, double py, double tol);
// Crossings of the infinite line through (x1,y1)-(x2,y2) with a circle.
KOBUFIG_API int cross_line_circle(double cx, double cy, double r, double x1, double y1, double x2, double y2,
                                  PlanePoint out[2]);
KOBUFIG_API int cross_segment_circle(double cx, double cy, double r, double x1, double y1, double x2, double y2,
                                     PlanePoint out[2]);
KOBUFIG_API int cross_circle_circle(double cx1, double cy1, double r1, double cx2, double cy2, double r2,
                                    PlanePoint out[2]);
// The crossing nearer the reference point (px, py) replaces it; the other
// goes to (ox, oy) (the same point when the shapes only touch).
KOBUFIG_API int nearest_cross_line_circle(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                                          double* px, double* py, double* ox, double* oy);
KOBUFIG_API int nearest_cross_circle_circle(double cx1, double cy1, double r1, double cx2, double cy2, double r2,
                                            double* px, double* py, double* ox, double* oy);

// Segments crossing within length tolerances t1 and t2 (negative shortens).
KOBUFIG_C int xfc_cross_or_not(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                               double* px, double* py, double t1, double t2);
KOBUFIG_C int xcf_cross_arc_arc(double cx1, double cy1, double r1, double start1, double end1, double cx2, double cy2,
                                double r2, double start2, double end2, double* xs, double* ys, double tol);
KOBUFIG_C int xcf_cross_line_arc(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                                 double start, double end, double* xs, double* ys, double tol);
// Crossing of two stored lines or circles (whole lines, whole circles).
KOBUFIG_C int xtob_cross_point_by_primitive(FigureContext* ctx, int i, int j, double* px, double* py, double* ox,
                                            double* oy);

#pragma once
// Distance tests that give up beyond a tolerance, the side of a point
// against a directed line, the bounded hit list of the searches, and the
// searches for lines crossing a segment.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

struct HitRecord {
  int kind;
  int slot;
  double distance;
  double x, y;
};

// 1 or -1 for the two sides, 0 on the line (within tolerance when above 0);
// -1 for a line of no length.
KOBUFIG_C int right_left(double px, double py, double x1, double y1, double x2, double y2, double tolerance);
// Distances, or -1 beyond the tolerance (or outside the segment or sweep).
KOBUFIG_API double point_distance_within(double x1, double y1, double x2, double y2, double tolerance);
KOBUFIG_API double segment_distance_within(double px, double py, double x1, double y1, double x2, double y2,
                                           double tolerance);
// Angle of a vector in radians, 0 <= angle < 2 pi.
KOBUFIG_API double vector_angle(double x, double y);
KOBUFIG_API double arc_distance_within(double px, double py, double cx, double cy, double radius, double start,
                                       double end, double tolerance);
// A zeroed list of capacity records replacing old (freed); null when the
// heap refuses or the capacity is not positive.
KOBUFIG_API HitRecord* hit_list_new(HitRecord* old, int capacity);
// Enters a hit in ascending order of distance (equal distances keep their
// arrival order); the new count.
KOBUFIG_API int hit_list_insert(HitRecord* list, int capacity, int count, int kind, int slot, double distance,
                                double x, double y);

// The first selected line crossing the segment, or -1.
KOBUFIG_C int xtob_gscl(FigureContext* ctx, int start, double x1, double y1, double x2, double y2, double seg_tol,
                        double line_tol);
// The nearest crossing line on either side of (x3, y3) along the segment.
KOBUFIG_C int xtob_gsncl(FigureContext* ctx, int start, double x1, double y1, double x2, double y2, double x3,
                         double y3, int* first, int* second, double seg_tol, double line_tol);

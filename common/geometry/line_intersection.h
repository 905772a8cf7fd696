#pragma once
// Intersection of two infinite lines in the plane, each given by two
// points. Axis-parallel lines are tested exactly first, so that a vertical
// or horizontal line yields its own coordinate unchanged.

// 1 and the point in (*x, *y); 0 and nothing written when the lines are
// parallel. A first line of zero length counts as vertical.
int seg2_intersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                      double* x, double* y);

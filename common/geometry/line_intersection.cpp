/*
 * Works by cases: each equality test rules out a zero divisor in the branches after it, and only
 * two slanted lines reach the determinant.
 */
#include "common/geometry/line_intersection.h"

#include <cmath>

int seg2_intersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                      double* x, double* y) {
  double px, py;
  if (x1 == x2) {
    if (x3 == x4) return 0;
    px = x1;
    py = (y3 == y4) ? y3 : y3 + (x1 - x3) * (y4 - y3) / (x4 - x3);
  } else if (y1 == y2) {
    if (y3 == y4) return 0;
    px = (x3 == x4) ? x3 : x3 + (y1 - y3) * (x4 - x3) / (y4 - y3);
    py = y1;
  } else if (x3 == x4) {
    px = x3;
    py = y1 + (x3 - x1) * (y2 - y1) / (x2 - x1);
  } else if (y3 == y4) {
    px = x1 + (y3 - y1) * (x2 - x1) / (y2 - y1);
    py = y3;
  } else {
    // The product of both lengths and the sine between them, up to sign, so the limit depends on
    // coordinate scale; coincident lines also return 0.
    const double d = (y2 - y1) * (x4 - x3) - (y4 - y3) * (x2 - x1);
    if (std::fabs(d) < 1e-9) return 0;
    px = ((x4 * y3 - x3 * y4) * (x2 - x1) - (x2 * y1 - x1 * y2) * (x4 - x3)) / d;
    py = -((x3 * y4 - x4 * y3) * (y2 - y1) - (x1 * y2 - x2 * y1) * (y4 - y3)) / d;
  }
  *x = px;
  *y = py;
  return 1;
}

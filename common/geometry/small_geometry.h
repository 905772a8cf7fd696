#pragma once
// Angles in degrees, 2D and 3D vectors, a bounding box, side and
// point-in-polygon tests, spreadsheet column letters and a stopwatch over
// the high-resolution counter. Lengths below 1e-12 count as zero.

#include <cstdint>

#include "common/geometry/scene_point.h"

inline constexpr double kScenePi = 3.141592653589793;

// Saturates instead of overflowing: out-of-range values give INT_MIN or
// INT_MAX, NaN gives 0; otherwise truncates toward zero.
int double_to_int_saturated(double v);

// --- Angles ---
double deg_sin(double degrees);
double deg_cos(double degrees);
// Into 0 <= a < 360; NaN for a non-finite angle.
double deg_normalize(double degrees);
// Whole degrees (toward zero) and minutes of the rest, rounded half up, so
// minutes may reach 60; negative values give negative minutes.
void deg_to_deg_min(double value, int* degrees, int* minutes);
double deg_min_to_deg(int degrees, int minutes);

// --- 2D ---
double vec2_length(double dx, double dy);
// Length always; unit components and atan2 angle (degrees) only when the
// length exceeds 1e-5, zeros otherwise. Every output may be null.
void vec2_unit_angle(double dx, double dy, double* unit_x, double* unit_y, double* length, double* angle);
// 1 or 2 by the side of the line (x1,y1)-(x2,y2) the point lies on (2 =
// left of the direction of travel), 0 within the tolerance; 1 for a line of
// no length.
int seg2_point_side(double px, double py, double x1, double y1, double x2, double y2, double tolerance);

// An integer screen point; packed in 64 bits as x low, y high.
struct ScreenPoint {
  std::int32_t x;
  std::int32_t y;
};
static_assert(sizeof(ScreenPoint) == 8);

// 1 when the point lies inside the ring (summed turning angle above pi).
// A ring whose last point differs from its first is closed: the closing copy
// is written to points[count] only when capacity > count, otherwise the ring
// is closed without touching the array.
int point_in_polygon_int(ScreenPoint p, ScreenPoint* points, int count, int capacity = 0);

// --- 3D ---
double vec3_dot(const ScenePoint& a, const ScenePoint& b);
double vec3_length(const ScenePoint& v);
// out = a x b. out may alias a or b.
ScenePoint* vec3_cross_product(ScenePoint* out, const ScenePoint& a, const ScenePoint& b);
// v / |v|, or zeros and length 0 when |v| < 1e-12. length may be null.
ScenePoint* vec3_unit(ScenePoint* out, const ScenePoint& v, double* length);
// In place; returns the length (0 when below 1e-12).
double vec3_normalize(ScenePoint* v);
double vec3_distance_between(const ScenePoint& a, const ScenePoint& b);
void vec3_swap(ScenePoint* a, ScenePoint* b);
// Distance of p from the line through a and b; 0 when a and b coincide.
double point_line_distance(const ScenePoint& p, const ScenePoint& a, const ScenePoint& b);
// unit((b - a) x (c - a)), zeros for collinear points. Note the order b, a, c.
ScenePoint* plane_normal_3pts(ScenePoint* out, const ScenePoint& b, const ScenePoint& a, const ScenePoint& c);

// Minimum corner then maximum corner, six doubles.
struct BoundingBox {
  ScenePoint min;
  ScenePoint max;
};
static_assert(sizeof(BoundingBox) == 6 * sizeof(double));

// Empty: minimum components at the largest double, maximum at its negative.
void bbox_reset(BoundingBox* box);
void bbox_extend(BoundingBox* box, const ScenePoint& p);

// --- Other ---
// 0-based spreadsheet column: "A".."Z" 0..25, two letters 26 * (first + 1)
// + second (a third letter is ignored); a text not starting with a letter
// reads as a decimal integer (saturated to int). Null reads as 0.
int column_index_parse(const char* text);

// Counter frequency and current value of the high-resolution counter.
void perf_start(std::int64_t* frequency, std::int64_t* start);
// Seconds since start; 0 for a frequency that is not positive.
double perf_elapsed_seconds(std::int64_t frequency, std::int64_t start);

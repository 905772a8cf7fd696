/*
 * Holds the small numeric helpers under the scene geometry: saturating conversion, angles in
 * degrees, 2D side and inside tests, basic 3D vector arithmetic, bounding boxes, column labels and
 * timing. They keep no state here; a box or a start count lives with the caller. A box must go
 * through bbox_reset before bbox_extend, and perf_elapsed_seconds needs the two values written by
 * perf_start.
 */
#include "common/geometry/small_geometry.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/geometry/trig_memo.h"
#include "platform/clock.h"

namespace {

constexpr double kZero = 1e-12;

// Same order of operations as mat4_rotation_cos_sin, so for sign 1 both hand cos_sin the identical
// angle.
double to_radians(double degrees) { return degrees / 180.0 * kScenePi; }

}  // namespace

int double_to_int_saturated(double v) {
  // Converting NaN or an out-of-range double to int is undefined, so these cases are settled
  // before the cast, which truncates towards zero.
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(v);
}

double deg_sin(double degrees) { return cos_sin(to_radians(degrees)).sin; }
double deg_cos(double degrees) { return cos_sin(to_radians(degrees)).cos; }

double deg_normalize(double degrees) {
  if (!std::isfinite(degrees)) return std::numeric_limits<double>::quiet_NaN();
  // fmod keeps the sign of its first argument: 725 gives 5 at once, while -90 stays -90 and is
  // lifted to 270.
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  // A tiny negative remainder rounds up to exactly 360 when lifted.
  if (a >= 360.0) a -= 360.0;
  return a;
}

void deg_to_deg_min(double value, int* degrees, int* minutes) {
  const int whole = double_to_int_saturated(value);
  *degrees = whole;
  *minutes = double_to_int_saturated((value - whole) * 60.0 + 0.5);
}

double deg_min_to_deg(int degrees, int minutes) { return degrees + minutes / 60.0; }

double vec2_length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

void vec2_unit_angle(double dx, double dy, double* unit_x, double* unit_y, double* length, double* angle) {
  const double len = vec2_length(dx, dy);
  // The limit is far coarser than kZero: below it the direction and angle read as zero, yet length
  // still receives the true value.
  const bool usable = len > 1e-5;
  if (unit_x) *unit_x = usable ? dx / len : 0.0;
  if (unit_y) *unit_y = usable ? dy / len : 0.0;
  if (angle) *angle = usable ? std::atan2(dy, dx) * 180.0 / kScenePi : 0.0;
  if (length) *length = len;
}

// The trapezoid sum is twice the signed area of the triangle formed with p; divided by the base
// length it is p's signed distance from the line, so tolerance is a distance. For (0, 0) to (1, 0)
// and p = (0, 1), h = 1 gives 2, the left side.
int seg2_point_side(double px, double py, double x1, double y1, double x2, double y2, double tolerance) {
  const double len = vec2_length(x2 - x1, y2 - y1);
  // Without a direction there are no sides, and the answer is 1 as for the right. Thus turn_at in
  // the polygon split reads a vertex equal to its predecessor as a right turn.
  if (len == 0) return 1;
  const double h = ((px - x1) * (py + y1) + (x2 - px) * (y2 + py) + (x1 - x2) * (y1 + y2)) / len;
  if (h < -tolerance) return 1;
  if (h > tolerance) return 2;
  return 0;
}

int point_in_polygon_int(ScreenPoint p, ScreenPoint* points, int count, int capacity) {
  if (!points || count < 1) return 0;
  int n = count;
  const bool open = points[count - 1].x != points[0].x || points[count - 1].y != points[0].y;
  if (open) {
    // With room to spare the closing point is written into the caller's array; without it, the
    // lambda below maps index count back to the first point.
    if (capacity > count) points[count] = points[0];
    ++n;
  }
  auto at = [&](int i) { return i == count ? points[0] : points[i]; };
  double sum = 0;
  for (int i = 1; i < n; ++i) {
    const ScreenPoint a = at(i - 1);
    const ScreenPoint b = at(i);
    const double ux = double(a.x) - p.x, uy = double(a.y) - p.y;
    const double vx = double(b.x) - p.x, vy = double(b.y) - p.y;
    const double cross = ux * vy - uy * vx;
    const double dot = ux * vx + uy * vy;
    // p lies on an end of this edge, which then subtends no angle.
    if (cross == 0 && dot == 0) continue;
    sum += std::atan2(cross, dot);
  }
  // The signed angles add up to a full turn, 2 pi either way round, when p is inside and to about
  // 0 when outside, so pi separates them. At a square's corner the two far edges give only pi / 2,
  // which counts as outside.
  return std::fabs(sum) > kScenePi ? 1 : 0;
}

double vec3_dot(const ScenePoint& a, const ScenePoint& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double vec3_length(const ScenePoint& v) {
  const double len = std::sqrt(vec3_dot(v, v));
  return len < kZero ? 0.0 : len;
}

ScenePoint* vec3_cross_product(ScenePoint* out, const ScenePoint& a, const ScenePoint& b) {
  *out = ScenePoint{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  return out;
}

// The length is taken before out is written, so out may be v itself, as vec3_normalize relies on.
ScenePoint* vec3_unit(ScenePoint* out, const ScenePoint& v, double* length) {
  const double len = std::sqrt(vec3_dot(v, v));
  if (len < kZero) {
    *out = ScenePoint{0, 0, 0};
    if (length) *length = 0;
  } else {
    *out = ScenePoint{v.x / len, v.y / len, v.z / len};
    if (length) *length = len;
  }
  return out;
}

double vec3_normalize(ScenePoint* v) {
  double len = 0;
  vec3_unit(v, *v, &len);
  return len;
}

double vec3_distance_between(const ScenePoint& a, const ScenePoint& b) {
  const ScenePoint d{a.x - b.x, a.y - b.y, a.z - b.z};
  return std::sqrt(vec3_dot(d, d));
}

void vec3_swap(ScenePoint* a, ScenePoint* b) {
  const ScenePoint t = *a;
  *a = *b;
  *b = t;
}

// The cross product of the two unit vectors is the sine of the angle at a, and reach scales it to
// the distance. For p = (3, 4, 0) and the x axis from the origin, 0.8 * 5 = 4. The line is
// unbounded; when a and b coincide the result is 0.
double point_line_distance(const ScenePoint& p, const ScenePoint& a, const ScenePoint& b) {
  ScenePoint to_p, along, cross;
  double reach = 0;
  vec3_unit(&to_p, ScenePoint{p.x - a.x, p.y - a.y, p.z - a.z}, &reach);
  vec3_unit(&along, ScenePoint{b.x - a.x, b.y - a.y, b.z - a.z}, nullptr);
  vec3_cross_product(&cross, to_p, along);
  return std::sqrt(vec3_dot(cross, cross)) * reach;
}

// The second point a is the shared corner: a at the origin, b on +x and c on +y give +z. Collinear
// points give zeros.
ScenePoint* plane_normal_3pts(ScenePoint* out, const ScenePoint& b, const ScenePoint& a, const ScenePoint& c) {
  ScenePoint n;
  vec3_cross_product(&n, ScenePoint{b.x - a.x, b.y - a.y, b.z - a.z}, ScenePoint{c.x - a.x, c.y - a.y, c.z - a.z});
  return vec3_unit(out, n, nullptr);
}

// The inverted box is the empty state: the first point extended into it replaces both corners.
void bbox_reset(BoundingBox* box) {
  const double big = std::numeric_limits<double>::max();
  box->min = ScenePoint{big, big, big};
  box->max = ScenePoint{-big, -big, -big};
}

void bbox_extend(BoundingBox* box, const ScenePoint& p) {
  if (p.x < box->min.x) box->min.x = p.x;
  if (p.y < box->min.y) box->min.y = p.y;
  if (p.z < box->min.z) box->min.z = p.z;
  // Tested independently of the minimum, since the first point has to set both.
  if (p.x > box->max.x) box->max.x = p.x;
  if (p.y > box->max.y) box->max.y = p.y;
  if (p.z > box->max.z) box->max.z = p.z;
}

int column_index_parse(const char* text) {
  if (!text) return 0;
  auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  auto value = [](char c) { return std::toupper(static_cast<unsigned char>(c)) - 'A'; };
  if (letter(text[0])) {
    if (!letter(text[1])) return value(text[0]);
    // The final 26 skips the single letters: "Z" is 25, "AA" is 26 and "BC" is 26 * 1 + 2 + 26 =
    // 54. Characters after the second are ignored.
    return 26 * value(text[0]) + value(text[1]) + 26;
  }
  const long n = std::strtol(text, nullptr, 10);
  // long may be wider than int, so the value is clamped before narrowing. Text without a leading
  // number parses as 0.
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

void perf_start(std::int64_t* frequency, std::int64_t* start) {
  const platform::Clock& c = platform::clock();
  *frequency = c.counter_frequency();
  *start = c.counter();
}

double perf_elapsed_seconds(std::int64_t frequency, std::int64_t start) {
  if (frequency <= 0) return 0.0;
  const std::int64_t now = platform::clock().counter();
  // Unsigned difference: the true span even if the count wrapped.
  const auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(start));
  return static_cast<double>(ticks) / static_cast<double>(frequency);
}

/*
 * Carries points from model to view space, clips segments and rings there against the four side
 * planes through the eye, and divides by depth to reach pixels. The sides are taken in turn, each
 * working on the result of the one before. Ring clipping is built on the segment clipping of
 * single edges, and proj_clip_to_screen chains it with the projection. With a window of positive
 * width, passing the left and right sides also means a depth of at least 0, so what lies behind
 * the eye drops out without a plane of its own.
 */
#include "common/plan/projection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Screen coordinates keep within the device contexts' coordinate space.
constexpr double kScreenLimit = 134217727.0;

int to_screen_int(double v) { return double_to_int_saturated(std::clamp(v, -kScreenLimit, kScreenLimit)); }

// Bound of a side on the plane at depth 1.
double side_bound(const ViewProjection* vp, int side) {
  switch (side) {
    case 1: return vp->window_left;
    case 2: return vp->window_left + vp->window_width;
    case 3: return vp->window_bottom;
    default: return vp->window_bottom + vp->window_height;
  }
}

// Compares with the bound times the depth instead of dividing, so the test also holds at depth 0
// and behind the eye. A point exactly on the plane counts as inside.
bool outside(const ViewProjection* vp, const ScenePoint& p, int side) {
  const double g = side_bound(vp, side);
  switch (side) {
    case 1: return p.x < p.z * g;
    case 2: return p.x > p.z * g;
    case 3: return p.y < p.z * g;
    default: return p.y > p.z * g;
  }
}

// Moves a onto the side's plane along the segment towards b; false when
// the segment runs parallel to the plane.
bool move_onto_plane(ScenePoint* a, const ScenePoint& b, int side, double g) {
  const bool across_x = side == 1 || side == 2;
  const double along_a = across_x ? a->x : a->y;
  const double other_a = across_x ? a->y : a->x;
  const double d_along = (across_x ? b.x : b.y) - along_a;
  const double d_other = (across_x ? b.y : b.x) - other_a;
  const double d_depth = b.z - a->z;
  const double denominator = g * d_depth - d_along;
  const double length = std::hypot(d_along, d_depth);
  if (denominator == 0 || length == 0) return false;
  // Intersection of the line with the plane along = depth * g. For a = (-3, 0, 1), b = (0, 3, 1),
  // side 1 and g = -1.6, the denominator is -3, depth 1 and along -1.6; the other coordinate moves
  // by the same share of the segment, 3 * 1.4 / 3 = 1.4.
  const double depth = (along_a * d_depth - a->z * d_along) / denominator;
  const double along = depth * g;
  const double other = other_a + d_other * std::hypot(along - along_a, depth - a->z) / length;
  if (across_x) *a = ScenePoint{along, other, depth};
  else *a = ScenePoint{other, along, depth};
  return true;
}

bool same_point(const ScenePoint& a, const ScenePoint& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Clips the ring against the four sides; false when fewer than 2 points
// are left after a side.
bool clip_ring(const ViewProjection* vp, std::vector<ScenePoint>* ring) {
  // Scratch ring that trades places with the input after each side, so both buffers are reused.
  std::vector<ScenePoint> out;
  for (int side = 1; side <= 4; ++side) {
    proj_clip_polygon_plane(vp, static_cast<int>(ring->size()), ring->data(), &out, side);
    ring->swap(out);
    if (ring->size() < 2) return false;
  }
  return true;
}

}  // namespace

void proj_model_to_view(const ViewProjection* vp, const ScenePoint* model, ScenePoint* view) {
  ScenePoint camera;
  mat4_transform_point(&camera, *model, vp->model_to_view);
  *view = ScenePoint{-camera.y, camera.z, camera.x};
}

int proj_model_to_view_points(const ViewProjection* vp, const ScenePoint* model, ScenePoint* view, int n) {
  if (vp == nullptr || model == nullptr || view == nullptr || n <= 0) return 0;
  for (int i = 0; i < n; ++i) proj_model_to_view(vp, &model[i], &view[i]);
  return 1;
}

void proj_view_to_model(const ViewProjection* vp, const ScenePoint* view, ScenePoint* model) {
  // Undoes the axis exchange of proj_model_to_view: view (1, 2, 5) becomes camera (5, -1, 2). The
  // round trip holds only while the two matrices are inverses of each other.
  const ScenePoint camera{view->z, -view->x, view->y};
  mat4_transform_point(model, camera, vp->view_to_model);
}

int proj_to_screen(const ViewProjection* vp, int n, const ScenePoint* view, ScreenPoint* screen) {
  for (int i = 0; i < n; ++i) {
    double d = view[i].z;
    // Keeps the sign of the depth, so a point just behind the eye is still thrown to the opposite
    // side.
    if (std::abs(d) < 1e-11) d = d < 0 ? -1e-11 : 1e-11;
    screen[i].x = to_screen_int(vp->origin_x + (view[i].x / d - vp->window_left) * vp->scale);
    // Subtracting from the lower edge turns y downwards. With a 640 x 400 screen, origin 0 and a
    // window height of 2, the view point (0, 0, 1) lands on pixel (320, 200).
    screen[i].y = to_screen_int(vp->origin_y + vp->screen_height - (view[i].y / d - vp->window_bottom) * vp->scale);
  }
  return 0;
}

void proj_screen_to_view(const ViewProjection* vp, const ScreenPoint* screen, ScenePoint* view) {
  view->x = ((screen->x - vp->origin_x) / vp->scale + vp->window_left) * vp->scale;
  view->y = ((static_cast<double>(vp->origin_y) + vp->screen_height - screen->y) / vp->scale + vp->window_bottom) * vp->scale;
  view->z = vp->scale;
}

int proj_clip_segment_plane(const ViewProjection* vp, const ScenePoint* segment, ScenePoint* out, int side, int* result,
                            int* second_end_moved) {
  // Both ends are copied before anything is written, so out may be the same array as segment;
  // proj_clip_segment relies on this.
  ScenePoint a = segment[0];
  ScenePoint b = segment[1];
  bool a_out = outside(vp, a, side);
  bool b_out = outside(vp, b, side);
  bool exchanged = false;
  bool moved = false;
  bool moved_second = false;
  int verdict = 0;
  for (;;) {
    if (!a_out && !b_out) {
      verdict = moved ? 1 : 0;
      break;
    }
    if (a_out && b_out) {
      verdict = -1;
      break;
    }
    // Exchanging the ends makes a the outside one, so only a ever has to be moved.
    if (!a_out) {
      std::swap(a, b);
      std::swap(a_out, b_out);
      exchanged = !exchanged;
    }
    if (!move_onto_plane(&a, b, side, side_bound(vp, side))) {
      verdict = -1;
      break;
    }
    // Set rather than tested again, since rounding may leave the moved point a hair outside and
    // the loop would not settle.
    a_out = false;
    moved = true;
    // After an exchange a is the segment's original second end.
    moved_second = exchanged;
  }
  // Restores the direction of the segment, which the ring clipping needs to keep its corners in
  // order.
  if (exchanged) std::swap(a, b);
  out[0] = a;
  out[1] = b;
  if (result != nullptr) *result = verdict;
  if (second_end_moved != nullptr) *second_end_moved = moved_second ? 1 : 0;
  return 1;
}

int proj_clip_segment(const ViewProjection* vp, const ScenePoint* segment, ScenePoint* out) {
  ScenePoint work[2] = {segment[0], segment[1]};
  for (int side = 1; side <= 4; ++side) {
    int result = 0;
    proj_clip_segment_plane(vp, work, work, side, &result, nullptr);
    if (result < 0) return 0;
  }
  out[0] = work[0];
  out[1] = work[1];
  return 1;
}

// Each edge that is at least partly inside adds its clipped start, and also its end when that end
// was cut. At depth 1 with a left bound of -1.6, the ring (-3, 0), (0, 0), (0, 1) gives (-1.6, 0),
// (0, 0), (0, 1), the cut at (-1.6, 0.467) and (-1.6, 0) again: five points.
int proj_clip_polygon_plane(const ViewProjection* vp, int n, const ScenePoint* ring, std::vector<ScenePoint>* out,
                            int side) {
  out->clear();
  if (ring == nullptr || n <= 0) return 0;
  std::vector<ScenePoint> closed(ring, ring + n);
  // Accepts open and closed rings alike, so the closed output of one side can go straight into the
  // next without gaining a second closing point.
  if (!same_point(closed.back(), closed.front())) closed.push_back(closed.front());
  bool have_first = false;
  ScenePoint first{};
  int last_result = -1;
  int last_second_moved = 0;
  ScenePoint last_second{};
  for (std::size_t k = 0; k + 1 < closed.size(); ++k) {
    ScenePoint clipped[2];
    proj_clip_segment_plane(vp, &closed[k], clipped, side, &last_result, &last_second_moved);
    last_second = clipped[1];
    if (last_result < 0) continue;
    out->push_back(clipped[0]);
    if (!have_first) {
      first = clipped[0];
      have_first = true;
    }
    if (last_result == 1 && last_second_moved) out->push_back(clipped[1]);
  }
  // When the last edge is outside or was cut at its end, the ring has not come back to its first
  // output point, which is added here. Otherwise that edge ends at the input's first corner, which
  // is the first output point as well.
  if (last_result < 0 || (last_result == 1 && last_second_moved)) {
    if (have_first) out->push_back(first);
  } else if (closed.size() > 1) {
    out->push_back(last_second);
  }
  return static_cast<int>(out->size());
}

int proj_clip_polygon(const ViewProjection* vp, int* count, ScenePoint* ring, int capacity) {
  if (vp == nullptr || count == nullptr || ring == nullptr || *count <= 0) return 0;
  std::vector<ScenePoint> work(ring, ring + *count);
  // The capacity must include the closing copy: an open square wholly inside needs 5 points. Each
  // side can add one more corner to a convex face, so a square may need up to 9.
  if (!clip_ring(vp, &work) || static_cast<int>(work.size()) > capacity) {
    *count = 0;
    return 0;
  }
  std::copy(work.begin(), work.end(), ring);
  *count = static_cast<int>(work.size());
  return 1;
}

int proj_clip_to_screen(const ViewProjection* vp, const ScenePoint* ring, int n, ScreenPoint** screen, int* count) {
  // The outputs are cleared before the checks, so a failing call leaves a null array and a count
  // of 0 wherever they were given.
  if (screen != nullptr) *screen = nullptr;
  if (count != nullptr) *count = 0;
  if (vp == nullptr || ring == nullptr || n <= 0 || screen == nullptr) return 0;
  std::vector<ScenePoint> work(ring, ring + n);
  if (!clip_ring(vp, &work) || work.size() < 3) return 0;
  const int points = static_cast<int>(work.size());
  // The array comes from calloc, so the caller releases it with free. The 10 spare points at the
  // end stay zero, and the returned count leaves them out but includes the closing point.
  auto* out = static_cast<ScreenPoint*>(std::calloc(static_cast<std::size_t>(points) + 10, sizeof(ScreenPoint)));
  if (out == nullptr) return 0;
  proj_to_screen(vp, points, work.data(), out);
  *screen = out;
  if (count != nullptr) *count = points;
  return points;
}

/*
 * Checks the path of a point from model space through view space to screen pixels, and the
 * clipping that keeps geometry inside the viewing pyramid before projection. Most tests share a
 * fixture that prepares a projection record for a small screen and releases its pens afterwards.
 * In view space x runs right, y up and z is depth, so the pyramid's sides lie at depth times the
 * window edges. Clipped polygons come back as closed rings, so their counts include a repeated
 * first point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/plan/projection.h"

namespace {

// Default record fitted to a 160 x 100 screen: window -1.6..1.6 by
// -1..1 at depth 1, 50 pixels per unit.
struct Projection {
  Projection() {
    view_projection_init(&vp);
    view_projection_set_screen(&vp, 160, 100);
  }
  ~Projection() { view_projection_free_pens(&vp); }
  ViewProjection vp;
};

// The window is measured at depth 1, so its bounds grow with depth: at z = 2 the left limit is 2 *
// -1.6 = -3.2. The tolerance absorbs rounding in points that clipping placed exactly on a side.
bool inside_all_sides(const ViewProjection& vp, const ScenePoint& p) {
  const double e = 1e-9;
  return p.x >= p.z * vp.window_left - e && p.x <= p.z * (vp.window_left + vp.window_width) + e &&
         p.y >= p.z * vp.window_bottom - e && p.y <= p.z * (vp.window_bottom + vp.window_height) + e;
}

TEST(ViewProjection, DefaultsAndScreenFit) {
  ViewProjection vp;
  view_projection_init(&vp);
  EXPECT_DOUBLE_EQ(vp.window_left, -1.6);
  EXPECT_DOUBLE_EQ(vp.window_bottom, -1.0);
  EXPECT_DOUBLE_EQ(vp.window_width, 3.2);
  EXPECT_DOUBLE_EQ(vp.scale, 200);
  EXPECT_EQ(vp.soft_shading, 1);
  EXPECT_NEAR(vp.light_direction.x, 0, 1e-12);
  EXPECT_NEAR(vp.light_direction.y, -std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(vp.light_direction.z, std::sqrt(0.5), 1e-12);
  const auto pen = [](platform::GdiHandle h) { return std::get<platform::PenDesc>(*platform::gdi_object(h)); };
  EXPECT_TRUE(pen(vp.no_outline_pen).is_null());
  EXPECT_EQ(pen(vp.outline_pen).color, 0u);
  EXPECT_EQ(pen(vp.white_pen).color, 0xFFFFFFu);
  EXPECT_EQ(pen(vp.wire_pen).color, 0xC8C8C8u);

  // The window keeps its height of 2 and the width follows the screen's shape: 2 * 300 / 100 = 6,
  // centred by starting at -3. The scale becomes 100 / 2 = 50 pixels per unit.
  view_projection_set_screen(&vp, 300, 100);
  EXPECT_DOUBLE_EQ(vp.window_width, 6.0);
  EXPECT_DOUBLE_EQ(vp.window_left, -3.0);
  EXPECT_DOUBLE_EQ(vp.window_bottom, -1.0);
  EXPECT_DOUBLE_EQ(vp.scale, 50);
  view_projection_free_pens(&vp);
  EXPECT_EQ(vp.wire_pen, nullptr);
}

TEST(Projection, ModelViewAndScreenPoints) {
  Projection p;
  // Camera 5 units back along X: model-to-view moves by -5, back by +5.
  const ScenePoint shift{-5, 0, 0};
  const ScenePoint back{5, 0, 0};
  // The two matrices are separate fields, so both must be set, one the inverse of the other, or
  // the way back would miss the starting point.
  mat4_translation(&p.vp.model_to_view, &shift, 1);
  mat4_translation(&p.vp.view_to_model, &back, 1);
  const ScenePoint model[2] = {{10, -2, 3}, {5, 0, 0}};
  ScenePoint view[2];
  // The matrix moves (10, -2, 3) to (5, -2, 3); the change of axes then gives x = 2, y = 3 and
  // depth 5.
  ASSERT_EQ(proj_model_to_view_points(&p.vp, model, view, 2), 1);
  EXPECT_DOUBLE_EQ(view[0].x, 2);  // -Y
  EXPECT_DOUBLE_EQ(view[0].y, 3);  // Z
  EXPECT_DOUBLE_EQ(view[0].z, 5);  // X
  ScenePoint again;
  proj_view_to_model(&p.vp, &view[0], &again);
  EXPECT_DOUBLE_EQ(again.x, 10);
  EXPECT_DOUBLE_EQ(again.y, -2);
  EXPECT_DOUBLE_EQ(again.z, 3);
  EXPECT_EQ(proj_model_to_view_points(&p.vp, model, view, 0), 0);
  EXPECT_EQ(proj_model_to_view_points(nullptr, model, view, 2), 0);

  // Divided by its depth of 2, the second point is (-1.6, 1), the window's top left corner. Screen
  // y grows downwards, so that is pixel (0, 0).
  const ScenePoint centre_and_corner[2] = {{0, 0, 1}, {-3.2, 2, 2}};
  ScreenPoint s[2];
  EXPECT_EQ(proj_to_screen(&p.vp, 2, centre_and_corner, s), 0);
  EXPECT_EQ(s[0].x, 80);
  EXPECT_EQ(s[0].y, 50);
  EXPECT_EQ(s[1].x, 0);
  EXPECT_EQ(s[1].y, 0);
  ScenePoint on_plane;
  // A pixel carries no depth, so the way back puts it on the plane at depth 50, equal to the
  // scale, where one view unit spans one pixel.
  proj_screen_to_view(&p.vp, &s[0], &on_plane);
  EXPECT_DOUBLE_EQ(on_plane.z, 50);
  EXPECT_DOUBLE_EQ(on_plane.x, 0);
  EXPECT_DOUBLE_EQ(on_plane.y, 0);

  // Depth 0 divides by 1e-11: far off screen, held inside the int range.
  const ScenePoint flat[3] = {{1, 1, 0}, {-1, 0, -0.0}, {1e300, 0, 1}};
  ScreenPoint far[3];
  // 50 / 1e-11 is 5e12, more than an int can hold. The negative zero depth must not flip the sign:
  // x = -1 still lands far to the left.
  proj_to_screen(&p.vp, 3, flat, far);
  EXPECT_GT(far[0].x, 100000000);
  EXPECT_LT(far[0].y, -100000000);
  EXPECT_LT(far[1].x, -100000000);
  EXPECT_GT(far[2].x, 100000000);
}

TEST(Projection, SegmentClipping) {
  Projection p;
  const ScenePoint left_out[2] = {{-5, 0, 1}, {-4, 0.5, 2}};
  ScenePoint out[2];
  EXPECT_EQ(proj_clip_segment(&p.vp, left_out, out), 0);

  // Crossing the left side: shortened, crossing on x = depth * left,
  // ends in their given order, whichever end lies outside.
  for (bool reversed : {false, true}) {
    ScenePoint seg[2] = {{-4, 0.2, 2}, {0, 0.4, 2}};
    if (reversed) std::swap(seg[0], seg[1]);
    int result = 0;
    int second = 0;
    // Side 1 is the left one. Between x = -4 and x = 0 the limit -3.2 is reached after 0.8 of 4, a
    // fifth of the way, so y = 0.2 + 0.2 * 0.2 = 0.24.
    proj_clip_segment_plane(&p.vp, seg, out, 1, &result, &second);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(second, reversed ? 1 : 0);
    const ScenePoint& moved = out[reversed ? 1 : 0];
    const ScenePoint& kept = out[reversed ? 0 : 1];
    EXPECT_DOUBLE_EQ(moved.x, moved.z * -1.6);
    EXPECT_NEAR(moved.x, -3.2, 1e-12);
    EXPECT_NEAR(moved.y, 0.2 + 0.2 * 0.8 / 4, 1e-12);
    EXPECT_DOUBLE_EQ(kept.x, 0);
    EXPECT_EQ(proj_clip_segment(&p.vp, seg, out), 1);
    EXPECT_TRUE(inside_all_sides(p.vp, out[0]) && inside_all_sides(p.vp, out[1]));
  }

  const ScenePoint inside[2] = {{0, 0, 1}, {0.5, 0.5, 3}};
  int result = 9;
  // Result 0 here means the segment needed no cut, and it is still copied to the output. From
  // proj_clip_segment, 0 means that nothing is left to draw.
  proj_clip_segment_plane(&p.vp, inside, out, 2, &result, nullptr);
  EXPECT_EQ(result, 0);
  EXPECT_DOUBLE_EQ(out[1].z, 3);
}

TEST(Projection, PolygonClippingClosesGrowsAndRefuses) {
  Projection p;
  ScenePoint triangle[8] = {{0, 0, 2}, {1, 0, 2}, {0, 1, 2}};
  int count = 3;
  EXPECT_EQ(proj_clip_polygon(&p.vp, &count, triangle, 8), 1);
  ASSERT_EQ(count, 4);
  EXPECT_DOUBLE_EQ(triangle[3].x, 0);
  EXPECT_DOUBLE_EQ(triangle[1].x, 1);

  // Half out of the left side: every point ends inside, the ring closed.
  ScenePoint half[8] = {{-6, 0, 2}, {1, 0, 2}, {1, 1, 2}};
  count = 3;
  // The corner outside is replaced by two crossings, so three points become four, and the closing
  // point makes five.
  ASSERT_EQ(proj_clip_polygon(&p.vp, &count, half, 8), 1);
  EXPECT_EQ(count, 5);
  for (int i = 0; i < count; ++i) EXPECT_TRUE(inside_all_sides(p.vp, half[i])) << i;
  EXPECT_DOUBLE_EQ(half[0].x, half[count - 1].x);

  // A comb whose teeth cross the left side adds two points per tooth:
  // far more than one per side. Too little room refuses the face.
  std::vector<ScenePoint> comb;
  for (int t = 0; t < 6; ++t) {
    comb.push_back({-1, 0.3 * t - 0.9, 1});
    comb.push_back({-9, 0.3 * t - 0.85, 1});
    comb.push_back({-1, 0.3 * t - 0.8, 1});
  }
  comb.push_back({1, 0.9, 1});
  comb.push_back({1, -0.95, 1});
  std::vector<ScenePoint> ring = comb;
  ring.resize(64);
  count = static_cast<int>(comb.size());
  // The comb has 6 * 3 + 2 = 20 points. Swapping six outer tips for two crossings each gives 26,
  // and the closing point makes 27, too many for 25 places.
  EXPECT_EQ(proj_clip_polygon(&p.vp, &count, ring.data(), static_cast<int>(comb.size()) + 5), 0);
  EXPECT_EQ(count, 0);
  // Clipping works in place, so the input is copied in again after the refused call.
  std::copy(comb.begin(), comb.end(), ring.begin());
  count = static_cast<int>(comb.size());
  EXPECT_EQ(proj_clip_polygon(&p.vp, &count, ring.data(), 64), 1);
  EXPECT_GT(count, static_cast<int>(comb.size()) + 5);
  for (int i = 0; i < count; ++i) EXPECT_TRUE(inside_all_sides(p.vp, ring[static_cast<std::size_t>(i)])) << i;
}

TEST(Projection, ClipToScreenAllocatesOnlyForFaces) {
  Projection p;
  const ScenePoint outside[3] = {{-9, 0, 1}, {-8, 0, 1}, {-9, 0.5, 1}};
  // The made-up pointer and count must both be overwritten even when no face is left, so a caller
  // never frees a stale address.
  ScreenPoint* screen = reinterpret_cast<ScreenPoint*>(1);
  int count = 7;
  EXPECT_EQ(proj_clip_to_screen(&p.vp, outside, 3, &screen, &count), 0);
  EXPECT_EQ(screen, nullptr);
  EXPECT_EQ(count, 0);

  const ScenePoint face[3] = {{0, 0, 1}, {1, 0, 1}, {0, 0.5, 1}};
  EXPECT_EQ(proj_clip_to_screen(&p.vp, face, 3, &screen, &count), 4);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen[0].x, 80);
  EXPECT_EQ(screen[1].x, 130);
  EXPECT_EQ(screen[2].y, 25);
  EXPECT_EQ(screen[3].x, 80);
  // The caller owns the returned array and releases it with free.
  std::free(screen);
}

}  // namespace

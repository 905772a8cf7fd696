// Model extents and camera fits, checked on the numbers and on the pixels
// of the fitted view.
#include "tests/lib3d/gl_test_scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using lib3d_test::cube;
using lib3d_test::flat_material;
using lib3d_test::GlView;
using lib3d_test::Rgb;

// Builds a primitive of one set with just two vertices, a and b. The caller picks the set type, so
// the same pair can stand for a line list, a line strip or points, which lets the filter bits be
// tried on each.
CO3duPrimitive segment(int type, OfuVector3 a, OfuVector3 b) {
  CO3duPrimitive p;
  // The set is made inside the list first, so that the reference below fills p itself and not a
  // copy.
  p.m_polygonList.SetSize(1, -1);
  CO3duTrianglePolys& set = p.m_polygonList[0];
  set.m_type = type;
  set.m_material = flat_material(1, 1, 1);
  for (const OfuVector3& at : {a, b}) {
    _R3idVertex v;
    v.position = at;
    set.m_vertexList.Add(v);
  }
  return p;
}

// Draws a fresh frame, so the count belongs to the camera as it is now, then counts the pixels of
// the outermost ring that are not exactly black. Corners count once: a 48 x 48 view has 188 ring
// pixels.
int border_pixels_shown(GlView& view) {
  view.draw();
  int shown = 0;
  for (int y = 0; y < view.height(); ++y) {
    for (int x = 0; x < view.width(); ++x) {
      const bool border = x == 0 || y == 0 || x == view.width() - 1 || y == view.height() - 1;
      if (border && view.pixel(x, y) != Rgb{0, 0, 0}) ++shown;
    }
  }
  return shown;
}

// A fitted model reaches the edge of the view and, seen a little wider,
// lies wholly inside it.
void expect_fitted(GlView& view) {
  // The camera is left 15 percent wider on return, so a caller that goes on to another fit from
  // the fitted view must save and restore it.
  CO3duGLModelar& model = view.model();
  EXPECT_GT(border_pixels_shown(view), 0);
  if (model.GetCameraMode() == 0) {
    _R3idCamera camera;
    model.GetCamera(camera);
    camera.fieldOfView *= 1.15;
    model.SetCamera(camera);
  } else {
    _R3idAxoCamera axo;
    model.GetAxoCamera(axo);
    // Both sides grow by the same factor, which keeps the proportions of the view.
    axo.width *= 1.15;
    axo.height *= 1.15;
    model.SetAxoCamera(axo);
  }
  EXPECT_EQ(border_pixels_shown(view), 0);
}

TEST(GlExtents, BoxAndCentreFollowTheFilterAndTheExtentBit) {
  GlView view(32, 32);
  ASSERT_TRUE(view.ready());
  CO3duGLModelar& model = view.model();
  OfuVector3 hi(7, 7, 7), lo(7, 7, 7), centre(7, 7, 7);
  model.GetBoundingBox(hi, lo, 0);
  model.GetCenterPoint(centre, 0);
  EXPECT_EQ(hi.x, 7.0);  // nothing qualifies: untouched
  // Unlike the box, the centre is written even when no shape counts: the 7 is replaced by 0.
  EXPECT_EQ(centre.x, 0.0);

  view.add(segment(O3DU_LINE_LIST, {10, 0, 0}, {20, 2, 4}));
  view.add(segment(O3DU_LINE_STRIP, {-30, -1, -1}, {-20, 0, 0}));
  _OfuPosition* far = view.add(cube(1, flat_material(1, 1, 1)));
  // Moved to x = 100, the cube would push hi.x past 100 if it counted; the 20 expected below shows
  // that the no-extent bit keeps it out.
  OfuMatrix4x4 m;
  m.m[12] = 100;
  model.SetMatrix(far, m);
  model.SetDrawMode(far, O3DU_DRAW_PICKABLE | O3DU_DRAW_NO_EXTENT);

  model.GetBoundingBox(hi, lo, 0);
  EXPECT_EQ(hi.x, 20.0);
  EXPECT_EQ(lo.x, -30.0);
  model.GetBoundingBox(hi, lo, 4);  // line strips out, segments in
  EXPECT_EQ(lo.x, 10.0);
  EXPECT_EQ(hi.z, 4.0);
  model.GetCenterPoint(centre, 4);
  // Only the segment from (10, 0, 0) to (20, 2, 4) is left, so the centre is (10 + 20) / 2 in x
  // and (0 + 2) / 2 in y.
  EXPECT_EQ(centre.x, 15.0);
  EXPECT_EQ(centre.y, 1.0);
  model.GetBoundingBox(hi, lo, 2 | 4);  // nothing left: untouched
  EXPECT_EQ(lo.x, 10.0);
}

// Draws every shape in two passes, 10 apart in x.
class TwoPassModelar : public CO3duGLModelar {
 public:
  // A nonzero return asks for another pass, so pass 0 returns 1 and pass 1 ends the shape. The
  // offset is assigned, not added, and must not reach the shape's stored matrix.
  int PreDraw(_OfuPosition*&, OfuMatrix4x4& matrix, int pass) override {
    matrix.m[12] = pass == 0 ? -5 : 5;
    return pass == 0 ? 1 : 0;
  }
};

TEST(GlExtents, TheCentreIsMeasuredInEveryPassAndTheShapeStaysPut) {
  GlView view(32, 32, std::make_unique<TwoPassModelar>());
  ASSERT_TRUE(view.ready());
  _OfuPosition* shape = view.add(segment(O3DU_LINE_LIST, {0, 0, 0}, {2, 0, 0}));
  OfuVector3 centre;
  view.model().GetCenterPoint(centre, 0);
  // The segment covers -5 to -3 in the first pass and 5 to 7 in the second; the middle of the
  // union is 1.
  EXPECT_EQ(centre.x, 1.0);  // -5 .. 7
  OfuMatrix4x4 m;
  view.model().GetMatrix(shape, m);
  EXPECT_EQ(m.m[12], 0.0);
  OfuVector3 hi, lo;
  view.model().GetBoundingBox(hi, lo, 0);  // no hooks
  EXPECT_EQ(lo.x, 0.0);
}

TEST(GlFit, ACubeOfEdge100SetsFarTo1000AndFillsTheView) {
  GlView view(48, 48);
  ASSERT_TRUE(view.ready());
  CO3duGLModelar& model = view.model();
  view.add(cube(50, flat_material(0.8f, 0.8f, 0.8f)));
  model.SetCameraForAllView_Low(0);
  _R3idCamera camera;
  model.GetCamera(camera);
  EXPECT_NEAR(camera.farClip, 1000.0, 1e-9);
  EXPECT_EQ(camera.target.y, 0.0);
  EXPECT_LT(camera.eye.y, -50.0);
  // Kept because expect_fitted widens the camera; the second fit then starts from the first one's
  // result.
  const _R3idCamera fitted = camera;
  expect_fitted(view);
  model.SetCamera(fitted);
  model.SetCameraForAllView_Hi(0);
  model.GetCamera(camera);
  EXPECT_NEAR(camera.farClip, 1000.0, 1e-9);
  expect_fitted(view);
}

TEST(GlFit, AModelSmallerThanTheNearDistanceStaysInFrontOfTheEye) {
  GlView view(48, 48);
  ASSERT_TRUE(view.ready());
  CO3duGLModelar& model = view.model();
  view.add(cube(0.1, flat_material(0.8f, 0.8f, 0.8f)));
  // The second round starts from the camera the first one left, so the distance must also hold
  // when fitting again.
  for (const bool high : {false, true}) {
    if (high) model.SetCameraForAllView_Hi(0);
    else model.SetCameraForAllView_Low(0);
    _R3idCamera camera;
    model.GetCamera(camera);
    const double dx = camera.target.x - camera.eye.x, dy = camera.target.y - camera.eye.y,
                 dz = camera.target.z - camera.eye.z;
    EXPECT_GE(std::sqrt(dx * dx + dy * dy + dz * dz), 2 * camera.nearClip - 1e-9) << high;
    EXPECT_LT(camera.eye.y, camera.target.y) << "the eye stays on its side of the target";
    view.draw();
    // A diffuse of 0.8 gives 0.8 * 255 = 204 in each channel, compared without tolerance.
    EXPECT_EQ(view.pixel(24, 24), (Rgb{204, 204, 204})) << "the cube is seen at the centre";
  }
}

TEST(GlFit, TheAxonometricFitFillsTheView) {
  GlView view(48, 48);
  ASSERT_TRUE(view.ready());
  CO3duGLModelar& model = view.model();
  _OfuPosition* box = view.add(cube(20, flat_material(0.8f, 0.8f, 0.8f)));
  OfuMatrix4x4 m;
  m.m[12] = 30;
  m.m[14] = -10;
  model.SetMatrix(box, m);
  _R3idAxoCamera axo;
  model.GetAxoCamera(axo);
  axo.eye = OfuVector3(30 - 100, -10 - 100, -10 + 80);
  axo.target = OfuVector3(30, -10, -10);
  // Far too wide on purpose: the cube's edge is 40 and its diagonal about 69, so a height below
  // 100 proves that the fit shrank the view.
  axo.width = axo.height = 500;
  model.SetAxoCamera(axo);
  model.SetCameraForAllView_Hi(0);
  model.GetAxoCamera(axo);
  EXPECT_LT(axo.height, 100.0);
  // The view is square, so the fitted width and height must agree.
  EXPECT_NEAR(axo.width, axo.height, 1e-9);
  expect_fitted(view);
}

TEST(GlFit, AnEmptyModelLeavesAUsableCamera) {
  GlView view(32, 32);
  ASSERT_TRUE(view.ready());
  CO3duGLModelar& model = view.model();
  _R3idCamera before, after;
  model.GetCamera(before);
  model.SetCameraForAllView_Hi(0);
  model.GetCamera(after);
  EXPECT_LT(after.nearClip, after.farClip);
  EXPECT_EQ(after.eye.y, before.eye.y);
  _R3idAxoCamera axo;
  model.GetAxoCamera(axo);
  axo.target = OfuVector3(0, 1, 0);
  model.SetAxoCamera(axo);
  model.SetCameraForAllView_Low(0);
  _R3idAxoCamera axoAfter;
  model.GetAxoCamera(axoAfter);
  // With nothing to fit, the axonometric size stays as it was set.
  EXPECT_EQ(axoAfter.height, axo.height);
  EXPECT_EQ(model.GetCameraMode(), 1);
  // A single point: the far plane stays beyond the near one.
  view.add(segment(O3DU_POINTS, {1, 2, 3}, {1, 2, 3}));
  // Returns to the perspective camera, as the steps above left the axonometric mode on. Both
  // vertices of the added set coincide, so the model has an extent of zero in every direction.
  model.SetCamera(before);
  model.SetCameraForAllView_Low(0);
  model.GetCamera(after);
  EXPECT_LT(after.nearClip, after.farClip);
}

}  // namespace

// The view and perspective matrices against what GLU leaves in a real
// OpenGL context.
#include "lib3d/math/o3du_math_matrix.h"
#include "platform/gl/egl_context.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <numbers>

namespace {

namespace gl = platform::gl;

class GluMatrices : public testing::Test {
 protected:
  void SetUp() override {
    context_ = gl::Context::create();
    surface_ = gl::Surface::create(4, 4);
    ASSERT_TRUE(context_ && surface_) << gl::last_error();
    ASSERT_TRUE(gl::make_current(*context_, *surface_)) << gl::last_error();
  }
  void TearDown() override { gl::release_current(); }

  // gluLookAt with +Z up, after a move of shift along the view's z.
  static void glu_view(const OfuVector3& eye, const OfuVector3& target, double shift, double out[16]) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0, 0, shift);
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, 0, 0, 1);
    glGetDoublev(GL_MODELVIEW_MATRIX, out);
  }

  std::unique_ptr<gl::Context> context_;
  std::unique_ptr<gl::Surface> surface_;
};

struct View {
  OfuVector3 eye;
  OfuVector3 target;
};

const View kViews[] = {
    {{0, -1, 0}, {0, 0, 0}},
    {{10, 3, 2}, {-4, 7, 0.5}},
    {{-5, -5, 8}, {1, 2, -3}},
    {{2, 0, 0}, {-3, 0, 0}},
    {{0.5, 0.25, -6}, {0, 1, 4}},
};

TEST_F(GluMatrices, LookAtEqualsGluLookAt) {
  for (double shift : {0.0, 1.0, -2.5}) {
    for (const View& v : kViews) {
      OfuMatrix4x4 ours;
      R3idLookAtMatrix(v.eye, v.target, shift, ours);
      double glu[16];
      glu_view(v.eye, v.target, shift, glu);
      for (int k = 0; k < 16; ++k) {
        EXPECT_NEAR(ours.m[k], glu[k], 1e-6) << "element " << k << " eye " << v.eye.x << " shift " << shift;
      }
    }
  }
}

// Our projection keeps its own depth range (0 at the shift, 1 at infinity),
// so the comparison is on where points land across the window: x and y
// after the division, which gluPerspective's aspect 1 fixes.
TEST_F(GluMatrices, PerspectiveProjectsPointsWhereGluPerspectiveDoes) {
  const double shift = 1.0;
  for (double fieldOfView : {30.0, 60.0, 90.0}) {
    for (const View& v : kViews) {
      _R3idCamera camera;
      camera.eye = v.eye;
      camera.target = v.target;
      camera.fieldOfView = fieldOfView;
      OfuMatrix4x4 ours;
      CO3duMathMatrix::GetPerspectiveMatrix(camera, shift, ours);

      double view[16], projection[16];
      glu_view(v.eye, v.target, shift, view);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      gluPerspective(fieldOfView, 1.0, 0.5, 1000.0);
      glGetDoublev(GL_PROJECTION_MATRIX, projection);

      // Points in front of the eye, spread across the view.
      const double dx = v.target.x - v.eye.x, dy = v.target.y - v.eye.y, dz = v.target.z - v.eye.z;
      for (double s : {1.5, 2.5, 4.0}) {
        for (double o : {-0.3, 0.0, 0.2}) {
          const double p[4] = {v.eye.x + s * dx + o, v.eye.y + s * dy - o, v.eye.z + s * dz + 0.5 * o, 1};
          double eyeSpace[4] = {0, 0, 0, 0}, clip[4] = {0, 0, 0, 0};
          for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) eyeSpace[r] += view[4 * c + r] * p[c];
          }
          for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) clip[r] += projection[4 * c + r] * eyeSpace[c];
          }
          OfuVector3 q(p[0], p[1], p[2]);
          ours.TransformPoint(q);
          EXPECT_NEAR(q.x, clip[0] / clip[3], 1e-6) << "fov " << fieldOfView << " s " << s << " o " << o;
          EXPECT_NEAR(q.y, clip[1] / clip[3], 1e-6) << "fov " << fieldOfView << " s " << s << " o " << o;
        }
      }
    }
  }
}

}  // namespace

// Plain shapes are drawn from batches of world-space vertices made once and
// kept between frames: whatever changes a member after a frame (its matrix,
// material, visibility, transparency, removal, a new shape) must show on
// the next frame, members must keep their own matrices and lighting, and
// shapes in one batch must not disturb those in another. A shape's equal
// vertices are kept once: that must change no pixel.
#include "tests/lib3d/gl_test_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <tuple>
#include <vector>

namespace {

using lib3d_test::flat_material;
using lib3d_test::GlView;
using lib3d_test::kBlack;
using lib3d_test::kLitGreen;
using lib3d_test::kLitRed;
using lib3d_test::near;
using lib3d_test::Rgb;

::testing::AssertionResult Is(const Rgb& got, const Rgb& want) {
  if (near(got, want, 4)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got[0] << "," << got[1] << "," << got[2];
}

OfuMatrix4x4 moved(double x, double z) {
  OfuMatrix4x4 m;
  m.m[12] = x;
  m.m[14] = z;
  return m;
}

// A quad facing the camera, placed by its matrix (the stored vertices stay
// round the origin).
CO3duPrimitive placed_quad(double x, double z, const _OfuMaterial& material) {
  CO3duPrimitive p = lib3d_test::facing_quad(0, 0.5, material);
  p.m_matrix = moved(x, z);
  return p;
}

// Three quads at window x 10, 32 and 54 (y 32), after enough shapes out of
// sight that they share no batch with the first ones.
struct Row {
  explicit Row(GlView& view) : view(view) {
    for (int i = 0; i < 12000; ++i) view.add(placed_quad(1000 + i, 0, flat_material(0.8f, 0.2f, 0.2f)));
    for (int i = 0; i < 3; ++i) shapes.push_back(view.add(placed_quad(1.5 * (i - 1), 0, flat_material(0.8f, 0.2f, 0.2f))));
  }
  void change(int i, CO3duPrimitive primitive, long parts) { view.model().ChangePrimitive(shapes[i], primitive, parts); }

  GlView& view;
  std::vector<_OfuPosition*> shapes;
};

// A ball of fan faces, as items are made: smooth (a corner's normal points
// from the centre, so neighbouring faces share their corners), in bands of
// red and green. With vertex colours, each face's corners take a colour of
// the face's own, so that faces share no corner.
struct Ball {
  static constexpr int kSlices = 12;
  static constexpr int kStacks = 8;
  double radius = 1;
  bool coloured = false;

  // The corner on ring r (0 and kStacks the poles) at slice j.
  _R3idVertex corner(int r, int j) const {
    double n[3] = {0, 0, r == 0 ? 1.0 : -1.0};
    if (r > 0 && r < kStacks) {
      const double theta = std::numbers::pi * r / kStacks, phi = 2 * std::numbers::pi * (j % kSlices) / kSlices;
      n[0] = std::sin(theta) * std::cos(phi);
      n[1] = std::sin(theta) * std::sin(phi);
      n[2] = std::cos(theta);
    }
    _R3idVertex v;
    v.position = OfuVector3(radius * n[0], radius * n[1], radius * n[2]);
    v.normal = OfuVector3(n[0], n[1], n[2]);
    return v;
  }
  // Faces in order, counter-clockwise from outside.
  std::vector<CO3duTrianglePolys> faces() const {
    std::vector<CO3duTrianglePolys> out;
    for (int s = 0; s < kStacks; ++s) {
      for (int j = 0; j < kSlices; ++j) {
        CO3duTrianglePolys face;
        face.m_type = O3DU_TRIANGLE_FAN;
        face.m_material = s % 2 == 0 ? flat_material(0.8f, 0.2f, 0.2f) : flat_material(0.2f, 0.8f, 0.2f);
        const std::pair<int, int> corners[4] = {{s, j}, {s + 1, j}, {s + 1, j + 1}, {s, j + 1}};
        for (auto [r, k] : corners) {
          if ((r == 0 && k == j + 1) || (r == kStacks && k == j + 1)) continue;  // a pole once
          _R3idVertex v = corner(r, k);
          if (coloured) v.color = {0.3f + 0.3f * static_cast<float>(j % 3), 0.5f, 0.9f, 1};
          face.m_vertexList.Add(v);
        }
        if (coloured) face.m_materialMode = O3DU_VERTEX_COLOR;
        out.push_back(face);
      }
    }
    return out;
  }
  // Distinct corners of faces that draw alike: the vertices a batch keeps
  // for the ball as one shape.
  int distinct_corners() const {
    std::set<std::tuple<int, int, int, int>> seen;  // band, ring, slice, colour
    for (int s = 0; s < kStacks; ++s) {
      for (int j = 0; j < kSlices; ++j) {
        for (auto [r, k] : {std::pair{s, j}, {s + 1, j}, {s + 1, j + 1}, {s, j + 1}}) {
          const bool pole = r == 0 || r == kStacks;
          seen.insert({s % 2, r, pole ? 0 : k % kSlices, coloured ? j % 3 : 0});
        }
      }
    }
    return static_cast<int>(seen.size());
  }
  CO3duPrimitive shape(double x) const {
    CO3duPrimitive p;
    for (const CO3duTrianglePolys& face : faces()) p.m_polygonList.Add(face);
    p.m_matrix = moved(x, 0);
    return p;
  }
};

int batch_vertices(GlView& view) {
  int vertices = 0;
  for (const auto& batch : view.model().m_structure.m_batches.All())
    for (const CO3duGLBatchRange& range : batch->ranges) vertices += range.end - range.start + 1;
  return vertices;
}

long lit_pixels(const GlView& view) {
  long lit = 0;
  for (int y = 0; y < view.height(); ++y)
    for (int x = 0; x < view.width(); ++x) lit += view.pixel(x, y) != kBlack;
  return lit;
}

TEST(GlBatches, AShapesSharedVerticesAreKeptOnceWithTheSamePixels) {
  for (const bool coloured : {false, true}) {
    SCOPED_TRACE(coloured ? "vertex colours" : "materials");
    const Ball ball{1.2, coloured};
    GlView welded(64, 64), apart(64, 64);
    ASSERT_TRUE(welded.ready() && apart.ready());
    welded.add(ball.shape(0));
    // Each face a shape of its own: nothing to share.
    int corners = 0;
    for (const CO3duTrianglePolys& face : ball.faces()) {
      CO3duPrimitive p;
      p.m_polygonList.Add(face);
      apart.add(p);
      corners += face.m_vertexList.GetSize();
    }
    welded.draw();
    apart.draw();
    EXPECT_EQ(batch_vertices(welded), ball.distinct_corners());
    EXPECT_EQ(batch_vertices(apart), corners);
    EXPECT_GT(lit_pixels(welded), 500);
    EXPECT_TRUE(welded.frame() == apart.frame());
  }
}

// n x n small fan quads over the middle of the view, facing the camera;
// neighbours share their corners unless coloured, where the four faces at a
// corner each give it a colour of their own.
std::vector<CO3duTrianglePolys> grid_faces(int n, bool coloured) {
  std::vector<CO3duTrianglePolys> out;
  const double step = 3.0 / n;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      CO3duTrianglePolys face;
      face.m_type = O3DU_TRIANGLE_FAN;
      face.m_material = flat_material(0.8f, 0.2f, 0.2f);
      for (auto [a, b] : {std::pair{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}}) {
        _R3idVertex v;
        v.position = OfuVector3(-1.5 + a * step, 0, -1.5 + b * step);
        v.normal = OfuVector3(0, -1, 0);
        if (coloured) v.color = {0.3f + 0.4f * static_cast<float>(i % 2), 0.5f, 0.3f + 0.4f * static_cast<float>(j % 2), 1};
        face.m_vertexList.Add(v);
      }
      if (coloured) face.m_materialMode = O3DU_VERTEX_COLOR;
      out.push_back(face);
    }
  }
  return out;
}

TEST(GlBatches, AShapeOfMoreCornersThanShortIndicesNameDrawsAsItsFacesApart) {
  // Kept apart by their colours, its vertices need 32-bit indices; shared,
  // they fit 16 bits again.
  for (const auto& [coloured, indexType] : {std::pair{true, GL_UNSIGNED_INT}, {false, GL_UNSIGNED_SHORT}}) {
    SCOPED_TRACE(coloured ? "vertex colours" : "shared corners");
    const std::vector<CO3duTrianglePolys> faces = grid_faces(131, coloured);
    ASSERT_GT(4 * faces.size(), 0x10000u);
    GlView whole(64, 64), apart(64, 64);
    ASSERT_TRUE(whole.ready() && apart.ready());
    CO3duPrimitive shape;
    for (const CO3duTrianglePolys& face : faces) {
      shape.m_polygonList.Add(face);
      CO3duPrimitive p;
      p.m_polygonList.Add(face);
      apart.add(p);
    }
    whole.add(shape);
    whole.draw();
    apart.draw();
    const auto& batches = whole.model().m_structure.m_batches.All();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0]->indexType, static_cast<GLenum>(indexType));
    EXPECT_GT(lit_pixels(whole), 1000);
    EXPECT_TRUE(whole.frame() == apart.frame());
  }
}

TEST(GlBatches, AChangedMemberRedrawsAsIfMadeAnew) {
  // Two balls sharing a batch; after each change to the first, the picture
  // must be the one of a view made with both as they now are.
  Ball first{0.9}, second{0.9, true};
  CO3duPrimitive a = first.shape(-1), b = second.shape(1);
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  _OfuPosition* changed = view.add(a);
  view.add(b);
  view.draw();
  const auto same_as_new = [&](const char* what) {
    GlView fresh(64, 64);
    ASSERT_TRUE(fresh.ready());
    fresh.add(a);
    fresh.add(b);
    fresh.draw();
    EXPECT_TRUE(view.frame() == fresh.frame()) << what;
    EXPECT_GT(lit_pixels(view), 400) << what;
  };
  same_as_new("first picture");

  a.m_matrix = moved(-1.1, 0.4);
  view.model().SetMatrix(changed, a.m_matrix);
  view.draw();
  same_as_new("moved");

  for (int i = 0; i < a.m_polygonList.GetSize(); ++i) a.m_polygonList[i].m_material = flat_material(0.2f, 0.2f, 0.8f);
  view.model().ChangePrimitive(changed, a, O3DU_PART_MATERIAL);
  view.draw();
  same_as_new("recoloured");

  // Smaller, with per-vertex colours: other vertices to share.
  first = Ball{0.6, true};
  CO3duPrimitive smaller = first.shape(0);
  smaller.m_matrix = a.m_matrix;
  a = smaller;
  view.model().ChangePrimitive(changed, a, O3DU_PART_GEOMETRY | O3DU_PART_MATERIAL);
  view.draw();
  same_as_new("new geometry");
  EXPECT_EQ(batch_vertices(view), first.distinct_corners() + second.distinct_corners());
}

TEST(GlBatches, ChangesToAMemberAfterAFrameShowOnTheNextFrame) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  Row row(view);
  view.draw();
  for (int x : {10, 32, 54}) EXPECT_TRUE(Is(view.pixel(x, 32), kLitRed)) << x;

  // Moved up by its matrix: about 18 pixels.
  OfuMatrix4x4 up = moved(0, 1.2);
  view.model().SetMatrix(row.shapes[1], up);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kBlack));
  EXPECT_TRUE(Is(view.pixel(32, 14), kLitRed));

  // Recoloured; the others keep their colour.
  row.change(0, placed_quad(-1.5, 0, flat_material(0.2f, 0.8f, 0.2f)), O3DU_PART_MATERIAL);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(10, 32), kLitGreen));
  EXPECT_TRUE(Is(view.pixel(54, 32), kLitRed));
  EXPECT_TRUE(Is(view.pixel(32, 14), kLitRed));

  // Hidden, then shown again.
  CO3duPrimitive hidden = placed_quad(1.5, 0, flat_material(0.8f, 0.2f, 0.2f));
  hidden.m_drawMode = O3DU_DRAW_HIDDEN;
  row.change(2, hidden, O3DU_PART_DRAW_MODE);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(54, 32), kBlack));
  EXPECT_TRUE(Is(view.pixel(10, 32), kLitGreen));
  hidden.m_drawMode = 0;
  row.change(2, hidden, O3DU_PART_DRAW_MODE);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(54, 32), kLitRed));

  // Made half transparent: blended over the black background.
  row.change(0, placed_quad(-1.5, 0, flat_material(0.2f, 0.8f, 0.2f, 0.5f)), O3DU_PART_MATERIAL);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(10, 32), (Rgb{26, 102, 26})));
  // And opaque again.
  row.change(0, placed_quad(-1.5, 0, flat_material(0.2f, 0.8f, 0.2f)), O3DU_PART_MATERIAL);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(10, 32), kLitGreen));

  // Its vertices moved by MoveShape (its matrix stays).
  OfuMatrix4x4 down = moved(0, -2.4);
  view.model().MoveShape(row.shapes[1], down);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 14), kBlack));
  EXPECT_TRUE(Is(view.pixel(32, 50), kLitRed));

  // Removed; a new shape takes the place.
  view.model().RemoveShapeAt(row.shapes[1]);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 50), kBlack));
  view.add(placed_quad(0, 0, flat_material(0.2f, 0.8f, 0.2f)));
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kLitGreen));
  EXPECT_TRUE(Is(view.pixel(10, 32), kLitGreen));
  EXPECT_TRUE(Is(view.pixel(54, 32), kLitRed));
}

TEST(GlBatches, MembersAreLitThroughTheirOwnMatrices) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  // A cube turned 45 degrees about z shows two faces at 45 degrees to the
  // headlight: each lit at cos 45 of its colour. Its normals must turn
  // with it: unturned, one face would face the light and the other lie
  // edge-on and stay black.
  CO3duPrimitive cube = lib3d_test::cube(0.5f, flat_material(0.8f, 0.2f, 0.2f));
  const double c = std::sqrt(0.5);
  cube.m_matrix.m[0] = c;
  cube.m_matrix.m[1] = c;
  cube.m_matrix.m[4] = -c;
  cube.m_matrix.m[5] = c;
  view.add(cube);
  // Sheared (x grows with y) in its own plane y = 0: its points stay, and
  // its normal, turned by the inverse transpose, still faces the light.
  // Turned by the matrix itself it would lean 45 degrees away.
  CO3duPrimitive flat = placed_quad(1.5, 0, flat_material(0.8f, 0.2f, 0.2f));
  flat.m_matrix.m[4] = 1;
  view.add(flat);
  view.draw();
  const Rgb side{144, 36, 36};
  EXPECT_TRUE(Is(view.pixel(27, 32), side));
  EXPECT_TRUE(Is(view.pixel(37, 32), side));
  EXPECT_TRUE(Is(view.pixel(54, 32), kLitRed));
}

}  // namespace

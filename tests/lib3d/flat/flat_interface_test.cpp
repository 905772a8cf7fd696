// The flat interface driven as a caller would, its results inspected by
// writing the model as an OM3 file and reading it into a container of our
// own.

#include "kobu3d/o3dx.h"
#include "kobu3d/offscreen_dc.h"
#include "lib3d/gl/gl_modelar.h"
#include "lib3d/io/o3du_read_mesh3.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// One shape as read back: the vertices of all its triangle sets in one list, and one material for
// each set.
struct Shape {
  std::vector<OfuVector3> points;
  std::vector<_OfuMaterial> materials;
  // The bounds start far outside any coordinate used here. A shape without points would return
  // 1e300, but saved_shapes leaves such shapes out.
  double min_z() const {
    double z = 1e300;
    for (const OfuVector3& p : points) z = std::min(z, p.z);
    return z;
  }
  double max_z() const {
    double z = -1e300;
    for (const OfuVector3& p : points) z = std::max(z, p.z);
    return z;
  }
  double min_x() const {
    double x = 1e300;
    for (const OfuVector3& p : points) x = std::min(x, p.x);
    return x;
  }
};

// Gives each test a fresh table with one open model at handle 0 and a 32 x 32 offscreen context.
// Results are checked through saved_shapes, which sends the model through a file into a separate
// reader, so looking at the model doesn't change it and can be repeated after each step.
class FlatInterface : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first so that models or a shared primitive left by an earlier test are dropped; the
    // check for handle 0 below depends on it.
    O3dxCreate();
    dc_ = Kobu3dOpenOffscreenDC(32, 32);
    ASSERT_NE(dc_, nullptr);
    handle_ = O3dxOpen(dc_);
    ASSERT_EQ(handle_, 0);
  }
  void TearDown() override {
    // The models are released while the context they were opened with still exists.
    O3dxDelete();
    Kobu3dCloseOffscreenDC(dc_);
  }

  // The model's shapes in drawing order, as an OM3 file gives them back.
  std::vector<Shape> saved_shapes() {
    const std::string file = (dir_.path() / "model.om3").string();
    EXPECT_EQ(O3dxWrite(handle_, file.c_str()), 1);
    CO3duGLModelar reader;
    // The reader needs its context before the file is read into it.
    EXPECT_EQ(reader.Initialize(dc_), 1);
    CO3duPosList positions;
    EXPECT_EQ(CO3duReadMesh3::ReadFile(reader, file.c_str(), positions, 0), 1);
    std::vector<Shape> shapes;
    for (int i = 0; i < positions.GetSize(); ++i) {
      CO3duPrimitive primitive;
      reader.GetPrimitive(positions[i], primitive, O3DU_PART_ALL);
      Shape shape;
      // The sets of a primitive are flattened into one shape, so the tests don't depend on how the
      // faces were divided into sets.
      for (int s = 0; s < primitive.m_polygonList.GetSize(); ++s) {
        const CO3duTrianglePolys& set = primitive.m_polygonList[s];
        shape.materials.push_back(set.m_material);
        for (int v = 0; v < set.m_vertexList.GetSize(); ++v) shape.points.push_back(set.m_vertexList[v].position);
      }
      // Entries without vertices are skipped, so the number of shapes counts only those with
      // something to draw.
      if (!shape.points.empty()) shapes.push_back(shape);
    }
    return shapes;
  }

  test_support::TempDir dir_;
  O3duDC dc_ = nullptr;
  long handle_ = -1;
};

// Corners of a 2 x 2 square around the origin as x, y pairs, counter-clockwise.
const double kSquare[8] = {-1, -1, 1, -1, 1, 1, -1, 1};

TEST_F(FlatInterface, ExtrusionsStandBetweenTheirPointsOrStayFlat) {
  const double origin[3] = {0, 0, 0};
  const double up[3] = {0, 0, 3};
  ASSERT_NE(O3dxAddExtruded(handle_, kSquare, 4, origin, up), nullptr);
  std::vector<Shape> shapes = saved_shapes();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_DOUBLE_EQ(shapes[0].min_z(), 0.0);
  EXPECT_DOUBLE_EQ(shapes[0].max_z(), 3.0);
  for (const OfuVector3& p : shapes[0].points) {
    // Besides the bounds, each vertex has to lie on one of the two end faces, so no points may
    // appear between them.
    EXPECT_TRUE(p.z == 0.0 || p.z == 3.0) << p.z;
    EXPECT_DOUBLE_EQ(std::abs(p.x), 1.0);
  }
}

TEST_F(FlatInterface, MissingFileReadsAsNoShape) {
  EXPECT_EQ(O3dxRead(handle_, (dir_.path() / "missing.om3").c_str()), nullptr);
  // Also shows that a model without shapes can still be written and read back.
  EXPECT_EQ(saved_shapes().size(), 0u);
}

TEST_F(FlatInterface, CoincidentEndsKeepBothFacesInThePlane) {
  // Both ends are the same point, so there is no direction to extrude along. The shape is still
  // added, but it lies at z = 0 and not at the height 2 of the given point.
  const double at[3] = {2, 2, 2};
  ASSERT_NE(O3dxAddExtruded(handle_, kSquare, 4, at, at), nullptr);
  const std::vector<Shape> shapes = saved_shapes();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].min_z(), 0.0);
  EXPECT_EQ(shapes[0].max_z(), 0.0);
}

TEST_F(FlatInterface, HoleExtrusionMovesOutlineAndHolesAlongX) {
  // A 4 x 4 square with a 2 x 2 hole, run from x = 1 to x = 6.
  const double rings[16] = {-2, -2, 2, -2, 2, 2, -2, 2, -1, -1, -1, 1, 1, 1, 1, -1};
  // Points per ring, the outline first and then the hole: 4 + 4 points use up the 16 numbers
  // above.
  const long counts[2] = {4, 4};
  const double from[3] = {1, 0, 0};
  const double to[3] = {6, 0, 0};
  ASSERT_NE(O3dxAddHoleExtruded(handle_, rings, counts, 2, from, to), nullptr);
  const std::vector<Shape> shapes = saved_shapes();
  ASSERT_EQ(shapes.size(), 1u);
  bool inner = false;
  for (const OfuVector3& p : shapes[0].points) {
    // The extrusion runs along x, so the flat outline is turned into the y-z plane and x can only
    // be that of one of the ends.
    EXPECT_TRUE(p.x == 1.0 || p.x == 6.0) << p.x;
    EXPECT_LE(std::abs(p.y), 2.0);
    // Only a corner of the 2 x 2 hole has both y and z at distance 1; the outline's corners lie at
    // 2.
    inner = inner || (std::abs(p.y) == 1.0 && std::abs(p.z) == 1.0);
  }
  EXPECT_TRUE(inner) << "the hole's corners are part of the solid";
}

TEST_F(FlatInterface, PolyPolygonTakesItsRingsAsGivenAndRefusesBadCounts) {
  // Seven points of three numbers: a 4 x 4 square at z = 1, followed by a triangle inside it that
  // runs in the same direction as the square.
  const double points[21] = {0, 0, 1, 4, 0, 1, 4, 4, 1, 0, 4, 1, 1, 1, 1, 2, 1, 1, 1, 2, 1};
  const long counts[2] = {4, 3};
  ASSERT_NE(O3dxAddPolyPolygon(handle_, points, counts, 2), nullptr);
  const std::vector<Shape> shapes = saved_shapes();
  ASSERT_EQ(shapes.size(), 1u);
  for (const OfuVector3& p : shapes[0].points) {
    bool given = false;
    // Each vertex must match an input point exactly, so the triangulation may neither add points
    // nor round them.
    for (int i = 0; i < 7; ++i) given = given || (p.x == points[3 * i] && p.y == points[3 * i + 1] && p.z == 1.0);
    EXPECT_TRUE(given) << p.x << ", " << p.y << ", " << p.z;
  }

  const long empty[1] = {0};
  const long negative[2] = {4, -3};
  // In turn a missing count array, no rings, a ring without points and a negative count. The shape
  // count at the end shows that none of these calls left a partial shape behind.
  EXPECT_EQ(O3dxAddPolyPolygon(handle_, points, nullptr, 1), nullptr);
  EXPECT_EQ(O3dxAddPolyPolygon(handle_, points, counts, 0), nullptr);
  EXPECT_EQ(O3dxAddPolyPolygon(handle_, points, empty, 1), nullptr);
  EXPECT_EQ(O3dxAddPolyPolygon(handle_, points, negative, 2), nullptr);
  EXPECT_EQ(O3dxAddHoleExtruded(handle_, points, negative, 2, points, points + 3), nullptr);
  EXPECT_EQ(saved_shapes().size(), 1u);
}

TEST_F(FlatInterface, AlphaAndMaterialSetColourAndDrawingOrder) {
  const double left[3] = {-5, 0, 0};
  const double left_top[3] = {-5, 0, 1};
  const double right[3] = {5, 0, 0};
  const double right_top[3] = {5, 0, 1};
  _OfuPosition* a = O3dxAddExtruded(handle_, kSquare, 4, left, left_top);
  _OfuPosition* b = O3dxAddExtruded(handle_, kSquare, 4, right, right_top);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);

  // The return type is a pointer but the success value is the number 1, so the result must not be
  // used as a position.
  EXPECT_EQ(O3dxSetAlpha(handle_, a, 0.5), reinterpret_cast<_OfuPosition*>(1));
  std::vector<Shape> shapes = saved_shapes();
  ASSERT_EQ(shapes.size(), 2u);
  // Shape a covers x from -6 to -4 and b from 4 to 6, so the sign of the smallest x tells which
  // one comes first. The transparent shape has moved behind the opaque one.
  EXPECT_GT(shapes[0].min_x(), 0.0) << "the opaque shape first";
  for (const _OfuMaterial& m : shapes[1].materials) EXPECT_FLOAT_EQ(m.diffuse.a, 0.5f);

  EXPECT_NE(O3dxSetAlpha(handle_, a, 1.0), nullptr);
  shapes = saved_shapes();
  EXPECT_LT(shapes[0].min_x(), 0.0) << "opaque again: back to the head";

  const double colour[5] = {0.5, 0.25, 1.0, 0.75, 0.5};
  EXPECT_EQ(O3dxSetMaterial(handle_, a, colour, 0.2, 0.8, 0.4, 30), 1);
  shapes = saved_shapes();
  // The fourth value of the colour becomes the diffuse alpha, while the fifth decides the place in
  // the drawing order.
  EXPECT_GT(shapes[0].min_x(), 0.0) << "a fifth value below 1 puts the shape behind";
  for (const _OfuMaterial& m : shapes[1].materials) {
    // The colour is multiplied by the factors: diffuse red is 0.5 * 0.8 = 0.4, diffuse blue 1.0 *
    // 0.8 = 0.8 and ambient green 0.25 * 0.2 = 0.05. The specular factor 0.4 and the power 30 are
    // taken over directly.
    EXPECT_FLOAT_EQ(m.diffuse.r, 0.4f);
    EXPECT_FLOAT_EQ(m.diffuse.b, 0.8f);
    EXPECT_FLOAT_EQ(m.diffuse.a, 0.75f);
    EXPECT_FLOAT_EQ(m.ambient.g, 0.05f);
    EXPECT_FLOAT_EQ(m.specular.r, 0.4f);
    EXPECT_FLOAT_EQ(m.power, 30.0f);
  }
}

TEST_F(FlatInterface, PropertiesReportWhetherTheKeyIsThere) {
  const double origin[3] = {0, 0, 0};
  const double up[3] = {0, 0, 1};
  _OfuPosition* shape = O3dxAddExtruded(handle_, kSquare, 4, origin, up);
  EXPECT_EQ(O3dxSetProp(handle_, shape, 5, 42), 1);
  long value = -1;
  EXPECT_EQ(O3dxGetProp(handle_, shape, 5, value), 1);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(O3dxGetProp(handle_, shape, 6, value), 0);
  // A missing key overwrites the caller's variable with 0, so the earlier 42 is gone and only the
  // return value tells a stored 0 from an absent key.
  EXPECT_EQ(value, 0);
}

TEST_F(FlatInterface, DrawModeHidesAndMatrixMovesTheShape) {
  const double origin[3] = {0, 0, 0};
  const double up[3] = {0, 0, 1};
  _OfuPosition* shape = O3dxAddExtruded(handle_, kSquare, 4, origin, up);
  // The eye stands at y = -10 and looks at the middle of the column, so pixel (16, 16) of the 32 x
  // 32 view falls on it.
  const double camera[10] = {0, -10, 0.5, 0, 0, 0.5, 30, 1, 100, 1};
  O3dxSetCamera(handle_, camera);
  EXPECT_EQ(O3dxHitTest(handle_, 16, 16, dc_), shape);

  double shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  shift[12] = 20;  // far out to the right: translation in the fourth row
  EXPECT_EQ(O3dxSetMatrix(handle_, shape, shift), 1);
  EXPECT_EQ(O3dxHitTest(handle_, 16, 16, dc_), nullptr);
  shift[12] = 0;
  // Setting the identity again brings the shape back to its old place, which shows that a new
  // matrix replaces the last one and isn't multiplied onto it.
  O3dxSetMatrix(handle_, shape, shift);
  EXPECT_EQ(O3dxHitTest(handle_, 16, 16, dc_), shape);

  EXPECT_EQ(O3dxSetDrawMode(handle_, shape, 0), 1);  // no longer pickable
  EXPECT_EQ(O3dxHitTest(handle_, 16, 16, dc_), nullptr);
}

TEST_F(FlatInterface, SharedPrimitiveCopiesShapesAndOutlivesTheModels) {
  EXPECT_EQ(O3dxAddPrimitive(handle_), nullptr);
  const double origin[3] = {0, 0, 0};
  const double up[3] = {0, 0, 1};
  _OfuPosition* shape = O3dxAddExtruded(handle_, kSquare, 4, origin, up);
  const long other = O3dxOpen(dc_);
  ASSERT_EQ(other, 1);
  // Takes a copy: the shape is removed from its own model below, and the primitive can still be
  // added afterwards.
  EXPECT_EQ(O3dxGetPrimitive(handle_, shape), 1);
  EXPECT_NE(O3dxAddPrimitive(other), nullptr);
  O3dxRemoveShapeAt(handle_, shape);
  EXPECT_EQ(saved_shapes().size(), 0u);

  O3dxDelete();  // the models go, the shared primitive stays
  handle_ = O3dxOpen(dc_);
  ASSERT_EQ(handle_, 0);
  EXPECT_NE(O3dxAddPrimitive(handle_), nullptr);
  EXPECT_EQ(saved_shapes().size(), 1u);
  // A new start forgets it.
  O3dxCreate();
  // O3dxCreate drops the shared primitive along with the models, whereas O3dxDelete above dropped
  // only the models.
  handle_ = O3dxOpen(dc_);
  EXPECT_EQ(O3dxAddPrimitive(handle_), nullptr);
}

TEST_F(FlatInterface, CreateReleasesOpenModels) {
  // A second model beside the fixture's one, so the release has more than a single handle to deal
  // with.
  EXPECT_EQ(O3dxOpen(dc_), 1);
  EXPECT_EQ(O3dxCreate(), 1);
  const double background[3] = {0, 0, 0};
  // Handle 0 was open until O3dxCreate, so the refusal shows that its model was released.
  EXPECT_EQ(O3dxSetBkColor(0, background), 0);
  EXPECT_EQ(O3dxOpen(dc_), 0);
}

TEST_F(FlatInterface, CameraFitAfterOpenShowsWhatIsAdded) {
  double camera[10] = {};
  ASSERT_EQ(O3dxGetCamera(handle_, camera), 1);
  // A new model already has a usable view: the eye and the target differ in at least one
  // coordinate, so there is a direction to look in.
  EXPECT_FALSE(camera[0] == camera[3] && camera[1] == camera[4] && camera[2] == camera[5]) << "eye on the target";
  EXPECT_GT(camera[8], camera[7]) << "far beyond near";
  // A building-sized column: the fresh camera's near plane lies 10 units out.
  const double outline[8] = {-20, -20, 20, -20, 20, 20, -20, 20};
  const double origin[3] = {0, 0, 0};
  const double up[3] = {0, 0, 40};
  _OfuPosition* shape = O3dxAddExtruded(handle_, outline, 4, origin, up);
  // Fitting changes the camera only; the hits at the centre and near the corner then show that the
  // column is neither clipped away nor small in the view.
  EXPECT_EQ(O3dxSetCameraForAllView(handle_, 0, dc_), 1);
  EXPECT_EQ(O3dxHitTest(handle_, 16, 16, dc_), shape);
  EXPECT_EQ(O3dxHitTest(handle_, 2, 2, dc_), shape) << "the column fills the view";
}

TEST_F(FlatInterface, InvalidHandlesDoNothing) {
  double array[21] = {};
  _OfuPosition* position = nullptr;
  long value = 0;
  // Each entry calls one function and is true when that function reports its own kind of failure,
  // 0 or null. They share one array of 21 numbers, enough for a light, which is the largest block
  // passed.
  const std::function<bool(long)> calls[] = {
      [&](long h) { return O3dxInitialize(h, dc_) == 0; },
      [&](long h) { return O3dxDrawModel(h, dc_) == 0; },
      [&](long h) { return O3dxRead(h, "x.om3") == nullptr; },
      [&](long h) { return O3dxWrite(h, (dir_.path() / "x.om3").c_str()) == 0; },
      [&](long h) { return O3dxAddPolyPolygon(h, array, &value, 1) == nullptr; },
      [&](long h) { return O3dxAddExtruded(h, array, 3, array, array + 3) == nullptr; },
      [&](long h) { return O3dxAddHoleExtruded(h, array, &value, 1, array, array) == nullptr; },
      [&](long h) { return O3dxGetPrimitive(h, position) == 0; },
      [&](long h) { return O3dxAddPrimitive(h) == nullptr; },
      [&](long h) { return O3dxRemoveShapeAt(h, position) == 0; },
      [&](long h) { return O3dxHitTest(h, 1, 1, dc_) == nullptr; },
      [&](long h) { return O3dxSetDrawMode(h, position, 2) == 0; },
      [&](long h) { return O3dxSetMatrix(h, position, array) == 0; },
      [&](long h) { return O3dxSetAlpha(h, position, 0.5) == nullptr; },
      [&](long h) { return O3dxSetMaterial(h, position, array, 1, 1, 1, 1) == 0; },
      [&](long h) { return O3dxSetProp(h, position, 1, 1) == 0; },
      [&](long h) { return O3dxGetProp(h, position, 1, value) == 0; },
      [&](long h) { return O3dxSetBkColor(h, array) == 0; },
      [&](long h) { return O3dxGetCamera(h, array) == 0; },
      [&](long h) { return O3dxSetCamera(h, array) == 0; },
      [&](long h) { return O3dxSetCameraForAllView(h, 0, dc_) == 0; },
      [&](long h) { return O3dxAnimationCamera(h, array, array, 0, dc_) == 0; },
      [&](long h) { return O3dxPanTilt(h, 1, 1) == 0; },
      [&](long h) { return O3dxDolly(h, 1, 1, 1, 0) == 0; },
      [&](long h) { return O3dxFly(h, 1, 1, 1, 0) == 0; },
      [&](long h) { return O3dxRoundDolly(h, 1, 1) == 0; },
      [&](long h) { return O3dxApproachCamera(h, 1, 1, 0.5, 0, dc_) == 0; },
      [&](long h) { return O3dxGetLight(h, 0, array) == 0; },
      [&](long h) { return O3dxSetLight(h, 0, array) == 0; },
  };
  // One handle below the range, one inside it that no test step has opened, and one just past the
  // end.
  for (long bad : {-1L, 1L, 16L}) {
    for (std::size_t i = 0; i < std::size(calls); ++i) EXPECT_TRUE(calls[i](bad)) << "call " << i << " handle " << bad;
  }
  // The calls that fill in a camera or a light must not write anything when the handle is refused.
  for (double v : array) EXPECT_EQ(v, 0.0);
  EXPECT_EQ(value, 0);
}

TEST_F(FlatInterface, LightsRoundTripWithTheirTypeAndSwitch) {
  double light[21] = {};
  // Multiples of a quarter are exact in single and double precision, so the values can be compared
  // with EXPECT_EQ after the round trip.
  for (int i = 1; i <= 12; ++i) light[i] = 0.25 * (i % 4);
  light[13] = 3;
  light[17] = -1;
  light[20] = 0.5;
  // Any type other than 0 comes back as 1, even a negative one. The switch is cut to a whole
  // number, so 1.9 gives 1 and 0.7 gives 0. The value 1e300 doesn't fit an integer, and converting
  // it directly would be undefined, yet it has to count as on.
  struct Case {
    double type, on;
    double type_back, on_back;
  } const cases[] = {{0.0, 1.0, 0.0, 1.0}, {0.5, 1.9, 1.0, 1.0}, {-2.0, 0.7, 1.0, 0.0}, {1.0, 1e300, 1.0, 1.0}};
  for (const Case& c : cases) {
    light[0] = c.type;
    light[19] = c.on;
    ASSERT_EQ(O3dxSetLight(handle_, 2, light), 1);
    double back[21] = {};
    ASSERT_EQ(O3dxGetLight(handle_, 2, back), 1);
    EXPECT_EQ(back[0], c.type_back) << c.type;
    EXPECT_EQ(back[19], c.on_back) << c.on;
    // Index 19 is left out because the switch may come back changed; it is compared with its own
    // expected value above.
    for (int i = 1; i <= 18; ++i) EXPECT_EQ(back[i], light[i]) << i;
    EXPECT_EQ(back[20], 0.5);
  }
}

}  // namespace

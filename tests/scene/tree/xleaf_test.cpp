/*
 * Checks single faces and faces that share an item's vertex pools. A face is given vertices, then
 * asked for area, normals, world points, depth, plane, drawing and hit tests. The pool tests copy
 * what the neighbours hold, change or free one face and compare again. ThreeFaces supplies one
 * flat and two smooth faces, FacingSquare a ready face with its trunk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/dc/raster_dc.h"
#include "scene/tree/xleaf.h"
#include "tests/scene/tree/facing_square.h"
#include "tests/scene/tree/scene_fixture.h"

namespace {

using scene_test::FacingSquare;
using scene_test::SceneFixture;
using scene_test::image;

TEST(XLeaf, VerticesGiveAreaNormalsAndColour) {
  SceneFixture s;
  XLeaves* item = SceneFixture::AddItem(s.NewTrunk("t"), "i");
  XLeaf face(item, 1000);
  EXPECT_EQ(face.colour, 0xFFFFFF);
  const ScenePoint rect[] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
  // A colour of -1 leaves the face's colour alone, while the 0x102030 below replaces it.
  face.SetVertices(rect, 4, -1, nullptr);
  EXPECT_EQ(face.vertex_count(), 4);
  EXPECT_DOUBLE_EQ(face.area(), 5000);
  EXPECT_EQ(face.colour, 0xFFFFFF);
  for (const ScenePoint& n : face.normals()) EXPECT_DOUBLE_EQ(n.z, 1);
  // The same rectangle listed the other way round must still give plus 5000, not a negative area.
  const ScenePoint clockwise[] = {{0, 0, 0}, {0, 50, 0}, {100, 50, 0}, {100, 0, 0}};
  face.SetVertices(clockwise, 4, 0x102030, nullptr);
  EXPECT_DOUBLE_EQ(face.area(), 5000);
  EXPECT_EQ(face.colour, 0x102030);
  // A count of 0 is ignored as a whole: the four vertices stay and the colour 5 is not taken.
  face.SetVertices(rect, 0, 5, nullptr);
  EXPECT_EQ(face.vertex_count(), 4);
  EXPECT_EQ(face.colour, 0x102030);
  face.FreeVertices();
  FacePlane plane;
  EXPECT_EQ(face.GetWorldPlane(&plane), 0);
  double largest = 0, smallest = 0;
  // Without vertices the outputs are still written: -1 and the largest double, the values from
  // which a search for maximum and minimum can start.
  EXPECT_EQ(face.ComputeDepth(&largest, &smallest), -1);
  EXPECT_EQ(largest, -1);
  EXPECT_EQ(smallest, std::numeric_limits<double>::max());
  EXPECT_EQ(face.DrawGdi(nullptr), 0);
  EXPECT_FALSE(face.HitTestScreen(0));
}

// x fills the low 32 bits and y the high ones. The step through uint32 keeps a negative x from
// spreading its sign over y: -1 would otherwise turn the high half to ones.
std::int64_t packed(int x, int y) { return static_cast<std::int64_t>(static_cast<std::uint32_t>(x)) | static_cast<std::int64_t>(y) << 32; }

TEST(XLeaf, DrawGdiFillsTheProjectedFaceAndDrawsNormalTicks) {
  FacingSquare f;
  platform::RasterDc dc(200, 200);
  // A null context returns 1 here, so the 0 for the freed face in the test above comes from its
  // lack of vertices.
  EXPECT_EQ(f.face->DrawGdi(nullptr), 1);
  EXPECT_NEAR(f.face->WorldPoints()[2].z, 50, 1e-9);
  EXPECT_EQ(f.face->DrawGdi(&dc), 1);
  const QImage& img = dc.image();
  const QRgb inside = img.pixel(100, 100);
  EXPECT_NE(inside & 0xFFFFFF, 0u);
  // Neither the black background nor the white of the ticks, so the pixel belongs to the shaded
  // fill.
  EXPECT_NE(inside & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(img.pixel(10, 10) & 0xFFFFFF, 0u);
  EXPECT_EQ(img.pixel(100, 60) & 0xFFFFFF, 0u);  // above the square, between the ticks
  // Counts white in a box of 11 by 16 pixels where a tick should pass; a lower bound of 8 leaves
  // room for how the line is rasterised.
  int white = 0;
  for (int y = 60; y < 76; ++y)
    for (int x = 70; x < 81; ++x) white += (img.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
  EXPECT_GE(white, 8);

  EXPECT_TRUE(f.face->HitTestScreen(packed(100, 100)));
  EXPECT_TRUE(f.face->HitTestScreen(packed(110, 90)));
  EXPECT_FALSE(f.face->HitTestScreen(packed(10, 10)));
  EXPECT_FALSE(f.face->HitTestScreen(packed(100, 60)));
}

TEST(XLeaf, DepthAndWorldPlane) {
  FacingSquare f;
  double largest = 0, smallest = 0;
  const double depth = f.face->ComputeDepth(&largest, &smallest);
  // The farthest corner lies 200 along x and 50 along both y and z: sqrt(45000), about 212.1.
  EXPECT_NEAR(depth, std::sqrt(200.0 * 200 + 50 * 50 + 50 * 50), 1e-9);
  EXPECT_EQ(largest, depth);
  FacePlane plane;
  ASSERT_EQ(f.face->GetWorldPlane(&plane), 1);
  EXPECT_NEAR(plane.point.x, 0, 1e-9);
  EXPECT_NEAR(plane.point.y, 50, 1e-9);
  EXPECT_NEAR(plane.point.z, -50, 1e-9);
  EXPECT_NEAR(plane.normal.x, -1, 1e-12);

  // Moving the trunk moves the face's world.
  f.trunk->head_record().position[0] = 100;
  f.trunk->UpdateWorldTransforms(0);
  // The shift of 100 makes it 300 along x, about 308.2, and null outputs are accepted. The normal
  // stays, since a move does not turn it.
  EXPECT_NEAR(f.face->ComputeDepth(nullptr, nullptr), std::sqrt(300.0 * 300 + 50 * 50 + 50 * 50), 1e-9);
  EXPECT_NEAR(f.face->world_normal().x, -1, 1e-12);
}

// Both overloads take the values out of the item's storage, so a snapshot stays fixed when the
// faces change later.
std::vector<ScenePoint> copy(const FacePoints& points) { return points.ToVector(); }

std::vector<ScenePoint> copy(const FaceNormals& normals) {
  std::vector<ScenePoint> out;
  for (const ScenePoint& n : normals) out.push_back(n);
  return out;
}

// Compares with ==, so -0.0 passes for 0.0. The size assertion leaves this helper before the loop
// could index past a shorter vector, but the calling test goes on.
void expect_same(const std::vector<ScenePoint>& got, const std::vector<ScenePoint>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].x, want[i].x) << what << " " << i;
    EXPECT_EQ(got[i].y, want[i].y) << what << " " << i;
    EXPECT_EQ(got[i].z, want[i].z) << what << " " << i;
  }
}

// Three faces of one item share its vertex pools: a flat triangle, a
// smooth quad and a smooth pentagon (in the plane z = 0).
struct ThreeFaces {
  SceneFixture s;
  // Initialised from s, which must therefore be declared first.
  XLeaves* item = SceneFixture::AddItem(s.NewTrunk("t"), "i");

  ThreeFaces() {
    const ScenePoint triangle[] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    const ScenePoint quad[] = {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}};
    // Unit vectors (0.36 + 0.64 = 1) that lean away from the polygon normal, so they cannot be
    // mistaken for the flat answer.
    const ScenePoint quad_normals[] = {{0.6, 0, 0.8}, {0, 0.6, 0.8}, {-0.6, 0, 0.8}, {0, -0.6, 0.8}};
    ScenePoint pentagon[5], pentagon_normals[5];
    for (int i = 0; i < 5; ++i) {
      const double a = 2 * kScenePi * i / 5;
      pentagon[i] = {30 * std::cos(a), 30 * std::sin(a), 0};
      pentagon_normals[i] = {0.6 * std::cos(a), 0.6 * std::sin(a), 0.8};
    }
    item->AddFace(triangle, 3, nullptr, nullptr, nullptr, 1000);
    item->AddFace(quad, 4, nullptr, quad_normals, nullptr, 1001);
    item->AddFace(pentagon, 5, nullptr, pentagon_normals, nullptr, 1002);
  }
};

TEST(XLeaf, FacesKeepTheirVerticesWhenANeighbourChangesItsCount) {
  // Both the first three corners and the full six run counter-clockwise, so either count has the
  // polygon normal (0, 0, 1) expected below.
  const ScenePoint hexagon[] = {{0, 0, 0}, {4, 0, 0}, {6, 2, 0}, {4, 4, 0}, {0, 4, 0}, {-2, 2, 0}};
  const ScenePoint tilted[] = {{0.6, 0, 0.8}, {0, 0.6, 0.8}, {-0.6, 0, 0.8},
                               {0, -0.6, 0.8}, {0.6, 0, 0.8}, {0, 0.6, 0.8}};
  struct Case {
    const char* what;
    int middle;        // the face that changes
    int count;         // its new vertex count, 0 frees them
    bool own_normals;  // given normals off the polygon normal
  };
  // The faces start with 3, 4 and 5 vertices, so the cases shrink 4 to 3, grow 4 to 6, 3 to 6 and
  // 5 to 6, and free the first and the middle face.
  const Case cases[] = {{"fewer, flat", 1, 3, false}, {"more, smooth", 1, 6, true}, {"more, flat", 0, 6, false},
                        {"first freed", 0, 0, false}, {"smooth freed", 1, 0, false}, {"last grows", 2, 6, true}};
  for (const Case& c : cases) {
    ThreeFaces f;
    std::vector<std::vector<ScenePoint>> points, normals;
    for (int i = 0; i < 3; ++i) {
      points.push_back(copy(f.item->face(i)->points()));
      normals.push_back(copy(f.item->face(i)->normals()));
    }
    XLeaf* changed = f.item->face(c.middle);
    if (c.count == 0)
      changed->FreeVertices();
    else
      changed->SetVertices(hexagon, c.count, -1, c.own_normals ? tilted : nullptr);
    for (int i = 0; i < 3; ++i) {
      if (i == c.middle) continue;
      expect_same(copy(f.item->face(i)->points()), points[static_cast<std::size_t>(i)], c.what);
      expect_same(copy(f.item->face(i)->normals()), normals[static_cast<std::size_t>(i)], c.what);
    }
    ASSERT_EQ(changed->vertex_count(), c.count) << c.what;
    expect_same(copy(changed->points()), {hexagon, hexagon + c.count}, c.what);
    const std::vector<ScenePoint> flat(static_cast<std::size_t>(c.count), ScenePoint{0, 0, 1});
    expect_same(copy(changed->normals()), c.own_normals ? std::vector<ScenePoint>(tilted, tilted + c.count) : flat,
                c.what);
  }
}

// The pool drops z only for faces wholly on z = +0.0: a face slightly off
// the plane, or on -0.0, reads back bit for bit, and freeing one of
// either layout leaves the others' points where they were.
TEST(XLeaf, PointsOffThePlaneKeepTheirZExactly) {
  SceneFixture s;
  XLeaves* item = SceneFixture::AddItem(s.NewTrunk("t"), "i");
  const ScenePoint on_plane[] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
  // Offsets far below drawing precision, down to the smallest step below zero that a double can
  // hold, which a tolerance test would flatten.
  const ScenePoint slightly_off[] = {{0, 0, 0}, {10, 0, 1e-13}, {0, 10, -4.9e-324}};
  const ScenePoint negative_zero[] = {{0, 0, -0.0}, {7, 0, -0.0}, {0, 7, -0.0}};
  const std::vector<std::vector<ScenePoint>> given = {
      {on_plane, on_plane + 3}, {slightly_off, slightly_off + 3}, {negative_zero, negative_zero + 3}};
  // Bytes are compared because -0.0 == 0.0 would hide a lost sign.
  const auto same_bits = [](const std::vector<ScenePoint>& got, const std::vector<ScenePoint>& want, int face) {
    ASSERT_EQ(got.size(), want.size()) << face;
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_EQ(std::memcmp(&got[i], &want[i], sizeof(ScenePoint)), 0) << face << " " << i;
  };
  for (int freed = 0; freed < 3; ++freed) {
    item->ClearFaces();
    for (int f = 0; f < 3; ++f) item->AddFace(on_plane, 3, nullptr, nullptr, nullptr, 1000 + f);
    // The faces start on the plane and get their real points afterwards, so two of them must
    // change layout while the others sit beside them.
    for (int f = 0; f < 3; ++f) item->face(f)->SetVertices(given[static_cast<std::size_t>(f)].data(), 3, -1, nullptr);
    for (int f = 0; f < 3; ++f) same_bits(copy(item->face(f)->points()), given[static_cast<std::size_t>(f)], f);
    item->face(freed)->FreeVertices();
    for (int f = 0; f < 3; ++f)
      if (f != freed) same_bits(copy(item->face(f)->points()), given[static_cast<std::size_t>(f)], f);
  }
}

TEST(XLeaf, FlatFacesAnswerThePolygonNormalUntilANormalIsSet) {
  ThreeFaces f;
  XLeaf* flat = f.item->face(0);
  const FaceNormals answered = flat->normals();
  ASSERT_EQ(answered.size(), 3u);
  for (const ScenePoint& n : answered) {
    EXPECT_NEAR(n.x, 0, 1e-12);
    EXPECT_NEAR(n.y, 0, 1e-12);
    EXPECT_NEAR(n.z, 1, 1e-12);
  }
  // The smooth quad keeps what it was given, turned into its frame.
  const FaceNormals quad = f.item->face(1)->normals();
  // A turn about z keeps x*x + y*y at 0.36, so |x| + |y| stays at least 0.6, whereas the polygon
  // normal would give 0.
  EXPECT_GT(std::fabs(quad[0].x) + std::fabs(quad[0].y), 0.5);
  const std::vector<ScenePoint> quad_before = copy(quad);

  const ScenePoint leaning{0.6, 0, 0.8};
  // Once vertex 1 has a normal of its own, vertices 0 and 2 must still read the polygon normal
  // exactly as before, and the smooth neighbour must not shift.
  flat->SetNormal(1, leaning);
  const FaceNormals now = flat->normals();
  expect_same({now[1]}, {leaning}, "set vertex");
  expect_same({now[0], now[2]}, {answered[0], answered[2]}, "other vertices");
  expect_same(copy(f.item->face(1)->normals()), quad_before, "neighbour");
}

TEST(XLeaf, ItemsBuiltOneAfterAnotherKeepTheirOwnVertices) {
  SceneFixture s;
  XTrunk* trunk = s.NewTrunk("t");
  XLeaves* items[] = {SceneFixture::AddItem(trunk, "a"), SceneFixture::AddItem(trunk, "b")};
  std::vector<std::vector<ScenePoint>> first_build;
  for (int k = 0; k < 2; ++k) {
    COBJECTA& r = items[k]->record();
    // 100 for the first item and 200 for the second, so the widths reveal whose vertices are read.
    r.sizes[0] = 100.0 * (k + 1);
    r.sizes[1] = r.sizes[2] = 50;
    items[k]->Build(nullptr);
    ASSERT_GT(items[k]->face_count(), 0);
  }
  for (int f = 0; f < items[0]->face_count(); ++f) first_build.push_back(copy(items[0]->face(f)->points()));
  double widest = 0;
  for (int f = 0; f < items[0]->face_count(); ++f)
    for (const ScenePoint& p : items[0]->face(f)->points()) widest = std::max(widest, std::fabs(p.x));
  EXPECT_NEAR(widest, 100, 1e-9);  // the first item's box, not the second's
  // Building the second again leaves the first's points where they were.
  items[1]->Build(nullptr);
  for (int f = 0; f < items[0]->face_count(); ++f)
    expect_same(copy(items[0]->face(f)->points()), first_build[static_cast<std::size_t>(f)], "first item");
}

TEST(XLeaf, WorldPointsAndInverseFollowTheItemAfterDrawing) {
  FacingSquare f;
  platform::RasterDc dc(200, 200);
  ASSERT_EQ(f.face->DrawGdi(&dc), 1);
  const std::vector<ScenePoint> drawn = f.face->WorldPoints();
  // Moved after the draw, so world points or an inverse kept from drawing would show up as a
  // missing 30.
  f.trunk->head_record().position[1] = 30;
  f.trunk->UpdateWorldTransforms(0);
  const std::vector<ScenePoint> moved = f.face->WorldPoints();
  ASSERT_EQ(moved.size(), drawn.size());
  const SceneMatrix back = f.face->inverse_world();
  const FacePoints own = f.face->points();
  for (std::size_t i = 0; i < moved.size(); ++i) {
    EXPECT_NEAR(moved[i].x, drawn[i].x, 1e-9);
    EXPECT_NEAR(moved[i].y, drawn[i].y + 30, 1e-9);
    EXPECT_NEAR(moved[i].z, drawn[i].z, 1e-9);
    const ScenePoint home = image(moved[i], back);
    EXPECT_NEAR(home.x, own[i].x, 1e-9);
    EXPECT_NEAR(home.y, own[i].y, 1e-9);
    EXPECT_NEAR(home.z, own[i].z, 1e-9);
  }
  FacePlane plane;
  ASSERT_EQ(f.face->GetWorldPlane(&plane), 1);
  // The corner's y of 50 plus the move of 30.
  EXPECT_NEAR(plane.point.y, 80, 1e-9);
}

}  // namespace

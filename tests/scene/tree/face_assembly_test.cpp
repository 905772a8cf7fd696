/*
 * Checks how an item turns corner points into a face, either whole as one record or split into
 * pieces, and what reaches the bridge's record store. AddFace and AddSplitFace return the face's
 * index, or -1 when too few distinct corners remain; the tests then compare the face's frame,
 * plane, normals, record range and texture coordinates with values worked out by hand. For split
 * faces the pieces are also compared with the polygon by area and by sample points. Records are
 * numbered from 0 in the order the faces are added.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/rules/paste_item.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "tests/scene/tree/scene_fixture.h"

namespace {

using scene_test::image;
using scene_test::SceneFixture;

class FaceAssembly : public ::testing::Test {
 protected:
  FaceAssembly() { s.host.bridge = &bridge; }

  const FaceRecordStore& records() const { return bridge.face_records(); }

  // Declared before s, whose host holds its address, so that it is destroyed after s.
  CBusMDL bridge;
  SceneFixture s;
  XTrunk* trunk = s.NewTrunk("t");
  XLeaves* item = SceneFixture::AddItem(trunk, "i");
};

void expect_point(const ScenePoint& p, const ScenePoint& want) {
  EXPECT_NEAR(p.x, want.x, 1e-9);
  EXPECT_NEAR(p.y, want.y, 1e-9);
  EXPECT_NEAR(p.z, want.z, 1e-9);
}

TEST_F(FaceAssembly, RepeatedCornersAreDropped) {
  const ScenePoint pole[] = {{0, 0, 10}, {0, 0, 10}, {10, 0, 0}, {0, 10, 0}};
  MaterialColor colour{};
  PasteItem paste{};
  paste.kind_letter = 'A';
  const int index = item->AddFace(pole, 4, &colour, nullptr, &paste, 5001);
  ASSERT_EQ(index, 0);
  EXPECT_EQ(item->face(0)->vertex_count(), 3);
  EXPECT_EQ(item->face(0)->face_number, 5001);
  EXPECT_EQ(records()[0].point_count(), 3);
  EXPECT_EQ(colour.paste_kind, 'A');

  // A distance of 1e-7 still counts as the same point, so one distinct corner is left and both
  // adders refuse, adding neither face nor record.
  const ScenePoint same[] = {{1, 2, 3}, {1, 2, 3}, {1, 2, 3 + 1e-7}, {1, 2, 3}};
  // A marker the calls must overwrite: without a paste the kind becomes 0 even though no face is
  // made.
  colour.paste_kind = 99;
  EXPECT_EQ(item->AddFace(same, 4, &colour, nullptr, nullptr, 5002), -1);
  EXPECT_EQ(item->AddSplitFace(same, 4, &colour, nullptr, nullptr, 5002, 0, nullptr), -1);
  EXPECT_EQ(colour.paste_kind, 0);  // written before the points are looked at
  EXPECT_EQ(item->face_count(), 1);
  EXPECT_EQ(records().count(), 1);

  // A last point equal to the first stays.
  const ScenePoint closed[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}};
  ASSERT_EQ(item->AddFace(closed, 4, nullptr, nullptr, nullptr, 1000), 1);
  EXPECT_EQ(item->face(1)->vertex_count(), 4);
}

TEST_F(FaceAssembly, BothAddersGiveTheSamePlaneInTheirOwnFrames) {
  // An upright rectangle facing -y, starting at its top right corner.
  const ScenePoint rect[] = {{120, 0, 50}, {20, 0, 50}, {20, 0, 0}, {120, 0, 0}};
  MaterialColor colour{};
  colour.rgb = 0x445566;
  XLeaf* whole = item->face(item->AddFace(rect, 4, &colour, nullptr, nullptr, 5000));
  XLeaf* split = item->face(item->AddSplitFace(rect, 4, &colour, nullptr, nullptr, 5000, 0, nullptr));
  trunk->UpdateWorldTransforms(0);

  for (XLeaf* face : {whole, split}) {
    FacePlane plane;
    ASSERT_EQ(face->GetWorldPlane(&plane), 1);
    EXPECT_NEAR(plane.normal.y, -1, 1e-12);
    EXPECT_NEAR(plane.point.y, 0, 1e-9);
    EXPECT_DOUBLE_EQ(face->area(), 5000);
    EXPECT_EQ(face->colour, 0x445566);
    for (const ScenePoint& n : face->normals()) expect_point(n, {0, 0, 1});
    for (const ScenePoint& p : face->points()) EXPECT_NEAR(p.z, 0, 1e-9);
  }
  // The whole face: origin at the first point, x along the first edge.
  expect_point(image({0, 0, 0}, whole->local()), {120, 0, 50});
  // The first edge runs from x = 120 to x = 20, so the frame's x axis points along the item's -x
  // and 1 lands at 119.
  expect_point(image({1, 0, 0}, whole->local()), {119, 0, 50});
  EXPECT_EQ(whole->points()[2].z, 0);
  // The split face: origin at the box corner, x horizontal, y up.
  expect_point(image({0, 0, 0}, split->local()), {20, 0, 0});
  expect_point(image({1, 0, 0}, split->local()), {21, 0, 0});
  expect_point(image({0, 1, 0}, split->local()), {20, 0, 1});
  // The inverse matrices take item points back into the face frames.
  expect_point(image({20, 0, 0}, whole->inverse_local()), whole->points()[2]);
  expect_point(image({20, 0, 0}, split->inverse_local()), {0, 0, 0});

  EXPECT_EQ(whole->first_record, 0);
  EXPECT_EQ(whole->last_record, 0);
  // Without an image the whole face reports -1 and the split one 0, so a reader of texture_id must
  // allow for both.
  EXPECT_EQ(whole->texture_id(), -1);
  EXPECT_EQ(split->texture_id(), 0);
  // The whole face took record 0 alone, so the split face starts at 1 and may own several records
  // up to last_record.
  EXPECT_EQ(split->first_record, 1);
  EXPECT_GE(split->last_record, 1);
  EXPECT_EQ(whole->paste_string_index(), -1);
}

TEST_F(FaceAssembly, WithoutABridgeFacesHaveNoRecords) {
  // The faces are still built, with -1 standing for no record. records() reads the test's own
  // bridge, which must stay empty.
  s.host.bridge = nullptr;
  const ScenePoint tri[] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
  XLeaf* whole = item->face(item->AddFace(tri, 3, nullptr, nullptr, nullptr, 1000));
  XLeaf* split = item->face(item->AddSplitFace(tri, 3, nullptr, nullptr, nullptr, 1000, 0, nullptr));
  EXPECT_EQ(whole->first_record, -1);
  EXPECT_EQ(split->first_record, -1);
  EXPECT_EQ(records().count(), 0);
}

TEST_F(FaceAssembly, GivenNormalsAreTurnedIntoTheFaceFrame) {
  const ScenePoint tri[] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
  const ScenePoint tilted[] = {{1, 0, 0}, {0, 0, 1}, {0, 0, 1}};
  XLeaf* face = item->face(item->AddFace(tri, 3, nullptr, tilted, nullptr, 1000));
  expect_point(face->normals()[0], {1, 0, 0});  // the first edge runs along x already
  expect_point(records()[0].normals[0], {1, 0, 0});
  // A first normal of zeros means none: flat shading.
  const ScenePoint zeros[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}};
  XLeaf* flat = item->face(item->AddFace(tri, 3, nullptr, zeros, nullptr, 1000));
  // The zero first normal rejects the whole list: the (1, 0, 0) given for the other two corners is
  // ignored too.
  for (const ScenePoint& n : flat->normals()) expect_point(n, {0, 0, 1});
  for (const ScenePoint& n : records()[1].normals) expect_point(n, {0, 0, 1});
}

// Even-odd test of a point against a ring in the xy plane.
bool inside(const std::vector<ScenePoint>& ring, double x, double y) {
  bool in = false;
  // j trails i by one and begins at the last point, so the closing edge is tested too.
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const ScenePoint& a = ring[i];
    const ScenePoint& b = ring[j];
    // An edge counts when its ends lie on different sides of y. This skips level edges, which
    // would divide by zero, and puts a corner at exactly y on the lower side, so a crossing there
    // is not counted twice.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

double ring_area(const std::vector<ScenePoint>& ring) {
  // Shoelace sum over the closed ring; the absolute value at the end makes the direction of the
  // corners irrelevant.
  double sum = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const ScenePoint& a = ring[i];
    const ScenePoint& b = ring[(i + 1) % ring.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return std::fabs(sum) / 2;
}

// The records of a split face cover the polygon exactly once.
void expect_exact_cover(const FaceRecordStore& store, const std::vector<ScenePoint>& polygon, double extent) {
  // Reads the entire store, so it must hold the records of this one face, and takes x and y as
  // they are, so the polygon must lie in the z = 0 plane. The area sum alone would let an overlap
  // cancel a gap; the 97 x 97 sample points tell them apart.
  double pieces_area = 0;
  std::vector<std::vector<ScenePoint>> pieces;
  for (const FaceRecord& r : store.records()) {
    for (const ScenePoint& p : r.points) EXPECT_NEAR(p.z, 0, 1e-9);
    for (const ScenePoint& n : r.normals) expect_point(n, {0, 0, 1});
    pieces.push_back(r.points);
    pieces_area += ring_area(r.points);
  }
  EXPECT_NEAR(pieces_area, ring_area(polygon), 1e-6 * ring_area(polygon));
  int wrong = 0;
  const int steps = 97;
  for (int i = 0; i < steps; ++i) {
    for (int j = 0; j < steps; ++j) {
      // Off any grid the polygon's corners lie on.
      const double x = -extent + 2 * extent * (i + 0.5123) / steps;
      const double y = -extent + 2 * extent * (j + 0.4871) / steps;
      int covering = 0;
      for (const auto& piece : pieces) covering += inside(piece, x, y);
      // Inside the polygon exactly one piece must cover the point and outside none: 0 inside is a
      // gap, 2 an overlap.
      wrong += covering != (inside(polygon, x, y) ? 1 : 0);
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(FaceAssembly, SplitFacesCoverConcavePolygonsOnce) {
  // An L of area 10000 - 2500 = 7500, which no single convex piece can cover. The extent of 60
  // reaches past the corners at 50, so points outside are sampled as well.
  const std::vector<ScenePoint> ell = {{-50, -50, 0}, {50, -50, 0}, {50, 0, 0}, {0, 0, 0}, {0, 50, 0}, {-50, 50, 0}};
  MaterialColor colour{};
  colour.rgb = 0x010203;
  XLeaf* face = item->face(item->AddSplitFace(ell.data(), 6, &colour, nullptr, nullptr, 1000, 0, nullptr));
  EXPECT_GE(records().count(), 2);
  EXPECT_EQ(face->first_record, 0);
  EXPECT_EQ(face->last_record, records().count() - 1);
  for (const FaceRecord& r : records().records()) EXPECT_EQ(r.colour.rgb, 0x010203);
  expect_exact_cover(records(), ell, 60);
}

TEST_F(FaceAssembly, SplitFacesTakeLongOutlines) {
  std::vector<ScenePoint> star;
  for (int i = 0; i < 3000; ++i) {
    const double a = 2 * kScenePi * i / 3000;
    const double r = i % 2 == 0 ? 100 : 60;
    star.push_back({r * std::cos(a), r * std::sin(a), 0});
  }
  XLeaf* face = item->face(item->AddSplitFace(star.data(), 3000, nullptr, nullptr, nullptr, 1000, 0, nullptr));
  EXPECT_EQ(face->vertex_count(), 3000);
  expect_exact_cover(records(), star, 105);
}

// An image paste on a 200 x 50 rectangle.
struct PastedRectangle {
  PasteItem paste{};
  // A width or height of 0 stands for a size not given; the image then spans the face once in that
  // direction.
  PastedRectangle(double width, double height) {
    paste.kind = 2;
    paste.kind_letter = 'R';
    paste.texture_id = 5;
    paste.effective_width = width;
    paste.effective_height = height;
  }
};

const ScenePoint kWide[] = {{0, 0, 0}, {200, 0, 0}, {200, 50, 0}, {0, 50, 0}};

void expect_uv(const FaceRecord& r, int point, double u, double v) {
  // Coordinates lie flat as u, v pairs, so point 2 has its u at index 4 and its v at 5.
  EXPECT_NEAR(r.texture_coords[2 * point], u, 1e-9);
  EXPECT_NEAR(r.texture_coords[2 * point + 1], v, 1e-9);
}

TEST_F(FaceAssembly, ImageWithoutSizeSpansTheFaceOnce) {
  PastedRectangle pasted(0, 0);
  MaterialColor colour{};
  item->AddFace(kWide, 4, &colour, nullptr, &pasted.paste, 1000);
  EXPECT_EQ(colour.texture_id, 5);
  EXPECT_EQ(colour.paste_kind, 'R');
  EXPECT_EQ(item->face(0)->texture_id(), 5);
  const FaceRecord& r = records()[0];
  expect_uv(r, 0, 0, 0);
  expect_uv(r, 1, 1, 0);
  expect_uv(r, 2, 1, 1);
  expect_uv(r, 3, 0, 1);
  // The caller's entry is left as it was.
  EXPECT_EQ(pasted.paste.place_width, 0);

  item->AddSplitFace(kWide, 4, &colour, nullptr, &pasted.paste, 1000, 0, nullptr);
  double max_u = 0, max_v = 0;
  // Starts at 1 because record 0 is the whole face. No order is assumed for the pieces' points, so
  // the largest u and v are compared instead of single corners.
  for (int k = 1; k < records().count(); ++k)
    for (int p = 0; p < records()[k].point_count(); ++p) {
      max_u = std::max(max_u, records()[k].texture_coords[2 * p]);
      max_v = std::max(max_v, records()[k].texture_coords[2 * p + 1]);
    }
  EXPECT_NEAR(max_u, 1, 1e-9);
  EXPECT_NEAR(max_v, 1, 1e-9);
}

TEST_F(FaceAssembly, ImageWidthRepeatsAlongTheFace) {
  PastedRectangle pasted(100, 0);
  pasted.paste.mirror = 1;
  item->AddFace(kWide, 4, nullptr, nullptr, &pasted.paste, 1000);
  const FaceRecord& r = records()[0];
  // u reaches 200 / 100 = 2 repeats along the face, while the height of 0 leaves v at 1.
  expect_uv(r, 1, 2, 0);
  expect_uv(r, 2, 2, 1);
  EXPECT_EQ(r.mirror, 1);
  // An offset moves the image along the face.
  pasted.paste.numbers[2] = 25;
  item->AddFace(kWide, 4, nullptr, nullptr, &pasted.paste, 1000);
  // An offset of 25 on an image 100 wide gives 25 / 100 = 0.25 at the first corner.
  expect_uv(records()[1], 0, 0.25, 0);
  // Untextured faces carry zero coordinates.
  item->AddFace(kWide, 4, nullptr, nullptr, nullptr, 1000);
  for (double t : records()[2].texture_coords) EXPECT_EQ(t, 0);
  EXPECT_EQ(records()[2].mirror, 0);
}

TEST_F(FaceAssembly, GivenTextureCoordinatesAreTaken) {
  const double uv[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8};
  item->AddSplitFace(kWide, 4, nullptr, nullptr, nullptr, 1000, 1, uv);
  // Guards the loop below, which checks just the points that meet a corner and would pass with no
  // record at all.
  double sum = 0;
  for (const FaceRecord& r : records().records())
    for (double t : r.texture_coords) sum += t;
  EXPECT_GT(sum, 0);
  // Corners are found by position, since a piece's point numbers need not match the polygon's.
  for (const FaceRecord& r : records().records())
    for (int p = 0; p < r.point_count(); ++p)
      for (int k = 0; k < 4; ++k)
        if (std::fabs(r.points[p].x - kWide[k].x) < 1e-9 && std::fabs(r.points[p].y - kWide[k].y) < 1e-9) {
          EXPECT_NEAR(r.texture_coords[2 * p], uv[2 * k], 1e-12);
          EXPECT_NEAR(r.texture_coords[2 * p + 1], uv[2 * k + 1], 1e-12);
        }
}

}  // namespace

/*
 * Checks the generators that build from an outline text in poldat: poly, hpoly, zpoly and d3poly.
 * WithPoints reads an item from its columns and then sets the outline, and Generate builds and
 * measures it. The tests follow the outline through clean-up, reversal to counter-clockwise order
 * and numbering of faces, and check what is written back to the record. Generation can change the
 * item itself, as zpoly turns into poly, so tests that inspect the record afterwards keep the
 * item.
 */
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "common/text/heap_string.h"
#include "scene/tree/placement.h"
#include "scene/tree/xleaf.h"
#include "scene/record/cobjecta.h"
#include "tests/scene/generators/generator_fixture.h"

namespace scene_test {
namespace {

// Adds outline items to the fixture. The outline is set on the record directly because it is not
// among the numbered columns that Item takes.
class Polygons : public GeneratorTest {
 protected:
  XLeaves* WithPoints(std::string_view kind, const char* poldat, std::map<int, std::string> columns = {}) {
    XLeaves* item = Item(kind, columns);
    // str_set receives the old string and its result replaces the pointer, so the record's
    // previous text must not be used afterwards.
    item->record().poldat = str_set(item->record().poldat, poldat);
    return item;
  }

  // The first record point of the first face of a number.
  ScenePoint FirstPoint(XLeaves& item, int number) const {
    for (int f = 0; f < item.face_count(); ++f)
      if (item.face(f)->face_number == number) return bridge.face_records()[item.face(f)->first_record].points[0];
    // This marks the test as failed but does not stop it, so a point still has to be returned.
    ADD_FAILURE() << "no face " << number;
    return {0, 0, 0};
  }

  SolidMeasure Build(XLeaves* item, int* result = nullptr) {
    bridge.ClearFaceRecords();
    item->ClearFaces();
    const int built = generator_for_kind(item->record().kind)(item);
    if (result != nullptr) *result = built;
    return measure_solid(*item, bridge.face_records());
  }
};

constexpr const char* kClockwiseSquare = "0;0;0;100;100;100;100;0;";

TEST_F(Polygons, ClockwiseSquareIsReversedAndClosed) {
  XLeaves* item = WithPoints("poly", kClockwiseSquare, {{15, "50"}});
  const SolidMeasure m = Generate(item);
  EXPECT_TRUE(m.closed());
  EXPECT_NEAR(m.volume, 100 * 100 * 50, 1e-6);
  // The bottom and top come before the sides. The lookups by position further down, face(1) for
  // the top and face(2) for side 5000, rely on this order.
  EXPECT_EQ(m.face_order, (std::vector<int>{1000, 2000, 5000, 5001, 5002, 5003}));
  // Reversed: (100,0), (100,100), (0,100), (0,0); side 5000 starts at
  // (100,0) and runs along +y, so it faces +x.
  const ScenePoint first = FirstPoint(*item, 5000);
  EXPECT_EQ(first.x, 100);
  EXPECT_EQ(first.y, 0);
  const ScenePoint second = bridge.face_records()[item->face(2)->first_record].points[1];
  EXPECT_EQ(second.x, 100);
  EXPECT_EQ(second.y, 100);
  const XLeaf& top = *item->face(1);
  EXPECT_EQ(top.face_number, 2000);
  // The difference between the images of (0, 0, 1) and the origin is the direction of the face's z
  // axis without its translation; a z of 1 means that the top faces up.
  ScenePoint up = image({0, 0, 1}, top.local()), origin = image({0, 0, 0}, top.local());
  EXPECT_NEAR(up.z - origin.z, 1, 1e-12);
  EXPECT_EQ(item->bottom_area, 10000);
  EXPECT_EQ(item->volume, 500000);
  // The length is the perimeter of the closed outline, 4 * 100.
  EXPECT_EQ(item->length, 400);
  EXPECT_EQ(item->height, 50);
}

TEST_F(Polygons, RepeatedAndClosingPointsChangeNothing) {
  const SolidMeasure plain = Generate(WithPoints("poly", kClockwiseSquare, {{15, "50"}}));
  const SolidMeasure repeated =
      Generate(WithPoints("poly", "0;0;0;100;0;100.0000001;100;100;100;0;0;0;", {{15, "50"}}));
  EXPECT_EQ(repeated.face_order, plain.face_order);
  // The tolerance is wider than elsewhere because a near-duplicate of (0, 100) is merged, and the
  // point that stays may differ by 1e-7.
  EXPECT_NEAR(repeated.volume, plain.volume, 1e-3);
}

TEST_F(Polygons, HeightsAndFaceSwitches) {
  struct Case {
    const char* h;
    const char* domebtm;
    const char* dometop;
    std::vector<int> faces;
    int result;
  };
  // A bottom switch of -1 drops the bottom, -10 drops the sides and -11 drops both, while -2 drops
  // nothing. A top switch of -1 drops the top. Zero height has no sides in any case, and the
  // result is 0 when no face is left.
  const Case cases[] = {
      {"0", "0", "0", {1000, 2000}, 1},
      {"50", "-1", "0", {2000, 5000, 5001, 5002, 5003}, 1},
      {"50", "-10", "0", {1000, 2000}, 1},
      {"50", "-11", "0", {2000}, 1},
      {"50", "0", "-1", {1000, 5000, 5001, 5002, 5003}, 1},
      {"50", "-11", "-1", {}, 0},
      {"0", "-1", "0", {2000}, 1},  // a CAD figure: one top polygon
      {"50", "-2", "-2", {1000, 2000, 5000, 5001, 5002, 5003}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.h) + " " + c.domebtm + " " + c.dometop);
    int result = -1;
    const SolidMeasure m =
        Generate(WithPoints("poly", kClockwiseSquare, {{15, c.h}, {19, c.domebtm}, {20, c.dometop}}), &result);
    EXPECT_EQ(m.face_order, c.faces);
    EXPECT_EQ(result, c.result);
  }
}

TEST_F(Polygons, NegativeHeightFacesInwards) {
  const SolidMeasure m = Generate(WithPoints("poly", kClockwiseSquare, {{15, "-100"}}));
  EXPECT_TRUE(m.closed());
  // The volume is signed: 100 * 100 * 100 with its faces turned inwards measures as -1e6. The
  // points themselves still lie between z 0 and 100, as checked below.
  EXPECT_NEAR(m.volume, -1e6, 1e-6);
  double low = 1e9, high = -1e9;
  ForEachRecordPoint([&](const ScenePoint& p, const ScenePoint&) {
    low = std::min(low, p.z);
    high = std::max(high, p.z);
  });
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 100);
}

TEST_F(Polygons, UnusableOutlinesBuildNothing) {
  // None of these leaves three distinct points: two of them have just two, one returns to its
  // start, one has nothing before the bar, and one repeats a single point.
  for (const char* poldat : {"", "0;0;100;0;", "0;0;100;0;0;0;", "|0;0;1;1;2;0;", "5;5;5;5;5;5;5;5;"}) {
    SCOPED_TRACE(poldat);
    int result = -1;
    const SolidMeasure m = Generate(WithPoints("poly", poldat, {{15, "50"}}), &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m.face_count, 0);
  }
}

TEST_F(Polygons, CadImportWritesTheNormalForm) {
  scene.host.cad_import = 1;
  XLeaves* item = WithPoints("poly", "0;0;0;100;100;100;100;0;|||2|1;2;|3;4;5;6;", {{15, "50"}});
  Generate(item);
  // The clockwise points are written in their reversed order, while the text from the first bar
  // onwards is carried over unchanged.
  EXPECT_STREQ(item->record().poldat, "100;0;100;100;0;100;0;0;|||2|1;2;|3;4;5;6;");
  scene.host.cad_import = 0;
  XLeaves* plain = WithPoints("poly", kClockwiseSquare, {{15, "50"}});
  Generate(plain);
  EXPECT_STREQ(plain->record().poldat, kClockwiseSquare);
}

TEST_F(Polygons, HpolyFrontAndBackNumbers) {
  XLeaves* item = WithPoints("hpoly", "0;0;100;0;100;100;", {{15, "30"}, {17, "3"}});
  const SolidMeasure m = Generate(item);
  // Selector 3 asks for both sides. The front segments count up along the outline, and the back
  // ones start again at 6000 from its far end.
  EXPECT_EQ(m.face_order, (std::vector<int>{5000, 5001, 6000, 6001}));
  // 6000 is the last segment walked backwards: it starts at the last point.
  const ScenePoint back = FirstPoint(*item, 6000);
  EXPECT_EQ(back.x, 100);
  EXPECT_EQ(back.y, 100);
  // An hpoly outline stays open, so its length is 100 + 100 without a closing edge; times the
  // height of 30 that gives the 6000 kept in bottom_area.
  EXPECT_EQ(item->length, 200);
  EXPECT_EQ(item->bottom_area, 6000);
  EXPECT_TRUE(m.closed());  // front and back cancel
  // 0 selects the front just as 1 does. 1.6 selects the back, so the value is rounded and not cut
  // off.
  const std::pair<const char*, std::vector<int>> selectors[] = {
      {"0", {5000, 5001}}, {"1", {5000, 5001}}, {"2", {6000, 6001}}, {"1.6", {6000, 6001}}};
  for (const auto& [dtop, faces] : selectors) {
    SCOPED_TRACE(dtop);
    EXPECT_EQ(Generate(WithPoints("hpoly", "0;0;100;0;100;100;", {{15, "30"}, {17, dtop}})).face_order, faces);
  }
  int result = 0;
  EXPECT_EQ(Generate(WithPoints("hpoly", "5;5;", {{15, "30"}}), &result).face_count, 0);
  // A single point makes no segment, yet the result is 1, unlike the 0 that poly gives for an
  // unusable outline.
  EXPECT_EQ(result, 1);
}

TEST_F(Polygons, ZpolyStandsItsOutlineUpAgain) {
  // An upright rectangle in the plane y = 20. The generator has to lay it flat and keep the turn
  // in the record's base position and rotation.
  const ScenePoint corners[4] = {{10, 20, 0}, {110, 20, 0}, {110, 20, 50}, {10, 20, 50}};
  XLeaves* item = WithPoints("zpoly", "10;20;0;110;20;0;110;20;50;10;20;50;", {{15, "0"}});
  Generate(item);
  COBJECTA& r = item->record();
  // The item is now an ordinary poly, so it will be built and written as one from here on.
  EXPECT_EQ(r.kind, kObjectPoly);
  item->local_valid = 0;
  item->UpdateLocalMatrices();
  SceneMatrix base, inverse_base, placed;
  item_base_matrices({r.base_position[0], r.base_position[1], r.base_position[2]},
                     {r.base_rotation[0], r.base_rotation[1], r.base_rotation[2]}, &base, &inverse_base);
  // A point of the top goes through top.local() into the item and then through this product to its
  // place in the scene, where it must meet a corner.
  mat4_multiply(&placed, base, item->placement);
  const XLeaf& top = *item->face(item->face_count() - 1);
  ASSERT_EQ(top.face_number, 2000);
  // Every outline point lies in z = 0 and is placed back on a corner.
  int matched = 0;
  for (const ScenePoint& p : top.points()) {
    const ScenePoint local = image(p, top.local());
    EXPECT_NEAR(local.z, 0, 1e-9);
    const ScenePoint world = image(local, placed);
    for (const ScenePoint& c : corners)
      if (std::hypot(world.x - c.x, world.y - c.y, world.z - c.z) < 1e-6) ++matched;
  }
  // The corners are at least 50 apart, so a point can match just one of them; the order of the
  // points is left open.
  EXPECT_EQ(matched, 4);
  char* line = item->FormatLine(nullptr, "\t");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(std::string_view(line).substr(0, 5), "poly\t");
  // The line was allocated for the caller, who has to release it with free.
  std::free(line);
}

TEST_F(Polygons, FailedZpolyStaysAZpoly) {
  XLeaves* item = WithPoints("zpoly", "0;0;0;1;1;1;", {{15, "0"}});
  int result = -1;
  Generate(item, &result);
  EXPECT_EQ(result, 0);
  // Two points are too few to define a plane, and the refusal must leave kind and outline as they
  // were, not half converted.
  EXPECT_EQ(item->record().kind, kObjectZpoly);
  EXPECT_STREQ(item->record().poldat, "0;0;0;1;1;1;");
}

TEST_F(Polygons, D3polySquareIsClosed) {
  XLeaves* item = WithPoints("d3poly", "0;0;0;100;0;0;100;100;0;0;100;0;", {{15, "50"}});
  const SolidMeasure m = Generate(item);
  EXPECT_TRUE(m.closed());
  EXPECT_NEAR(m.volume, 500000, 1e-6);
  // All sides of a d3poly share the number 5000, unlike those of a poly, which count up from it.
  EXPECT_EQ(m.face_numbers.at(5000), 4);
  EXPECT_EQ(m.face_order.back(), 1000);
  const SolidMeasure open = Generate(WithPoints("d3poly", "0;0;0;100;0;0;100;100;0;0;100;0;", {{15, "50"}, {20, "5"}}));
  // A nonzero value in column 20 removes the top here while the bottom stays.
  EXPECT_EQ(open.face_numbers.count(2000), 0u);
  EXPECT_EQ(open.face_numbers.at(1000), 1);
}

TEST_F(Polygons, LongD3polyOutlineKeepsBothCaps) {
  std::string poldat;
  for (int i = 0; i < 4000; ++i) {
    const double a = 2 * kPi * i / 4000;
    // Neighbouring points are about 1.57 apart, far more than the six decimals lose, so no point
    // merges with the next and 4000 sides are expected.
    poldat += std::to_string(1000 * std::cos(a)) + ";" + std::to_string(1000 * std::sin(a)) + ";0;";
  }
  const SolidMeasure m = Generate(WithPoints("d3poly", poldat.c_str(), {{15, "10"}}));
  EXPECT_EQ(m.face_numbers.at(1000), 1);
  EXPECT_EQ(m.face_numbers.at(2000), 1);
  EXPECT_EQ(m.face_numbers.at(5000), 4000);
  EXPECT_TRUE(m.closed());
}

TEST_F(Polygons, MalformedTextsBuildOrRefuseSafely) {
  std::string huge;
  for (int i = 0; i < 100000; ++i) huge += std::to_string(i % 977) + ";" + std::to_string(i % 313) + ";";
  // The text announces 10000 further parts and then supplies them, which tests long lists after
  // the outline as well as long outlines.
  std::string extras = "0;0;10;0;10;10;|||10000";
  for (int i = 0; i < 10000; ++i) extras += "|1;2;3;4;";
  const std::string texts[] = {"", ";;;;", "|||", "5", "1;2;3", "nan;inf;1e300;-1e300;1;1;", huge, extras,
                               "magari;nan;90;24;", "magari;1e300;1e300;24;", "magari;500;90;2147483647;",
                               "magari;;;;", "0;0;0;1e300;0;0;0;1e300;0;"};
  // Every text is tried with every kind, cylinder included, with the same valid sizes, so that the
  // poldat text is the one thing that varies.
  for (const char* kind : {"poly", "hpoly", "zpoly", "d3poly", "cylinder"}) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(std::string(kind) + ": " + text.substr(0, 40));
      XLeaves* item = WithPoints(kind, text.c_str(), {{13, "100"}, {15, "50"}, {18, "24"}});
      int result = -1;
      Generate(item, &result);
      // The -1 set beforehand is not accepted, so the generator must have returned 0 or 1.
      EXPECT_TRUE(result == 0 || result == 1);
    }
  }
}

}  // namespace
}  // namespace scene_test

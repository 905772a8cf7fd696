// A build whose faces are to be left out makes the shape alone. When no
// shape comes of it after all (this suite's bridge has no target, so it
// makes none), the item is left as a full build leaves it: the same faces
// bit for bit, the same measures, face area and tally.

#include <array>
#include <string>

#include "tests/scene/generators/generator_fixture.h"
#include "tests/scene/support/face_bits.h"

namespace scene_test {
namespace {

using ShapeOnlyBuild = GeneratorTest;

struct Case {
  const char* kind;
  std::map<int, std::string> columns;
  bool shape_only;
};

// Every generated kind, with split caps of many points, domes, shells,
// sectors and a bent tube.
const Case kCases[] = {
    {"box", {{13, "300"}, {14, "200"}, {15, "100"}, {21, "1"}}, true},
    {"box", {{13, "0"}, {14, "-5"}, {15, "0"}}, true},
    {"ball", {{13, "1000"}, {14, "500"}, {15, "250"}, {18, "24"}}, true},
    {"ball", {{13, "1000"}, {17, "90;45;30;150"}, {38, "10"}}, true},
    {"hankyuu", {{13, "1000"}, {14, "600"}, {15, "400"}, {17, "120;-30"}, {38, "5;5"}}, true},
    {"sui", {{13, "200"}, {15, "300"}, {17, "90"}, {38, "5"}}, true},
    {"cylinder", {{13, "200"}, {15, "300"}, {18, "24"}}, true},
    {"cylinder", {{13, "200"}, {15, "300"}, {17, "90;0"}, {18, "24"}, {38, "5"}}, true},
    {"cylinder", {{13, "200"}, {15, "300"}, {18, "24"}, {20, "1"}, {16, "100"}}, true},
    {"cylinder", {{13, "200"}, {15, "1000"}, {18, "24"}, {20, "1"}, {33, "magari;500;90;24;"}}, false},
    {"poly", {{15, "50"}, {33, "0;0;0;100;100;100;100;0;|||2|1;2;|3;4;5;6;"}}, true},
    {"hpoly", {{15, "30"}, {17, "3"}, {33, "0;0;100;0;100;100;"}}, true},
    {"zpoly", {{15, "0"}, {33, "10;20;0;110;20;0;110;20;50;10;20;50;"}}, true},
    {"d3poly", {{15, "50"}, {20, "5"}, {33, "0;0;0;100;0;0;100;100;0;0;100;0;"}}, true},
    {"kaiten", {{16, "2;0.5"}, {38, "10"}, {33, "0;0;100;0;100;200;0;200;0;0;"}}, true},
    // Pastes bring what the faces were made from beyond the record.
    {"box", {{13, "300"}, {14, "200"}, {15, "100"}, {31, "A;3;clear;|"}}, false},
};

struct Built {
  std::vector<FaceBits> faces;
  std::array<double, 5> measures;
  std::array<int, 2> tally;
  std::vector<MaterialColor> colours;
};

Built take(XLeaves& item) {
  const XLeaves::FaceTally tally = item.face_tally();
  return {face_bits(item),
          {item.bottom_area, item.volume, item.length, item.height, item.face_area},
          {tally.faces, tally.triangles},
          item.face_colours.blocks()};
}

void expect_same(const Built& a, const Built& b) {
  EXPECT_EQ(a.faces, b.faces);
  EXPECT_EQ(a.measures, b.measures);
  EXPECT_EQ(a.tally, b.tally);
  ASSERT_EQ(a.colours.size(), b.colours.size());
  for (std::size_t i = 0; i < a.colours.size(); ++i) EXPECT_EQ(a.colours[i].rgb, b.colours[i].rgb);
}

TEST_F(ShapeOnlyBuild, WithoutAShapeTheItemIsLeftAsAFullBuildLeavesIt) {
  for (const Case& c : kCases) {
    XLeaves* item = Item(c.kind, c.columns);
    SCOPED_TRACE(make_line(c.kind, c.columns));
    // A CAD import keeps every face.
    scene.host.cad_import = 1;
    EXPECT_FALSE(item->CanBuildShapeOnly());
    item->Build(nullptr);
    const Built full = take(*item);
    ASSERT_FALSE(full.faces.empty());

    scene.host.cad_import = 0;
    EXPECT_EQ(item->CanBuildShapeOnly(), c.shape_only);
    item->Build(nullptr);
    ASSERT_EQ(item->primitive, nullptr);
    EXPECT_FALSE(item->faces_when_asked());
    expect_same(take(*item), full);
    expect_same_area(face_area_sum(*item), item->face_area);
  }
}

TEST_F(ShapeOnlyBuild, AFailedBuildKeepsTheFaceAreaOfTheLastOne) {
  XLeaves* item = Item("cylinder", {{13, "200"}, {15, "300"}, {18, "24"}});
  item->Build(nullptr);
  const double area = item->face_area;
  EXPECT_GT(area, 0);
  item->record().sizes[0] = 0;  // no cylinder
  ASSERT_TRUE(item->CanBuildShapeOnly());
  item->Build(nullptr);
  EXPECT_EQ(item->face_count(), 0);
  EXPECT_EQ(item->face_area, area);
}

}  // namespace
}  // namespace scene_test

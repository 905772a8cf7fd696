/*
 * Builds "box" items from text columns and checks their position, face order, volume, normals and
 * pastes, ending with a build of five related kinds. Most tests set an item up, generate it, then
 * read three results side by side: the measured solid, the values stored on the item and the face
 * records in the bridge. Columns 13 to 15 are width, depth and height, 16 and 17 the top's sizes,
 * and 19 and 20 its shift. Paste numbers count the faces from 0 in build order, so 1 is the top
 * and 3 the right side.
 */
#include <algorithm>
#include <limits>
#include <vector>

#include "scene/record/cobjecta.h"
#include "tests/scene/generators/generator_fixture.h"

namespace scene_test {
namespace {

using Box = GeneratorTest;

constexpr double kBig = std::numeric_limits<double>::max();

TEST_F(Box, ReferenceDigitsPlaceTheBox) {
  struct Case {
    const char* digits;
    ScenePoint low, high;
  };
  // One digit per axis, in the order x, y, z: 0 starts the box at the origin, 1 centres it and 2
  // ends it there. For "201" and sizes 300, 200, 100, x runs from -300 to 0, y from 0 to 200 and z
  // from -50 to 50. A lone "0" stands for all three axes.
  const Case cases[] = {
      {"0", {0, 0, 0}, {300, 200, 100}},
      {"111", {-150, -100, -50}, {150, 100, 50}},
      {"222", {-300, -200, -100}, {0, 0, 0}},
      {"201", {-300, 0, -50}, {0, 200, 50}},
      {"110.5", {-150, -100, -50}, {150, 100, 50}},  // rounded half up to 111
      {"110.4", {-150, -100, 0}, {150, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    XLeaves* item = Item("box", {{13, "300"}, {14, "200"}, {15, "100"}, {18, c.digits}});
    const SolidMeasure m = Generate(item);
    // Starts the range inside out, so the first point replaces all six values.
    ScenePoint low{kBig, kBig, kBig}, high{-kBig, -kBig, -kBig};
    ForEachRecordPoint([&](const ScenePoint& p, const ScenePoint&) {
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    });
    EXPECT_EQ(low.x, c.low.x);
    EXPECT_EQ(low.y, c.low.y);
    EXPECT_EQ(low.z, c.low.z);
    EXPECT_EQ(high.x, c.high.x);
    EXPECT_EQ(high.y, c.high.y);
    EXPECT_EQ(high.z, c.high.z);
    EXPECT_TRUE(m.closed());
    EXPECT_EQ(item->volume, 6e6);
    EXPECT_NEAR(m.volume, 6e6, 1e-6);
    EXPECT_EQ(item->bottom_area, 60000);
    EXPECT_EQ(item->height, 100);
    // Bottom, top, front, right, back, left. Other tests index faces and records by this order, so
    // a change here moves them all.
    EXPECT_EQ(m.face_order, (std::vector<int>{1000, 2000, 5000, 4000, 6000, 3000}));
  }
}

TEST_F(Box, FrontFaceStartsAlongX) {
  XLeaves* item = Item("box", {{13, "300"}, {14, "200"}, {15, "100"}});
  Generate(item);
  const XLeaf& front = *item->face(2);
  ASSERT_EQ(front.face_number, 5000);
  const ScenePoint origin = image({0, 0, 0}, front.local());
  const ScenePoint along = image({1, 0, 0}, front.local());
  // Subtracting the image of the origin removes the translation and leaves the direction of the
  // face's own x axis.
  EXPECT_NEAR(along.x - origin.x, 1, 1e-12);
  EXPECT_NEAR(along.y - origin.y, 0, 1e-12);
  EXPECT_NEAR(along.z - origin.z, 0, 1e-12);
}

TEST_F(Box, PyramidVolumeFromSumsAndSurface) {
  // The top is tiny but not 0, so the solid keeps a top face while being almost a pyramid.
  const double w = 300, d = 200, h = 100, tw = 0.0001, td = 0.0001;
  XLeaves* item =
      Item("box", {{13, "300"}, {14, "200"}, {15, "100"}, {16, "0.0001"}, {17, "0.0001"}, {19, "40"}, {20, "-30"}});
  const SolidMeasure m = Generate(item);
  // The mean of the bottom, the top and four times the middle section, times the height. Here it
  // gives about 2000000.83, close to w d h / 3.
  const double expected = h / 6 * (w * td + d * tw + 2 * w * d + 2 * tw * td);
  EXPECT_DOUBLE_EQ(item->volume, expected);
  EXPECT_NEAR(m.volume, expected, 1e-9 * expected);
  EXPECT_TRUE(m.closed());
  // The shifted apex.
  double top_x = 0, top_y = 0;
  ForEachRecordPoint([&](const ScenePoint& p, const ScenePoint&) {
    // Exact comparison picks the top's corners. Whichever comes last is kept, which is enough
    // because they lie only 0.0001 apart.
    if (p.z == h) {
      top_x = p.x;
      top_y = p.y;
    }
  });
  // The middle of the base is (150, 100), and the shift of 40 and -30 moves the apex to (190, 70).
  EXPECT_NEAR(top_x, 190, 1e-3);
  EXPECT_NEAR(top_y, 70, 1e-3);
}

TEST_F(Box, NoSizesBecomesTheGreyCubeInTheRecord) {
  // A negative size counts as missing like 0. With no size above 0 the record itself is rewritten,
  // and the 10 given for red gives way to 64.
  XLeaves* item = Item("box", {{13, "0"}, {14, "-5"}, {15, "0"}, {22, "10"}});
  const SolidMeasure m = Generate(item);
  const COBJECTA& r = item->record();
  EXPECT_EQ(r.sizes[0], 100);
  EXPECT_EQ(r.sizes[1], 100);
  EXPECT_EQ(r.sizes[2], 100);
  EXPECT_EQ(r.colour.rgb, 0x404040);
  EXPECT_EQ(r.colour.red, 64);
  EXPECT_EQ(r.colour.trans, 0.7);
  EXPECT_NEAR(m.volume, 1e6, 1e-6);
  EXPECT_EQ(bridge.face_records()[0].colour.rgb, 0x404040);
  // One size above 0 keeps the others as they are.
  XLeaves* plate = Item("box", {{13, "0"}, {14, "0"}, {15, "5"}});
  // With width and depth both 0, each of the six faces has an extent of 0, so none is built.
  EXPECT_EQ(Generate(plate).face_count, 0);
  EXPECT_EQ(plate->record().sizes[0], 0);
}

TEST_F(Box, FlatAndThinBoxesLeaveOutFacesOfNoExtent) {
  struct Case {
    const char *w, *d, *h;
    std::vector<int> faces;
  };
  // Only the pair of faces across the missing size remains. The two have the same outline and face
  // opposite ways, so the solid still counts as closed.
  const Case cases[] = {
      {"300", "200", "0", {1000, 2000}},
      {"0", "200", "100", {4000, 3000}},
      {"300", "0", "100", {5000, 6000}},
  };
  for (const Case& c : cases) {
    const SolidMeasure m = Generate("box", {{13, c.w}, {14, c.d}, {15, c.h}});
    EXPECT_EQ(m.face_order, c.faces) << c.w << " " << c.d << " " << c.h;
    EXPECT_TRUE(m.closed());
  }
}

TEST_F(Box, ClearPasteRemovesOneFace) {
  const SolidMeasure m = Generate("box", {{13, "300"}, {14, "200"}, {15, "100"}, {31, "A;3;clear;|"}});
  EXPECT_EQ(m.face_order, (std::vector<int>{1000, 2000, 5000, 6000, 3000}));
  // The missing right face (x = W) is what the others lack.
  EXPECT_NEAR(m.vector_area.x, -200 * 100, 1e-6);
}

TEST_F(Box, ColourPasteAndSmoothCornerNormals) {
  const SolidMeasure m =
      Generate("box", {{13, "300"}, {14, "200"}, {15, "100"}, {21, "1"}, {31, "C;1;x;0;0;255;0;0;|"}});
  ASSERT_EQ(m.face_count, 6);
  const FaceRecord& bottom = bridge.face_records()[0];
  const FaceRecord& top = bridge.face_records()[1];
  EXPECT_NE(bottom.colour.rgb, 0x0000FF);
  EXPECT_EQ(top.colour.rgb, 0x0000FF);
  // Corner 3 (0, D, 0) leads the bottom face.
  const double s = 1 / std::sqrt(3.0);
  EXPECT_NEAR(bottom.normals[0].x, -s, 1e-12);
  EXPECT_NEAR(bottom.normals[0].y, s, 1e-12);
  EXPECT_NEAR(bottom.normals[0].z, -s, 1e-12);
}

TEST_F(Box, FlatModeGivesThePlaneNormal) {
  Generate("box", {{13, "300"}, {14, "200"}, {15, "100"}});
  const FaceRecord& bottom = bridge.face_records()[0];
  for (const ScenePoint& n : bottom.normals) {
    EXPECT_NEAR(n.x, 0, 1e-12);
    EXPECT_NEAR(n.z, -1, 1e-12);
  }
}

TEST_F(Box, BuildDispatchesEveryKindOfThisFamily) {
  // Entry k belongs to kind k in the list below, so the two arrays must be changed together. The
  // last entry is a 100 x 50 outline that returns to its start.
  const std::map<int, std::string> shapes[] = {{{13, "100"}, {14, "100"}, {15, "100"}},
                                               {{13, "100"}},
                                               {{13, "100"}},
                                               {{13, "100"}, {15, "50"}},
                                               {{33, "0;0;100;0;100;50;0;50;0;0;"}}};
  const char* kinds[] = {"box", "ball", "hankyuu", "sui", "kaiten"};
  for (int k = 0; k < 5; ++k) {
    XLeaves* item = Item(kinds[k], shapes[k]);
    item->Build(nullptr);
    EXPECT_GT(item->face_count(), 0) << kinds[k];
    EXPECT_GT(item->face_area, 0) << kinds[k];
  }
}

}  // namespace
}  // namespace scene_test

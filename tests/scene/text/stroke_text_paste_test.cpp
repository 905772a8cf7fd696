/*
 * Feeds paste strings to AddStrokeText3D and compares the resulting list with the one
 * AddStrokeTextLines makes from arguments worked out by hand. Lines holds those arguments,
 * expected_points lays them out in a store of its own, and expect_same_points compares the two
 * results. AddStrokeText3D returns 0 when it has committed a list and 1 when it has made nothing.
 * The tests go from refused strings through defaults and field reading to the placing of the text
 * block.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/text/stroke_list_store.h"
#include "stroke_font_fixture.h"

namespace {

using StrokeTextPaste = stroke_font_test::LoadedFont;

// The cases fill this by position, so the order of the members matters. Those from position
// onwards have defaults, which lets a short case stop after the line step.
struct Lines {
  const char* text;
  double r, sx, sy, h, c, d, e;
  ScenePoint position{}, angles{};
  int leader = 0;
  ScenePoint leader_point{};
};

std::vector<ScenePoint> points_of(const StrokeList& list) {
  return {list.points.begin(), list.points.begin() + list.point_count};
}

// The points the layout makes for these arguments.
std::vector<ScenePoint> expected_points(const Lines& l) {
  StrokeListStore store;
  // The leader runs from its own point to the text's position. The segment is passed with the
  // switch at 0 too, where the layout leaves it undrawn.
  const ScenePoint segment[2] = {l.leader_point, l.position};
  const int index = store.AddStrokeTextLines(l.text, l.r, l.sx, l.sy, 0, l.h, l.c, l.d, l.e, l.position.x,
                                             l.position.y, l.position.z, l.angles.x, l.angles.y, l.angles.z, l.leader,
                                             segment);
  return points_of(store.list(index));
}

void expect_same_points(const std::vector<ScenePoint>& got, const std::vector<ScenePoint>& want) {
  ASSERT_EQ(got.size(), want.size());
  // Two empty lists would match without a single point being compared, so an empty expectation
  // counts as a failure.
  ASSERT_FALSE(want.empty());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-9) << i;
  }
}

TEST_F(StrokeTextPaste, EmptyTextsAndHeightsOrWidthsBelowOneMakeNothing) {
  // One byte over the longest accepted text; the 2400 bytes further down still make a list.
  const std::string too_long = "[tobfont=0:" + std::string(2401, 'A');
  for (const char* paste : {"[tobfont=0:", "[tobfont=", "[tobfont=0::90", "[tob", "", static_cast<const char*>(nullptr),
                            "[tobfont=0:A:0.99", "[tobfont=0:A:-0.99", "[tobfont=0:A:90:0.99", "[tobfont=0:A:90:-0.5",
                            too_long.c_str()}) {
    // std::string can't be built from null, and the cut to 40 characters keeps the long texts out
    // of the failure message.
    SCOPED_TRACE(paste != nullptr ? std::string(paste).substr(0, 40) : "null");
    StrokeListStore store;
    EXPECT_EQ(store.AddStrokeText3D(paste, nullptr, 0), 1);
    EXPECT_EQ(store.count(), 0);
  }
  const std::string longest = "[tobfont=0:" + std::string(2400, 'A');
  // The limit applies to the magnitude: -1 is accepted here for height and width, while -0.99 and
  // -0.5 are refused above.
  for (const char* paste : {"[tobfont=0:A:1", "[tobfont=0:A:-1", "[tobfont=0:A:90:1", "[tobfont=0:A:-90:-1",
                            longest.c_str()}) {
    SCOPED_TRACE(std::string(paste).substr(0, 40));
    StrokeListStore store;
    EXPECT_EQ(store.AddStrokeText3D(paste, nullptr, 0), 0);
    EXPECT_EQ(store.count(), 1);
  }
}

TEST_F(StrokeTextPaste, MissingFieldsTakeTheirDefaults) {
  StrokeListStore store;
  // The last argument is the item's transparency, which stands in because the string has no such
  // field.
  ASSERT_EQ(store.AddStrokeText3D("[tobfont=0:\x82\x60", nullptr, 0.3), 0);
  const StrokeList& list = store.list(0);
  EXPECT_EQ(list.colour, 0);
  EXPECT_EQ(list.width, 1);
  EXPECT_EQ(list.ambient, 5.0);
  EXPECT_EQ(list.transparency, 0.3);
  // Height 90, width 90, no gap, line gap 18, ratio 0.9, bottom left.
  expect_same_points(points_of(list), expected_points({"\x82\x60", 0.9, 0, 0, 90, 90, 0, 108}));
}

TEST_F(StrokeTextPaste, EveryFieldIsRead) {
  StrokeListStore store;
  ASSERT_EQ(store.AddStrokeText3D("[tobfont=0:A:50:60:5:10:1:3:255.0.0:100:200:300:10:20:30:1:7:8:9:0.5:0.25]",
                                  nullptr, 0.75),
            0);
  const StrokeList& list = store.list(0);
  // The first of the three colour numbers goes into the lowest byte, so 255.0.0 becomes 0x0000FF.
  EXPECT_EQ(list.colour, 0x0000FF);
  EXPECT_EQ(list.width, 3);
  EXPECT_EQ(list.ambient, 5.0);
  EXPECT_EQ(list.transparency, 0.25);
  // The line step of 60 is the height 50 plus the line gap 10, times the direction 1. The 0.5 is
  // the ratio, the last field but one in the string.
  Lines want{"A", 0.5, 0, 0, 50, 60, 5, 60, {100, 200, 300}, {10, 20, 30}, 1, {7, 8, 9}};
  expect_same_points(points_of(list), expected_points(want));
  // Tabs and commas end fields too.
  StrokeListStore mixed;
  // This string ends with the ratio, one field short of the transparency.
  ASSERT_EQ(mixed.AddStrokeText3D("[tobfont=0\tA,50:60\t5,10:1:3:255.0.0:100:200:300:10:20:30:1:7:8:9:0.5", nullptr,
                                  0.75),
            0);
  expect_same_points(points_of(mixed.list(0)), expected_points(want));
  EXPECT_EQ(mixed.list(0).transparency, 0.75) << "the item's transparency";
}

TEST_F(StrokeTextPaste, OnlyLineWidthsAboveOneAreKept) {
  for (auto [field, width] : {std::pair{"0", 1}, {"-3", 1}, {"1", 1}, {"2", 2}}) {
    StrokeListStore store;
    // The line width is the eighth field, so the seven before it are spelled out with their
    // default values.
    const std::string paste = std::string("[tobfont=0:A:90:90:0:18:1:") + field;
    ASSERT_EQ(store.AddStrokeText3D(paste.c_str(), nullptr, 0), 0);
    EXPECT_EQ(store.list(0).width, width) << field;
  }
}

TEST_F(StrokeTextPaste, PlacementCodesPlaceTheTextBlock) {
  // In the codes tried, the remainder by 4 moves the block left by nothing, half or all of its
  // width, and the quotient moves it down likewise by its height. A 3 in either part moves
  // nothing. Code 10 is 2 * 4 + 2, so a block of 90 by 90 starts at (-90, -90).
  struct Case {
    const char* paste;
    Lines want;
  } cases[] = {
      // Two single-byte letters of height 90 make a block 90 wide and 90 high.
      {"[tobfont=0:AB", {"AB", 0.9, 0, 0, 90, 90, 0, 108}},
      {"[tobfont=1:AB", {"AB", 0.9, -45, 0, 90, 90, 0, 108}},
      {"[tobfont=2:AB", {"AB", 0.9, -90, 0, 90, 90, 0, 108}},
      {"[tobfont=3:AB", {"AB", 0.9, 0, 0, 90, 90, 0, 108}},
      {"[tobfont=4:AB", {"AB", 0.9, 0, -45, 90, 90, 0, 108}},
      {"[tobfont=5:AB", {"AB", 0.9, -45, -45, 90, 90, 0, 108}},
      {"[tobfont=10:AB", {"AB", 0.9, -90, -90, 90, 90, 0, 108}},
      {"[tobfont=12:AB", {"AB", 0.9, 0, 0, 90, 90, 0, 108}},
      // Lines stacked upwards.
      {"[tobfont=0:AB:90:90:0:18:-1", {"AB", 0.9, 0, 0, 90, 90, 0, -108}},
      {"[tobfont=4:AB__C:90:90:0:18:-1", {"AB__C", 0.9, 0, -99, 90, 90, 0, -108}},
      {"[tobfont=8:AB__C:90:90:0:18:-2", {"AB__C", 0.9, 0, -198, 90, 90, 0, -216}},
      // A direction of 0 places the block as downward lines do, all on the first line.
      {"[tobfont=0:AB__C:90:90:0:18:0", {"AB__C", 0.9, 0, 108, 90, 90, 0, 0}},
      // Three lines with gap 18: the first starts 216 up.
      {"[tobfont=0:a__b__c:90:90:0:18", {"a__b__c", 0.9, 0, 216, 90, 90, 0, 108}},
      // The gap widens the block: 3 x 45 + 2 x 10.
      {"[tobfont=2:AAA:90:90:10", {"AAA", 0.9, -155, 0, 90, 90, 10, 108}},
      // The width's magnitude sizes the block; its sign reaches the layout.
      {"[tobfont=2:AA:90:-60", {"AA", 0.9, -60, 0, 90, -60, 0, 108}},
      // The default line gap follows the height's sign.
      {"[tobfont=0:A__A:-90", {"A__A", 0.9, 0, 72, -90, 90, 0, 72}},
  };
  // Two lines make a block of 90 + 108 = 198, and it keeps that size when direction -2 doubles the
  // step to 216. Half of it gives the -99 of code 4. For height -90 the default gap is -18, which
  // leaves a step of 90 - 18 = 72.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paste);
    StrokeListStore store;
    ASSERT_EQ(store.AddStrokeText3D(c.paste, nullptr, 0), 0);
    expect_same_points(points_of(store.list(0)), expected_points(c.want));
  }
}

}  // namespace

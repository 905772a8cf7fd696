/*
 * Checks where the stroke layout puts the ends of each glyph's lines as texts advance, break,
 * flip, turn and move. lay_out runs one text through a fresh store and returns the points of the
 * list it commits, while glyph reads the raw strokes from the font. expect_full_width_a ties the
 * two together by scaling the raw strokes to the expected positions. The tests run on the
 * LoadedFont fixture, since both sides of the comparison draw on the font.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scene/text/stroke_font.h"
#include "scene/text/stroke_list_store.h"
#include "stroke_font_fixture.h"

namespace {

using StrokeTextLayout = stroke_font_test::LoadedFont;

// Gathers the arguments of AddStrokeTextLines so a test sets just those it is about. With the
// defaults nothing is turned or moved, and a raw glyph value of 0.5 comes out at 0.5 * 100 * 0.9 =
// 45.
struct Layout {
  double r = 0.9, sx = 0, sy = 0, sz = 0, h = 100, c = 100, d = 0, e = 120;
  double tx = 0, ty = 0, tz = 0, ax = 0, ay = 0, az = 0;
  int leader = 0;
  const ScenePoint* leader_segment = nullptr;
};

// The points are copied because the store ends with this function. point_count bounds the copy, as
// the vector also holds zeroed spare room behind the points in use.
std::vector<ScenePoint> lay_out(const char* text, const Layout& l = {}) {
  StrokeListStore store;
  const int index = store.AddStrokeTextLines(text, l.r, l.sx, l.sy, l.sz, l.h, l.c, l.d, l.e, l.tx, l.ty, l.tz, l.ax,
                                             l.ay, l.az, l.leader, l.leader_segment);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(store.count(), 1);
  const StrokeList& list = store.list(index);
  return {list.points.begin(), list.points.begin() + list.point_count};
}

std::vector<double> glyph(const char* character) {
  std::vector<double> values(kKanjiLineValues);
  // A stroke takes four values, x and y for both ends, so full-width A with three strokes leaves
  // 12. A negative result counts as no strokes, which keeps the new size from going below zero.
  values.resize(4 * std::max(get_kanji_line(character, values.data()), 0));
  return values;
}

void expect_point(const ScenePoint& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}

// Points of full-width A drawn at pen (px, py) with advance a, as the
// layout places them.
void expect_full_width_a(const std::vector<ScenePoint>& points, std::size_t from, double px, double py, double a,
                         double lowered, const Layout& l) {
  const std::vector<double> g = glyph("\x82\x60");
  ASSERT_EQ(g.size(), 12u);
  // A failed ASSERT leaves this helper, not the test that called it; it is here to keep the loop
  // from reading past the end of the points.
  ASSERT_GE(points.size(), from + 6);
  for (int k = 0; k < 6; ++k)
    expect_point(points[from + k], px + g[2 * k] * a * l.r, py + (g[2 * k + 1] + lowered) * l.h * l.r, l.sz);
}

TEST_F(StrokeTextLayout, BlanksDrawNothingAndAdvanceThePen) {
  Layout l;
  l.d = 10;
  l.sz = 7;
  EXPECT_TRUE(lay_out("\x81\x40", l).empty());
  EXPECT_TRUE(lay_out(" ", l).empty());
  // Full-width: c + d r; single-byte: c / 2 + d r.
  expect_full_width_a(lay_out("\x81\x40\x82\x60", l), 0, 100 + 10 * 0.9, 0, 100, 0, l);
  // The single-byte blank moves the pen 100 / 2 + 10 * 0.9 = 59, against 109 for the full-width
  // one above.
  expect_full_width_a(lay_out(" \x82\x60", l), 0, 50 + 10 * 0.9, 0, 100, 0, l);
}

TEST_F(StrokeTextLayout, SingleByteLettersUseTheFullWidthStrokesHalfAsWideAndLowered) {
  Layout l;
  const std::vector<ScenePoint> half = lay_out("A", l);
  // Half the advance halves x, and the shift of -0.1 lowers y by 0.1 * 100 * 0.9 = 9.
  expect_full_width_a(half, 0, 0, 0, 50, -0.1, l);
  const std::vector<ScenePoint> full = lay_out("\x82\x60", l);
  ASSERT_EQ(half.size(), full.size());
  for (std::size_t i = 0; i < half.size(); ++i) {
    EXPECT_NEAR(half[i].x, full[i].x / 2, 1e-9);
    EXPECT_NEAR(half[i].y, full[i].y - 0.1 * l.h * l.r, 1e-9);
  }
}

TEST_F(StrokeTextLayout, DoubleUnderscoreStartsANewLineOneStepDown) {
  Layout l;
  l.sx = 20;
  l.sy = 500;
  const std::vector<ScenePoint> points = lay_out("\x82\x60\x82\x60__\x82\x60", l);
  // Three letters of six points each; the two underscores add no points of their own.
  ASSERT_EQ(points.size(), 18u);
  expect_full_width_a(points, 6, 20 + 100, 500, 100, 0, l);
  // The new line goes back to the starting x of 20 and down by 120, from 500 to 380.
  expect_full_width_a(points, 12, 20, 500 - 120, 100, 0, l);
  // A single underscore is a character of its own.
  EXPECT_EQ(lay_out("_", l).size(), glyph("_").size() / 2);
}

TEST_F(StrokeTextLayout, HeightsOfZeroOrBelowFlipTheGlyphs) {
  Layout l;
  l.h = -100;
  const std::vector<double> g = glyph("\x82\x60");
  const std::vector<ScenePoint> points = lay_out("\x82\x60", l);
  ASSERT_EQ(points.size(), 6u);
  // A raw height of 0 lands at 90 and one of 1 at 0, so the glyph is mirrored within its own box
  // and not below the base line.
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(points[k].y, (1 - g[2 * k + 1]) * 100 * 0.9, 1e-9);
}

TEST_F(StrokeTextLayout, GlyphsAreTurnedAndMovedButTheLeaderIsNot) {
  Layout l;
  l.az = 90;
  l.tx = 1000;
  l.tz = 5;
  const ScenePoint leader[2] = {{1, 2, 3}, {4, 5, 6}};
  l.leader = 1;
  l.leader_segment = leader;
  const std::vector<ScenePoint> plain = lay_out("\x88\xEA");
  const std::vector<ScenePoint> turned = lay_out("\x88\xEA", l);
  ASSERT_EQ(plain.size(), 2u);
  ASSERT_EQ(turned.size(), 4u);
  // A quarter turn about z takes (x, y) to (-y, x). The 1000 is added to the turned x, so the turn
  // has to come before the move.
  for (int i = 0; i < 2; ++i) expect_point(turned[i], 1000 - plain[i].y, plain[i].x, 5);
  // The leader's two points follow the glyph's and keep their given coordinates despite the turn
  // and the move.
  expect_point(turned[2], 1, 2, 3);
  expect_point(turned[3], 4, 5, 6);
  l.leader = 2;
  EXPECT_EQ(lay_out("\x88\xEA", l).size(), 2u) << "only a switch of 1 draws the leader";
}

TEST_F(StrokeTextLayout, ALeadByteWithoutItsTrailEndsTheText) {
  // 0x88 opens a two-byte character, and the string's closing zero stands where the second byte
  // would be.
  EXPECT_TRUE(lay_out("\x88").empty());
  EXPECT_TRUE(lay_out("").empty());
  EXPECT_TRUE(lay_out(nullptr).empty());
  // Characters outside the font draw nothing but advance the pen.
  Layout l;
  expect_full_width_a(lay_out("\xFA\x57\x82\x60", l), 0, 100, 0, 100, 0, l);
}

TEST_F(StrokeTextLayout, EachTextFillsAndCommitsItsOwnList) {
  StrokeListStore store;
  std::string text;
  // 600 characters make 4800 points, so the list has to grow many times within one call.
  for (int i = 0; i < 600; ++i) text += "\x8C\xFB";  // 4 strokes each
  EXPECT_EQ(store.AddStrokeTextLines(text.c_str(), 0.9, 0, 0, 0, 90, 90, 0, 108, 0, 0, 0, 0, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(store.AddStrokeTextLines("A", 0.9, 0, 0, 0, 90, 90, 0, 108, 0, 0, 0, 0, 0, 0, 0, nullptr), 1);
  EXPECT_EQ(store.count(), 2);
  EXPECT_EQ(store.list(0).point_count, 600 * 4 * 2);
  EXPECT_GE(store.list(0).point_capacity(), store.list(0).point_count);
  EXPECT_EQ(store.list(1).point_count, 6);
  EXPECT_EQ(store.list(1).colour, 0xffffff);
}

}  // namespace

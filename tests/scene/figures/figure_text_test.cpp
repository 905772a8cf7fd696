// Text elements of a figure as stroke-font points: the advance per byte,
// the width rule without a stroke font, the turn and double-byte cells.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "figure2d/include/kobufig.h"
#include "scene/tree/xleaf.h"
#include "scene/text/stroke_font.h"

namespace {

constexpr double kH = 200;
constexpr double kW = 80;
constexpr double kS = 20;

class FigureText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(load_stroke_font(KOBU_STROKE_FONT_FOLDER), nullptr); }
  FigureText() : handle_(riru_open()), figure_(riru_lock(handle_)) {}
  ~FigureText() override {
    riru_unlock(handle_);
    riru_close(handle_);
  }

  // The points of one text element (colour 3, layer 1, alignment code).
  std::vector<ScenePoint> Points(const char* text, double angle, bool stroke_font, int code = 0) {
    riru_new(handle_);
    figure_->ank.kind[3] = stroke_font ? 1 : 0;
    figure_->kanji.kind[3] = stroke_font ? 2 : 0;
    const int slot = xtob_set_text(figure_, nullptr, 0, -1, text, -1, 1000, 2000, kW, kH, kS, angle, 0, code, 1, 1, 3, 1);
    EXPECT_GE(slot, 0);
    std::vector<ScenePoint> points;
    XLeaf::AddFigureText(figure_, slot, points);
    return points;
  }

  KobufigHandle handle_;
  KobufigContext* figure_;
};

// Offset between the first point of the glyph at byte k and the first
// point of the whole text, for a text of equal glyphs.
ScenePoint shift(const std::vector<ScenePoint>& points, std::size_t per_glyph, int glyph) {
  const ScenePoint& a = points[0];
  const ScenePoint& b = points[per_glyph * static_cast<std::size_t>(glyph)];
  return {b.x - a.x, b.y - a.y, 0};
}

TEST_F(FigureText, EachByteAdvancesByWidthAndSpacing) {
  double v[kKanjiLineValues];
  const std::size_t per_glyph = 2 * static_cast<std::size_t>(get_kanji_line("A", v));
  ASSERT_GT(per_glyph, 0u);

  struct Case {
    double angle;
    bool stroke_font;
    double dx, dy;
  };
  // Without a stroke font the width is half the height.
  for (const Case& c : {Case{0, true, kW + kS, 0}, Case{0, false, kH / 2 + kS, 0}, Case{90, true, 0, -(kW + kS)}}) {
    const std::vector<ScenePoint> points = Points("AA", c.angle, c.stroke_font);
    ASSERT_EQ(points.size(), 2 * per_glyph);
    const ScenePoint d = shift(points, per_glyph, 1);
    EXPECT_NEAR(d.x, c.dx, 1e-9) << c.angle << " " << c.stroke_font;
    EXPECT_NEAR(d.y, c.dy, 1e-9) << c.angle << " " << c.stroke_font;
    for (const ScenePoint& p : points) EXPECT_EQ(p.z, 10.0);
  }
}

TEST_F(FigureText, AlignmentCodesPickThePointOfTheBoxOnTheBase) {
  // One character: the box runs from (0, 0) to (w, -H); columns left,
  // centre, right and rows bottom, middle, top; codes without a column or
  // row of their own (3, 7, 11-15) keep the bottom-left corner.
  const std::vector<ScenePoint> at_zero = Points("A", 0, true, 0);
  ASSERT_FALSE(at_zero.empty());
  const double ref[16][2] = {{0, 0},       {kW / 2, 0},       {kW, 0},       {0, 0},
                             {0, -kH / 2}, {kW / 2, -kH / 2}, {kW, -kH / 2}, {0, 0},
                             {0, -kH},     {kW / 2, -kH},     {kW, -kH},     {0, 0},
                             {0, 0},       {0, 0},            {0, 0},        {0, 0}};
  for (int code = 0; code < 16; ++code) {
    const std::vector<ScenePoint> points = Points("A", 0, true, code);
    ASSERT_EQ(points.size(), at_zero.size()) << code;
    EXPECT_NEAR(points[0].x - at_zero[0].x, -ref[code][0], 1e-9) << code;
    EXPECT_NEAR(points[0].y - at_zero[0].y, -ref[code][1], 1e-9) << code;
  }
}

TEST_F(FigureText, ADoubleByteCharacterTakesTheCellOfItsSecondByte) {
  const std::vector<ScenePoint> single = Points("A", 0, true);
  const std::vector<ScenePoint> wide = Points("\x82\x60", 0, true);  // full-width A
  ASSERT_EQ(single.size(), wide.size());
  ASSERT_FALSE(single.empty());
  // The same glyph: x factor 1.0 instead of 0.6, one cell further on. The
  // box lengths differ (one character either way), code 0 keeps them apart.
  double v[kKanjiLineValues];
  get_kanji_line("A", v);
  const double gx = v[0];
  const double narrow = std::trunc(gx * 256 * 0.6) * kH / 256;
  const double full = std::trunc(gx * 256 * 1.0) * kH / 256;
  EXPECT_NEAR(single[0].x, 1000 + narrow, 1e-9);
  EXPECT_NEAR(wide[0].x, 1000 + full + (kW + kS), 1e-9);
  EXPECT_NEAR(single[0].y, wide[0].y, 1e-9);
}

}  // namespace

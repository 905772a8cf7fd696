/*
 * Checks the calls that add a line, an arc or a text with its own layer, group, colour and style.
 * Each test first sets an active attribute set, which supplies the value wherever an argument is
 * out of range. The calls must leave that set as they found it, whether they succeed or fail, so
 * the tests verify it after each call or pair of calls.
 */
#include <gtest/gtest.h>

#include "figure2d/draw/add_elements.h"
#include "figure2d/core/element_builders.h"
#include "figure2d/core/text_characters.h"

#include <string>
#include "open_figure.h"

namespace {

// No test passes any of these four values for the same attribute, so a value that shows up in a
// slot must have come from the active set, and a leaked argument would be noticed.
void set_active(FigureContext* ctx) {
  ctx->active_layer = 4;
  ctx->active_group = 40;
  ctx->active_color = 9;
  ctx->active_style = 2;
}

void expect_active_kept(FigureContext* ctx) {
  EXPECT_EQ(ctx->active_layer, 4);
  EXPECT_EQ(ctx->active_group, 40);
  EXPECT_EQ(ctx->active_color, 9);
  EXPECT_EQ(ctx->active_style, 2);
}

}  // namespace

TEST(SetLine, AppendsOrOverwritesAndKeepsOutOfRangeAttributesActive) {
  OpenFigure fig;
  lay_codes(fig.get(), {kLine, kLine, kEnd});
  set_active(fig.get());
  // Slot -1 appends at the end marker, slot 2. Layer -1 and colour 20 are out of range and become
  // the active 4 and 9, while group 7 and style 3 are taken as given.
  EXPECT_EQ(xtob_set_line(fig.get(), nullptr, 13, -1, 1, 2, 3, 4, -1, 7, 20, 3), 2);
  EXPECT_EQ(fig->c1[2], kKindLine << 8 | 4);
  EXPECT_EQ(fig->c2[2], 7);
  EXPECT_EQ(fig->c3[2], 9 << 8 | 3);
  EXPECT_EQ(fig->c7[2], 4);
  EXPECT_EQ(fig->c1[3], kEnd);
  expect_active_kept(fig.get());

  // A slot number of an existing element overwrites it. Colour 0 is a valid value here and must
  // not fall back to the active 9.
  EXPECT_EQ(xtob_set_line(fig.get(), nullptr, 13, 1, 5, 6, 7, 8, 254, 32000, 0, 8), 1);
  EXPECT_EQ(fig->c1[1], kKindLine << 8 | 254);
  EXPECT_EQ(fig->c3[1], 0 << 8 | 8);
  EXPECT_EQ(fig->c4[1], 5);
  expect_active_kept(fig.get());
}

TEST(SetLine, NoRoomReturnsTheSlotMagnitudeAndRestoresTheActiveSet) {
  OpenFigure fig;
  set_active(fig.get());
  fig->c1[fig->mau] = kEnd;
  for (int i = fig->mau; i < fig->mat; ++i) fig->c1[i] = kLine;  // a full reserve area
  fig->c1[fig->mat] = kEnd;
  // Without room the line call returns the magnitude of the slot argument, whereas the arc call
  // hands the argument back with its sign, so a caller can't test both results in the same way.
  EXPECT_EQ(xtob_set_line(fig.get(), nullptr, 13, -fig->mau, 0, 0, 1, 1, 1, 2, 3, 4), fig->mau);
  EXPECT_EQ(xtob_set_arc(fig.get(), nullptr, 13, -fig->mau, 0, 0, 5, 0, 90, 1, 2, 3, 4), -fig->mau);
  expect_active_kept(fig.get());
}

TEST(SetArc, WritesWithGivenAttributes) {
  OpenFigure fig;
  set_active(fig.get());
  // Group -1 and style 0 are out of range and give way to the active 40 and 2.
  EXPECT_EQ(xtob_set_arc(fig.get(), nullptr, 13, 0, 100, 200, 50, 30, 30, 12, -1, 15, 0), 0);
  EXPECT_EQ(fig->c1[0], kKindArc << 8 | 12);
  EXPECT_EQ(fig->c2[0], 40);
  EXPECT_EQ(fig->c3[0], 15 << 8 | 2);
  EXPECT_EQ(fig->c6[0], 50);
  EXPECT_EQ(fig->c6[1], 0);  // equal angles: a full circle
  EXPECT_EQ(fig->c7[1], 360000000);
  expect_active_kept(fig.get());
  // A radius out of range writes nothing and hands back the slot argument.
  EXPECT_EQ(xtob_set_arc(fig.get(), nullptr, 13, -2, 0, 0, 1e12, 0, 90, 1, 1, 1, 1), -2);
  expect_active_kept(fig.get());
}

TEST(SetText, ConvertsWidthsAndKeepsTheActiveSet) {
  struct Case {
    int conversion;
    const char* text;
    const char* stored;
    int kind;
  };
  // Conversion 5 narrows, 6 widens and -1 leaves the text alone; the kind follows the characters
  // as stored, not as passed.
  const Case cases[] = {
      {5, "\x82\x60\x82\x61", "AB", kKindAnk},           // full-width to half-width
      {-1, "\x82\x60\x82\x61", "\x82\x60\x82\x61", kKindKanji},
      {6, "AB", "\x82\x60\x82\x61", kKindKanji},
      {-1, "AB", "AB", kKindAnk},
  };
  for (const Case& c : cases) {
    OpenFigure fig;
    set_active(fig.get());
    const int head = xtob_set_text(fig.get(), nullptr, 13, -1, c.text, c.conversion, 10, 20, 3, 5, 0, 0, 0, 0, 9,
                                   -1, 3, 50);
    // The checks below use the result as an index, so a wrong head has to end the test here.
    ASSERT_EQ(head, 0) << c.conversion << " " << c.text;
    char buffer[64] = {};
    xtob_getchar(fig.get(), head, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.stored);
    EXPECT_EQ(fig->c1[head], c.kind << 8 | 9);
    EXPECT_EQ(fig->c2[head], 40);
    EXPECT_EQ((fig->c3[head] >> 8) & 0xFF, 3);
    expect_active_kept(fig.get());
  }
}

TEST(SetText, RefusedTextGivesMinusOne) {
  OpenFigure fig;
  set_active(fig.get());
  const std::string long_text(2000, 'A');
  EXPECT_EQ(xtob_set_text(fig.get(), nullptr, 13, -1, long_text.c_str(), 5, 0, 0, 3, 5, 0, 0, 0, 0, 1, 1, 1, 1), -1);
  expect_active_kept(fig.get());
  // The end marker is still in slot 0, so the refused text has left no partial element.
  EXPECT_EQ(fig->c1[0], kEnd);
}

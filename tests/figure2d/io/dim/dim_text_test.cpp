/*
 * Checks how a measured length becomes the text of a dimension and how that text is tied to its
 * line. The number tests call xtob_new_marume directly with rounding flags, decimals, unit and
 * grouping. The others link a line and a text through xtob_set_dimstring, then have the text
 * recomputed from the line's length and compare the slots, or the pixels on a drawing surface,
 * before and after. Recomputing returns a new slot, so the old text slot must not be used
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/text/free_swap.h"
#include "draw_fixture.h"
#include "figure2d/core/text_characters.h"
#include "figure2d/draw/add_elements.h"
#include "figure2d/draw/element_drawers.h"
#include "figure2d/io/dim/dim_number_format.h"
#include "figure2d/io/dim/dim_text.h"
#include "open_figure.h"

namespace {

// The optional arguments are not in the order of the engine call, which takes square before
// zero_deletion. The block that comes back belongs to the caller, so it is copied into the string
// and then freed.
std::string marume(double value, int flags, int decimals, int unit = 0, int grouping = 0, int zero_deletion = 0,
                   int square = 0) {
  char* text = xtob_new_marume(nullptr, value, flags, decimals, unit, grouping, square, zero_deletion);
  std::string result = text != nullptr ? text : "<null>";
  free_null(text);
  return result;
}

int link_of(FigureContext* ctx, int slot) {
  // Starting from -1, which is not a link number, shows a call that wrote nothing. Null pointers
  // skip the outputs that are not wanted.
  int link = -1;
  xtob_get_link_attribute(ctx, slot, &link, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  return link;
}

std::string chars_of(FigureContext* ctx, int slot) {
  char buffer[256];
  xtob_getchar(ctx, slot, buffer, sizeof buffer);
  return buffer;
}

int add_text(FigureContext* ctx, const char* text) {
  return xtob_set_text(ctx, nullptr, 0, 0, text, 0, 500, 700, 300, 400, 50, 30, 10, 1, 4, 6, 2, 1);
}

}  // namespace

TEST(DimNumberFormat, RoundsFillsAndGroups) {
  // flags = 2 x mode + enable
  const struct {
    double value;
    int flags, decimals, unit, grouping, zero_deletion;
    const char* expected;
  } cases[] = {
      {1234.5678, 1, 2, 0, 0, 0, "1234.57"},  {1234.5678, 1, 1, 0, 0, 0, "1234.6"},
      {1234.5678, 3, 1, 0, 0, 0, "1234.5"},   {1234.5678, 5, 1, 0, 0, 0, "1234.6"},
      {1234.5678, 1, 2, 0, 1, 0, "1,234.57"}, {-2.5, 1, 0, 0, 0, 0, "-3"},
      {0.0, 1, 2, 0, 0, 0, "0.00"},           {0.0, 1, 2, 0, 0, 1, "0"},
      {1234.5, 1, 3, 0, 0, 1, "1234.5"},      {1234.0, 1, -1, 0, 0, 0, "1230"},
      {1234.567, 1, 3, 2, 0, 0, "1.235"},     {1234.5, 0, 2, 0, 0, 0, "1234.5"},
      {1234567.0, 0, 0, 0, 1, 0, "1,234,567"}, {-1234567.0, 1, 0, 0, 1, 0, "-1,234,567"},
      {12.0, 1, 3, 1, 0, 0, "1.200"},         {7.0, 1, 2, 3, 0, 0, "0.00"},
      // rounding to a five of the last kept decimal
      {12.34, 7, 1, 0, 0, 0, "12.5"},         {12.2, 7, 1, 0, 0, 0, "12.0"},
      {12.8, 7, 1, 0, 0, 0, "13.0"},          {1234.3, 7, 0, 0, 0, 0, "1235"},
      {-12.34, 7, 1, 0, 0, 0, "-12.5"},
      {12.25, 7, 1, 0, 0, 0, "12.5"},         {12.24, 7, 1, 0, 0, 0, "12.0"},  // exactly half goes up
      {-12.25, 7, 1, 0, 0, 0, "-12.5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(marume(c.value, c.flags, c.decimals, c.unit, c.grouping, c.zero_deletion), c.expected)
        << c.value << " flags " << c.flags << " decimals " << c.decimals;
  EXPECT_EQ(marume(5000000.0, 1, 1, 2, 0, 0, 1), "5.0");  // square units: divided twice
}

TEST(DimNumberFormat, ReusesTheGivenBlockAndSurvivesHugeDecimals) {
  char* block = xtob_new_marume(nullptr, 1.0, 1, 0, 0, 0, 0, 0);
  // The block passed in is handed over, so only the returned pointer may be used and freed
  // afterwards. 2.25 is an exact half in binary, and "2.3" shows that it goes up and not to the
  // even digit.
  block = xtob_new_marume(block, 2.25, 1, 1, 0, 0, 0, 0);
  EXPECT_STREQ(block, "2.3");
  free_null(block);
  EXPECT_NE(marume(1.0, 1, 2'000'000'000), "<null>");
}

TEST(DimString, LinksWithAFreshNumberOrRemovesTheLink) {
  OpenFigure fig;
  const int taken = xtob_set_line(fig.get(), nullptr, 0, 0, 0, 0, 10, 0, 1, 1, 1, 1);
  // Link 1 is now in use, so the -1 passed below, which asks for a free number, has to give 2.
  xtob_set_link_attribute(fig.get(), taken, 1, 0, 0, 0, 0, 0, 0);
  const int line = xtob_set_line(fig.get(), nullptr, 0, 0, 0, 0, 1000, 0, 1, 1, 1, 1);
  const int text = add_text(fig.get(), "x");
  // The 5 is 2 x mode 2 + enable 1, the same packing as in the number format.
  ASSERT_EQ(xtob_set_dimstring(fig.get(), nullptr, 0, 0, line, text, 5, 2, 1, 0, 1, -1), text);
  EXPECT_EQ(link_of(fig.get(), line), 2);
  EXPECT_EQ(link_of(fig.get(), text), 2);
  int enable, grouping, zero_deletion, mode, unit, decimals;
  xtob_get_link_attribute(fig.get(), text, nullptr, &enable, &grouping, &zero_deletion, &mode, &unit, &decimals);
  EXPECT_EQ(enable, 1);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(grouping, 1);
  EXPECT_EQ(zero_deletion, 1);
  EXPECT_EQ(decimals, 2);

  // A link of 0 clears the number on both elements, and also the upper half of c7 in the text's
  // second slot.
  ASSERT_EQ(xtob_set_dimstring(fig.get(), nullptr, 0, 0, line, text, 5, 2, 1, 0, 1, 0), text);
  EXPECT_EQ(link_of(fig.get(), line), 0);
  EXPECT_EQ(link_of(fig.get(), text), 0);
  EXPECT_EQ(fig->c7[text + 1] >> 16, 0);

  // Swapped slots: no line at the line slot, no text at the text slot.
  EXPECT_EQ(xtob_set_dimstring(fig.get(), nullptr, 0, 0, text, line, 1, 0, 0, 0, 0, 9), -1);
  EXPECT_EQ(xtob_set_dimstring(fig.get(), nullptr, 0, 0, line, taken, 1, 0, 0, 0, 0, 9), -1);
  // The rejected calls asked for link 9, and the line must not have been given it.
  EXPECT_EQ(link_of(fig.get(), line), 0);
}

TEST(DimString, RecomputingReplacesTheTextKeepingPlaceLinkAndFormat) {
  OpenFigure fig;
  const int line = xtob_set_line(fig.get(), nullptr, 0, 0, 0, 0, 1234567, 0, 1, 1, 1, 1);
  const int text = add_text(fig.get(), "old");
  ASSERT_EQ(xtob_set_dimstring(fig.get(), nullptr, 0, 0, line, text, 1, 1, 1, 0, 0, 12), text);
  // These words are saved now because recomputing clears the slots of the old text.
  const std::int32_t style_word = fig->c3[text];
  const std::int32_t base_word = fig->c7[text + 1];
  const std::int32_t second[] = {fig->c2[text + 1], fig->c3[text + 1], fig->c4[text + 1], fig->c5[text + 1],
                                 fig->c6[text + 1]};

  // The 1 in the fourth place asks for a new text; with 0, as above, the existing one is only
  // linked. The line's 1234567 units count as 1234.567, which gives "1,234.6" with one decimal and
  // grouping.
  const int made = xtob_set_dimstring(fig.get(), nullptr, 0, 1, line, text, 1, 1, 1, 0, 0, 12);
  ASSERT_GE(made, 0);
  ASSERT_NE(made, text);
  EXPECT_EQ(chars_of(fig.get(), made), "1,234.6");
  EXPECT_EQ(fig->c3[made], style_word);
  EXPECT_EQ(fig->c7[made + 1], base_word);
  EXPECT_EQ(fig->c1[made] & 0xFF, 4);  // layer
  EXPECT_EQ(fig->c4[made], 500);
  EXPECT_EQ(fig->c5[made], 700);
  const std::int32_t kept[] = {fig->c2[made + 1], fig->c3[made + 1], fig->c4[made + 1], fig->c5[made + 1],
                               fig->c6[made + 1]};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(kept[i], second[i]) << i;
  // The old text took three slots, and each must now be free.
  for (int s = text; s < text + 3; ++s) EXPECT_EQ(fig->c1[s], 0) << s;

  // The line and text slots are swapped here, so the call must refuse them.
  EXPECT_EQ(xtob_change_dimstring_d(fig.get(), nullptr, 0, made, line, -1), -1);
}

TEST(DimString, RecomputingOnADeviceErasesTheOldTextAndDrawsTheNew) {
  DrawFixture view;
  FigureContext* ctx = view.fig.get();
  const int line = xtob_set_line(ctx, nullptr, 0, 0, 0, 0, 1000, 0, 1, 1, 1, 1);
  // A long old text from x 10 to about 190, a short new one ("1") at its start.
  const int text = xtob_set_text(ctx, nullptr, 0, 0, "888888888", 0, 10, 100, 20, 30, 0, 0, 0, 0, 1, 1, 1, 1);
  ASSERT_EQ(xtob_set_dimstring(ctx, nullptr, 0, 0, line, text, 1, 0, 0, 0, 0, 3), text);
  xtob_gdisp_one(ctx, &view.dc, text, 13);
  // The tail of the old text must be visible first, or finding that area empty later would prove
  // nothing.
  ASSERT_GT(view.lit_in(120, 50, 200, 110), 0);
  const int made = xtob_change_dimstring_d(ctx, &view.dc, 0, line, text, -1);
  ASSERT_GE(made, 0);
  EXPECT_EQ(view.lit_in(40, 50, 200, 110), 0);  // the old text's tail is gone
  EXPECT_GT(view.lit_in(0, 50, 40, 110), 0);    // the new text is drawn
}

/*
 * Checks colour parsing, splitting and choosing, along with the random number generator. Colours
 * are packed with red in the lowest byte, so written "#FF0000" becomes 0x0000FF. The dialog test
 * scripts its answers in advance and then looks at what the dialog was offered.
 */
#include "common/text/colour.h"

#include <gtest/gtest.h>

#include "common/text/random15.h"
#include "tests/support/scripted_prompter.h"

namespace {

TEST(Colour, ParseForms) {
  struct Case {
    const char* text;
    int expected;
  };
  // Missing parts count as 0: "12,34" has red 0x0C, green 0x22 and no blue. Hex digits without "#"
  // are filled up on the left, so "FF00" is pure green.
  const Case cases[] = {
      {"#FF0000", 0x0000FF},  {"255,0,0", 0x0000FF}, {"0.128.255", 0xFF8000},
      {"256,0,0", 0},         {"-5", -1},            {"FF00", 0x00FF00},
      {"#00ff00", 0x00FF00},  {" 1, 2 ,3", 0x030201}, {"", 0},
      {"#FFFFFFFFFF", 0xFFFFFF}, {"12,34", 0x00220C},
  };
  for (const auto& c : cases) EXPECT_EQ(rgb_parse(c.text), c.expected) << c.text;
}

TEST(Colour, FieldsAndComponents) {
  const char* text = "#0000FF,,-5,1.2.3";
  int pos = 0, len = 0;
  EXPECT_EQ(tok_next_rgb(text, &pos, &len, {","}, nullptr, 0, 7), 0xFF0000);
  EXPECT_EQ(tok_next_rgb(text, &pos, &len, {","}, nullptr, 0, 7), 0);  // empty field: 0, not the default
  EXPECT_EQ(tok_next_rgb(text, &pos, &len, {","}, nullptr, 0, 7), 7);  // unreadable: the default
  EXPECT_EQ(tok_next_rgb(text, &pos, &len, {","}, nullptr, 0, -1), 0x030201);
  // Position -1 tells a caller's loop that the last field has been read.
  EXPECT_EQ(pos, -1);

  int r = 0, g = 0, b = 0;
  rgb_split(0x030201, &r, &g, &b);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(g, 2);
  EXPECT_EQ(b, 3);
  double dr = 0, dg = 0, db = 0;
  rgb_to_doubles(0x0000FF, 1, &dr, &dg, &db);
  EXPECT_DOUBLE_EQ(dr, 1.0);
  EXPECT_DOUBLE_EQ(dg, 0.0);
  // The second argument is the value of full intensity: with 255 the red byte 0x80 stays 128, with
  // 1 a full byte becomes 1.0.
  rgb_to_doubles(0x00FF80, 255, &dr, &dg, &db);
  EXPECT_DOUBLE_EQ(dr, 128.0);
  EXPECT_DOUBLE_EQ(dg, 255.0);

  MaterialColor m;
  m.ambient = 0.5;
  material_color_set_rgb(&m, 0x102030);
  EXPECT_EQ(m.rgb, 0x102030);
  EXPECT_EQ(m.red, 0x30);
  EXPECT_EQ(m.blue, 0x10);
  // Setting the colour leaves the other material values alone; only clearing resets them.
  EXPECT_EQ(m.ambient, 0.5);
  m.texture_id = 4;
  material_color_clear(&m);
  EXPECT_EQ(m.ambient, 0.0);
  EXPECT_EQ(m.texture_id, 0);
}

TEST(Colour, ChoiceGoesThroughThePrompter) {
  test_support::ScriptedPrompter prompts;
  prompts.expect_colour(0x123456).expect_colour(-1);
  int chosen = -7;
  EXPECT_EQ(rgb_choose_dialog(0x0000FF, nullptr, &chosen), 1);
  EXPECT_EQ(chosen, 0x123456);
  // The scripted -1 stands for a cancelled dialog, which returns 0 and keeps the earlier choice.
  EXPECT_EQ(rgb_choose_dialog(0x0000FF, nullptr, &chosen), 0);
  EXPECT_EQ(chosen, 0x123456);
  ASSERT_EQ(prompts.colours_seen().size(), 2u);
  const auto& custom = prompts.colours_seen()[0].custom;
  // The first custom slot offers the current colour.
  EXPECT_EQ(custom[0], 0x0000FF);
  bool varied = false;
  for (int c : custom) {
    EXPECT_GE(c, 0);
    EXPECT_LE(c, 0xFFFFFF);
    varied = varied || c != custom[1];
  }
  EXPECT_TRUE(varied);
}

TEST(Colour, RandomNumbersStayInRangeAndRepeatBySeed) {
  random15_seed(99);
  int first = random15();
  int high = 0;
  for (int i = 0; i < 100000; ++i) {
    int v = random15();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
    high = std::max(high, v);
  }
  // With this many draws the upper end of the 15-bit range must show up.
  EXPECT_GT(high, 32000);
  random15_seed(99);
  EXPECT_EQ(random15(), first);
}

}  // namespace

// View command names, and the highest trunk id.
#include <gtest/gtest.h>

#include "scene/tree/xtrunk.h"
#include "tests/xview/script/script_view.h"

namespace {

using script_test::ScriptView;

// A number above zero is added to 0x5700: 12 gives 0x570C, and 2147461375 is the largest whose sum
// still fits an int; past it the answer is 0. A negative number comes back as it is, and names
// match in either case.
TEST_F(ScriptView, ViewCommandCodesByNumberNameAndShortName) {
  const struct {
    const char* text;
    int code;
  } cases[] = {
      {"ACTION_LEAVES_DISP", 0x5A02}, {"ald", 0x5A02},  {"ALD", 0x5A02},          {"12", 0x570C},
      {"1", 0x5701},                  {"play_pose", 0x5702}, {"pr", 0x5703},     {"VIEW_SWALOW_OFF", 0x570E},
      {"vswa", 0x570D},               {"vsky", 0x5728}, {"Rotate_Leaves_YZ", 0x575D}, {"mtxy", 0x5744},
      {"vwx", 0},                     {"0", 0},         {"-3", -3},             {"", 0},
      {"va ", 0},                     {"2147483647", 0}, {"8888888888", 0},      {"2147461375", 0x7FFFFFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(view.ViewCommandCode(c.text), c.code) << c.text;
  EXPECT_EQ(view.ViewCommandCode(nullptr), 0);
}

TEST_F(ScriptView, MaxTrunkIdIsTheHighestOfTheTable) {
  Read("trunk,name=A\r\ntrunk,name=B\r\ntrunk,name=C");
  // Cleared so that no id of the root's can count as the highest before the trunks get theirs.
  view.root->id = 0;
  EXPECT_EQ(view.GetMaxTrunkId(), 0) << "no trunk has an id";
  view.GetTrunk(1)->id = 7;
  view.GetTrunk(3)->id = 42;
  EXPECT_EQ(view.GetMaxTrunkId(), 42);
}

}  // namespace

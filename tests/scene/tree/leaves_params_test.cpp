#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/scene/tree/scene_fixture.h"

namespace {

using scene_test::SceneFixture;

constexpr int kDz = 3;
constexpr int kRx = 4;

TEST(LeavesParams, LimitsReadEntriesAndClamp) {
  SceneFixture s;
  XLeaves* item = SceneFixture::AddItem(s.NewTrunk("t"), "i");
  EXPECT_EQ(item->ParseLimits(""), 0);
  EXPECT_EQ(item->limits(), nullptr);
  EXPECT_EQ(item->ParseLimits("a;dz;free;100;|a;rx;90;-10;|"), 1);
  const ParamLimit* limits = item->limits();
  EXPECT_EQ(limits[kDz].has_minimum, 0);
  EXPECT_EQ(limits[kDz].has_maximum, 1);
  EXPECT_EQ(limits[kDz].maximum, 100);
  EXPECT_EQ(limits[kRx].has_minimum, 1);
  EXPECT_EQ(limits[kRx].minimum, -10);
  EXPECT_EQ(limits[kRx].maximum, 90);

  item->SetParam(kRx, 120);
  item->ClampParam(kRx);
  EXPECT_EQ(item->GetParam(kRx), 90);
  item->SetParam(kRx, -10.5);
  item->ClampParam(kRx);
  EXPECT_EQ(item->GetParam(kRx), -10);
  item->SetParam(kRx, -10);  // on the bound: kept
  item->ClampParam(kRx);
  EXPECT_EQ(item->GetParam(kRx), -10);
  item->SetParam(kDz, -1e6);
  item->ClampParam(kDz);
  EXPECT_EQ(item->GetParam(kDz), -1e6);
}

TEST(LeavesParams, LimitEntriesOtherThanAAreIgnored) {
  SceneFixture s;
  XLeaves* item = SceneFixture::AddItem(s.NewTrunk("t"), "i");
  item->ParseLimits("aa;dz;1;2;|b;dz;1;2;|A;dx;5;6;|");
  ASSERT_NE(item->limits(), nullptr);
  EXPECT_EQ(item->limits()[kDz].has_minimum, 0);
  EXPECT_EQ(item->limits()[1].minimum, 5);
  // A maximum "free" followed straight by "|" runs on into the next entry
  // and reads as 0, in force (so the bounds swap).
  item->ParseLimits("a;dz;1;free|a;rx;2;3;|");
  EXPECT_EQ(item->limits()[kDz].has_maximum, 1);
  EXPECT_EQ(item->limits()[kDz].minimum, 0);
  EXPECT_EQ(item->limits()[kDz].maximum, 1);
  EXPECT_EQ(item->limits()[kRx].minimum, 2);
}

// Leading lines, limits and animations share one block made on first use:
// each stays absent until set, whichever came first.
TEST(LeavesParams, RarePartsStayApartInTheirBlock) {
  SceneFixture s;
  XLeaves* item = SceneFixture::AddItem(s.NewTrunk("t"), "i");
  EXPECT_TRUE(item->leading_lines().empty());
  EXPECT_EQ(item->AddLeadingLine("// note"), 1);
  EXPECT_EQ(item->limits(), nullptr);
  EXPECT_EQ(item->animations(), nullptr);
  EXPECT_FALSE(item->StepParamAnimations(platform::LocalTime{}));
  item->StopParamAnimations();
  EXPECT_EQ(item->ParseLimits("a;dz;1;2;|"), 1);
  ASSERT_NE(item->limits(), nullptr);
  EXPECT_EQ(item->limits()[kDz].maximum, 2);
  EXPECT_EQ(item->animations(), nullptr);
  ASSERT_EQ(item->leading_lines().size(), 1u);
  EXPECT_EQ(item->leading_lines()[0], "// note");
  std::string line;
  item->AppendLine(line, ",");
  EXPECT_EQ(line.rfind("// note", 0), 0u) << line;
}

TEST(LeavesParams, ChangeClassesAndSideEffects) {
  SceneFixture s;
  XTrunk* t = s.NewTrunk("t");
  XLeaves* item = SceneFixture::AddItem(t, "i");
  item->record().sizes[0] = 40;
  EXPECT_EQ(item->SetParam(13, 99), 0);
  EXPECT_EQ(item->GetParam(13), 40);
  EXPECT_EQ(item->GetParam(30), 0);
  EXPECT_EQ(item->SetParam(30, 5), 0);

  item->local_valid = 1;
  EXPECT_EQ(item->SetParam(1, 5), kChangePlacement);
  EXPECT_EQ(item->local_valid, 0);

  EXPECT_EQ(item->SetParam(kParamLight, 0.5), kChangeLight);
  EXPECT_EQ(s.host.light_factor, 0.5);
  EXPECT_EQ(item->GetParam(kParamLight), 0.5);

  // Colour and transparency of the head item go to the whole trunk.
  s.host.calls.clear();
  t->head()->SetParam(kParamRed, 200);
  t->head()->SetParam(kParamTrans, 0.5);
  EXPECT_NE(std::find(s.host.calls.begin(), s.host.calls.end(), "ApplyTrunkColor " + std::to_string(t->number)),
            s.host.calls.end());
  EXPECT_NE(std::find(s.host.calls.begin(), s.host.calls.end(),
                      "ApplyTrunkTransparency " + std::to_string(t->number)),
            s.host.calls.end());

  // "fw" moves along the heading by the difference to the last value.
  item->record().rotation[2] = 90;
  item->SetParam(1, 0);
  item->SetParam(2, 0);
  item->SetParam(kParamTravelled, 10);
  EXPECT_NEAR(item->GetParam(1), 10, 1e-9);
  EXPECT_NEAR(item->GetParam(2), 0, 1e-9);
  item->SetParam(kParamTravelled, 15);
  EXPECT_NEAR(item->GetParam(1), 15, 1e-9);
}

TEST(LeavesParams, NonHeadColourReachesFaceBlocksButKeepsColourPastes) {
  SceneFixture s;
  XLeaves* item = SceneFixture::AddItem(s.NewTrunk("t"), "i");
  MaterialColor pasted{};
  pasted.rgb = 0x00AA00;
  pasted.trans = 0.3;
  pasted.paste_kind = 'C';
  MaterialColor plain{};
  plain.trans = 0.7;
  item->face_colours = {pasted, plain};
  item->record().colour.green = 0;
  item->SetParam(kParamRed, 255);
  EXPECT_EQ(item->face_colours[0].rgb, 0x00AA00);
  EXPECT_EQ(item->face_colours[1].rgb, 0x0000FF);
  EXPECT_EQ(item->face_colours[1].trans, 0.7);
  item->SetParam(kParamTrans, 0.4);
  EXPECT_EQ(item->face_colours[0].trans, 0.4);
  EXPECT_EQ(item->face_colours[1].trans, 0.4);
}

struct AnimationCase {
  double curve;
  double at_250ms;
};

TEST(LeavesParams, AnimationCurvesFollowTheClock) {
  for (const AnimationCase c : {AnimationCase{0, 4.375}, AnimationCase{1, 2.5}, AnimationCase{2, 0.625}}) {
    SceneFixture s;
    XTrunk* t = s.NewTrunk("t");
    XLeaves* item = SceneFixture::AddItem(t, "i");
    ParamAnimation& slot = item->EnsureParamAnimationTable()[kDz];
    slot = ParamAnimation{s.host.now, 1000, 0, 10, 1, 0, 0, c.curve};
    s.host.Advance(250);
    EXPECT_TRUE(item->StepParamAnimations(s.host.now));
    EXPECT_NEAR(item->GetParam(kDz), c.at_250ms, 1e-12) << "curve " << c.curve;
    EXPECT_EQ(slot.state, 2);
    EXPECT_EQ(t->change_flags, kChangePlacement);
    s.host.Advance(750);
    EXPECT_TRUE(item->StepParamAnimations(s.host.now));
    EXPECT_EQ(item->GetParam(kDz), 10);
    EXPECT_EQ(slot.state, 0);
    EXPECT_FALSE(item->StepParamAnimations(s.host.now));
  }
}

// A model's items are stepped and stopped as a whole: an item never
// animated must cost nothing there, not a table of its own.
TEST(LeavesParams, ItemsNeverAnimatedKeepNoTable) {
  SceneFixture s;
  XLeaves* item = SceneFixture::AddItem(s.NewTrunk("t"), "i");
  EXPECT_FALSE(item->StepParamAnimations(s.host.now));
  item->StopParamAnimations();
  EXPECT_EQ(item->animations(), nullptr);
}

TEST(LeavesParams, AnimationEdges) {
  SceneFixture s;
  XTrunk* t = s.NewTrunk("t");
  XLeaves* item = SceneFixture::AddItem(t, "i");
  ParamAnimation* table = item->EnsureParamAnimationTable();

  // Past its duration at the first step: the end value at once, and the
  // end step adds no change class.
  table[kDz] = ParamAnimation{s.host.now, 100, 0, 10, 1, 0, 0, 1};
  s.host.Advance(500);
  EXPECT_TRUE(item->StepParamAnimations(s.host.now));
  EXPECT_EQ(item->GetParam(kDz), 10);
  EXPECT_EQ(table[kDz].state, 0);
  EXPECT_EQ(t->change_flags, 0);

  // Start in the future: nothing yet.
  platform::LocalTime later = s.host.now;
  later.second += 5;
  table[kRx] = ParamAnimation{later, 1000, 0, 30, 1, 0, 0, 1};
  EXPECT_TRUE(item->StepParamAnimations(s.host.now));
  EXPECT_EQ(item->GetParam(kRx), 0);
  EXPECT_EQ(table[kRx].state, 1);
  item->StopParamAnimations();
  EXPECT_EQ(table[kRx].state, 0);

  // The start read now; an unknown curve sets nothing while running and
  // still ends at its end value.
  item->SetParam(1, 7);
  table[1] = ParamAnimation{s.host.now, 1000, 0, 20, 1, 1, 0, 7};
  s.host.Advance(500);
  item->StepParamAnimations(s.host.now);
  EXPECT_EQ(table[1].start_value, 7);
  EXPECT_EQ(item->GetParam(1), 7);
  EXPECT_EQ(table[1].state, 2);
  s.host.Advance(600);
  item->StepParamAnimations(s.host.now);
  EXPECT_EQ(item->GetParam(1), 20);
}

}  // namespace

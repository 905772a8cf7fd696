/*
 * Drives a host through the SceneHost interface and uses the subject for what that interface can't
 * do, such as adding trunks or asking whether one was marked. The cases cover the trunk table,
 * modified marks, refer ancestors, interned strings, attribute paths, timed interpolation, range
 * lists, unique names and attribute formulas. Each test gets a fixture with its own subject, so
 * table entries and settings don't carry over through the fixture. A new case must be written with
 * TYPED_TEST_P and also be named in the registration at the end.
 */
#pragma once
// What the scene model relies on of any scene host, as one typed suite: the
// scene's fake host and the real view each instantiate it with a subject
// that builds a small tree on its host, so both keep the same contract.
//
// A subject type provides:
//   scene::SceneHost& host();
//   XTrunk* AddTrunk(const char* name, XTrunk* parent);  // entered in the table
//   void MakeRefer(XTrunk* trunk);     // after its descendants are added
//   bool Marked(XTrunk* trunk);        // MarkModified reached the trunk
//   void SetModelFolder(const char* folder);

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"

namespace scene_test {

// The fixture is a template, so the tests reach its members through this->; without it the names
// would not be looked up in the dependent base class.
template <typename Subject>
class SceneHostContract : public ::testing::Test {
 protected:
  Subject subject;
  scene::SceneHost& host() { return subject.host(); }
};

TYPED_TEST_SUITE_P(SceneHostContract);

// Trunks are found by their own number, with the root at 0. The loop checks each slot up to the
// count, so a gap or a stale number shows up, and the indexes just outside, -1 and the count, give
// null instead of reading past the table.
TYPED_TEST_P(SceneHostContract, TableEntriesCarryTheirNumbers) {
  scene::SceneHost& host = this->host();
  XTrunk* root = host.RootTrunk();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(host.TrunkAt(0), root);
  XTrunk* a = this->subject.AddTrunk("a", root);
  XTrunk* b = this->subject.AddTrunk("b", a);
  const int count = host.TrunkCount();
  EXPECT_EQ(host.TrunkAt(a->number), a);
  EXPECT_EQ(host.TrunkAt(b->number), b);
  for (int k = 0; k < count; ++k) EXPECT_EQ(host.TrunkAt(k)->number, k);
  EXPECT_EQ(host.TrunkAt(-1), nullptr);
  EXPECT_EQ(host.TrunkAt(count), nullptr);
}

// The return value is 0 whether or not a mark was made, so only the subject's Marked tells the
// cases apart. Trunk a is tried only while marks are suppressed, and the last check shows that
// lifting the suppression doesn't deliver its mark late.
TYPED_TEST_P(SceneHostContract, ModifiedMarksSkipNullAndSuppressedCalls) {
  scene::SceneHost& host = this->host();
  XTrunk* a = this->subject.AddTrunk("a", host.RootTrunk());
  XTrunk* b = this->subject.AddTrunk("b", host.RootTrunk());
  EXPECT_EQ(host.MarkModified(nullptr), 0);
  host.SetMarkSuppressed(true);
  EXPECT_TRUE(host.MarkSuppressed());
  EXPECT_EQ(host.MarkModified(a), 0);
  EXPECT_FALSE(this->subject.Marked(a));
  host.SetMarkSuppressed(false);
  EXPECT_FALSE(host.MarkSuppressed());
  EXPECT_EQ(host.MarkModified(b), 0);
  EXPECT_TRUE(this->subject.Marked(b));
  EXPECT_FALSE(this->subject.Marked(a));
}

// The tree is root > part > group > leaf, with loose beside part. MakeRefer comes after all the
// trunks are in place, because a subject may enter the descendants into its map at that moment.
TYPED_TEST_P(SceneHostContract, ReferAncestorIsTheNearestReferOrTheRoot) {
  scene::SceneHost& host = this->host();
  XTrunk* root = host.RootTrunk();
  XTrunk* part = this->subject.AddTrunk("part", root);
  XTrunk* group = this->subject.AddTrunk("group", part);
  XTrunk* leaf = this->subject.AddTrunk("leaf", group);
  XTrunk* loose = this->subject.AddTrunk("loose", root);
  this->subject.MakeRefer(part);
  EXPECT_EQ(host.FindReferAncestor(leaf), part);
  EXPECT_EQ(host.FindReferAncestor(group), part);
  EXPECT_EQ(host.FindReferAncestor(part), root);  // never the trunk itself
  EXPECT_EQ(host.FindReferAncestor(loose), root);
}

TYPED_TEST_P(SceneHostContract, StringsAreInternedExactlyOnce) {
  scene::SceneHost& host = this->host();
  const int door = host.InternString("door");
  EXPECT_EQ(host.InternString("door"), door);
  const int upper = host.InternString("Door");
  EXPECT_NE(upper, door);  // letter case counts
  ASSERT_NE(host.StringAt(door), nullptr);
  EXPECT_STREQ(host.StringAt(door), "door");
  EXPECT_STREQ(host.StringAt(upper), "Door");
  EXPECT_EQ(host.StringAt(-1), nullptr);
  EXPECT_EQ(host.StringAt(upper + 1000), nullptr);
}

// Both path calls take the old text and return the one to keep, so the result has to be assigned
// back to the same variable; the old pointer must not be used afterwards.
TYPED_TEST_P(SceneHostContract, AttributePathsFollowTheModelFolder) {
  scene::SceneHost& host = this->host();
  this->subject.SetModelFolder("C:\\models\\");
  XTrunk* trunk = this->subject.AddTrunk("t", host.RootTrunk());
  char* text = str_set(nullptr, "old");
  text = host.AbsoluteAttributePath(text, "", trunk);
  EXPECT_EQ(text, nullptr);  // an empty path frees the old text
  text = host.AbsoluteAttributePath(text, "parts\\a.fig", nullptr);
  EXPECT_STREQ(text, "parts\\a.fig");  // without a trunk: a copy
  text = host.AbsoluteAttributePath(text, "parts\\a.fig", trunk);
  EXPECT_STREQ(text, "C:\\models\\parts\\a.fig");
  // Here text is only the source and still belongs to the test, which frees it at the end. The
  // relative text is released by the later call with a null path.
  char* relative = host.RelativeAttributePath(nullptr, text, trunk);
  ASSERT_EQ(host.RelativePathMode(), 1);  // the default
  EXPECT_STREQ(relative, "parts\\a.fig");
  relative = host.RelativeAttributePath(relative, nullptr, trunk);
  EXPECT_EQ(relative, nullptr);
  free_null(text);
}

// The result tells where the time lies: -1 before the start, with the value untouched, 0 under way
// and 1 at the end. A null value pointer is accepted.
TYPED_TEST_P(SceneHostContract, InterpolationFollowsItsCurveAndEndsOnTheEndValue) {
  scene::SceneHost& host = this->host();
  const platform::LocalTime start{2024, 5, 5, 17, 12, 30, 0, 0};
  platform::LocalTime half = start;
  half.second = 1;  // 1000 ms of 2000
  platform::LocalTime before = start;
  before.minute = 29;
  platform::LocalTime end = start;
  end.second = 2;
  double value = -7;
  EXPECT_EQ(host.InterpolateByTime(before, 10, 20, start, 2000, &value, 1), -1);
  // Halfway, at 1000 of 2000 ms, the curves from 10 to 20 give: curve 0 starts fast, 10 + 10 * (1
  // - 0.5 * 0.5) = 17.5; curve 1 is linear, 15; curve 2 starts slowly, 10 + 10 * 0.5 * 0.5 = 12.5.
  // A curve of 1.9 acts as 1, so the fraction is dropped.
  EXPECT_EQ(value, -7);
  const struct {
    double curve, expected;
  } curves[] = {{0, 17.5}, {1, 15}, {2, 12.5}, {1.9, 15}};
  for (const auto& c : curves) {
    EXPECT_EQ(host.InterpolateByTime(half, 10, 20, start, 2000, &value, c.curve), 0) << c.curve;
    EXPECT_DOUBLE_EQ(value, c.expected) << c.curve;
  }
  value = -7;
  EXPECT_EQ(host.InterpolateByTime(half, 10, 20, start, 2000, &value, 5), 0);
  EXPECT_EQ(value, -7);  // an unknown curve leaves the value
  EXPECT_EQ(host.InterpolateByTime(end, 10, 20, start, 2000, &value, 0), 1);
  EXPECT_EQ(value, 20);
  EXPECT_EQ(host.InterpolateByTime(half, 10, 20, start, 2000, nullptr, 0), 0);
}

// In "1000-.3001;5" the dot separates the entries. "1000-" holds the whole block 1000 to 1999,
// "3001" holds that number alone, and the 5 behind the semicolon is ignored.
TYPED_TEST_P(SceneHostContract, RangeListHoldsWholeBlocksAndIgnoresTheRest) {
  scene::SceneHost& host = this->host();
  host.ParseRangeList("1000-.3001;5");
  const struct {
    int value, inside;
  } cases[] = {{999, 0}, {1000, 1}, {1999, 1}, {2000, 0}, {3001, 1}, {3002, 0}, {5, 0}};
  for (const auto& c : cases) EXPECT_EQ(host.IsInRangeList(c.value), c.inside) << c.value;
  host.ParseRangeList("");
  EXPECT_EQ(host.IsInRangeList(-12345), 1);  // an empty list holds everything
}

// The first name is given to a trunk before the second is asked for, since it is the trunk's name
// that makes it taken.
TYPED_TEST_P(SceneHostContract, UniqueNamesAreNotTakenByAnyTrunk) {
  scene::SceneHost& host = this->host();
  char first[64];
  ASSERT_EQ(host.MakeUniqueName(first, sizeof first), first);
  EXPECT_EQ(std::strncmp(first, "z-", 2), 0) << first;
  XTrunk* trunk = this->subject.AddTrunk("t", host.RootTrunk());
  trunk->head_record().name.Set(first);
  char second[64];
  host.MakeUniqueName(second, sizeof second);
  EXPECT_STRNE(first, second);
}

// These texts, among them an empty one and a bare number, come back as the value that was passed
// in, character for character.
TYPED_TEST_P(SceneHostContract, PlainFormulasLeaveTheValue) {
  XTrunk* trunk = this->subject.AddTrunk("t", this->host().RootTrunk());
  for (const char* formula : {"", "=calc;area", "sum;;w;0", "12"})
    EXPECT_EQ(this->host().EvaluateAttributeCalc("4.5", trunk, "w", formula), "4.5") << formula;
}

// Google Test checks this list against the tests defined above, so a case left out of it is
// reported as an error.
REGISTER_TYPED_TEST_SUITE_P(SceneHostContract, TableEntriesCarryTheirNumbers, ModifiedMarksSkipNullAndSuppressedCalls,
                            ReferAncestorIsTheNearestReferOrTheRoot, StringsAreInternedExactlyOnce,
                            AttributePathsFollowTheModelFolder, InterpolationFollowsItsCurveAndEndsOnTheEndValue,
                            RangeListHoldsWholeBlocksAndIgnoresTheRest, UniqueNamesAreNotTakenByAnyTrunk,
                            PlainFormulasLeaveTheValue);

}  // namespace scene_test

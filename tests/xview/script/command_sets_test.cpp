// Command sets: names, replacing, editing, sorting, running, and pasted
// command text.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/files/calendar.h"
#include "platform/clock.h"
#include "tests/xview/script/script_view.h"

namespace {

using script_test::ScriptView;

class CommandSets : public ScriptView {
 protected:
  // Names come in list order, so a name's position here is the index of its set.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const ExcomSet& set : view.excom_sets) names.push_back(set.name);
    return names;
  }
};

// With n as the first number, the second view takes n + 1. The name for n + 2 is then given by
// hand, so the next generated one has to move on to n + 3. Both a null and an empty name ask for a
// generated one.
TEST_F(CommandSets, GeneratedNamesCountAcrossViewsAndSkipTakenOnes) {
  // The counter belongs to the process: this is the first set made here
  // only when the test runs first, so the names are compared by number.
  view.CreateExcomSet(nullptr, 0, 0);
  const std::string first = view.excom_sets[0].name;
  ASSERT_EQ(first.size(), 12u);
  ASSERT_EQ(first.rfind("exc-", 0), 0u);
  const int number = std::stoi(first.substr(4));

  XView other(owner.handle(), nullptr);
  other.CreateExcomSet("", 0, 0);
  char expected[16];
  std::snprintf(expected, sizeof expected, "exc-%08d", number + 1);
  EXPECT_EQ(other.excom_sets[0].name, expected) << "a second view continues the count";

  std::snprintf(expected, sizeof expected, "exc-%08d", number + 2);
  view.CreateExcomSet(expected, 0, 0);
  view.CreateExcomSet(nullptr, 0, 0);
  std::snprintf(expected, sizeof expected, "exc-%08d", number + 3);
  EXPECT_EQ(view.excom_sets.back().name, expected) << "a name a set already bears is skipped";
}

TEST(CommandSetNames, TheFirstGeneratedNameOfTheProcess) {
  // Run alone (ctest runs each test by itself), this is the process's first.
  xview_test::OwnerWindow owner;
  XView view(owner.handle(), nullptr);
  view.CreateExcomSet(nullptr, 0, 0);
  // In a run of several tests an earlier one may already have moved the counter, so the exact name
  // is checked only when this test runs alone.
  if (::testing::UnitTest::GetInstance()->test_to_run_count() == 1) {
    EXPECT_EQ(view.excom_sets[0].name, "exc-00000001");
  }
  EXPECT_EQ(view.excom_current, 0);
}

// "a:1" and "A:2" are both "a" without case and up to the colon, so the old set goes with its
// line. That moves b to index 0 and puts the new set at 1, which is also the index returned.
TEST_F(CommandSets, ANameReplacesTheSetNamedAlikeBeforeTheColonAndGoesToTheEnd) {
  view.CreateExcomSet("A:2", 1, 2);
  view.AddExcomLine(0, "chdisp,x,0");
  view.CreateExcomSet("b", 0, 0);
  EXPECT_EQ(view.CreateExcomSet("a:1", 3, -1), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a:1"}));
  EXPECT_TRUE(view.excom_sets[1].lines.empty());
  EXPECT_DOUBLE_EQ(view.excom_sets[1].start_delay, 3);
  EXPECT_DOUBLE_EQ(view.excom_sets[1].duration, 0) << "a negative duration leaves the new set's 0";
  EXPECT_EQ(view.excom_current, 1);
}

// An empty name or a negative number means keep the old value, while 0 is a real value and is
// stored. Indices outside the list are ignored.
TEST_F(CommandSets, EditChangesOnlyWhatIsGiven) {
  view.CreateExcomSet("s", 4, 5);
  view.EditExcomSet(0, "", -1, 7);
  EXPECT_EQ(view.excom_sets[0].name, "s");
  EXPECT_DOUBLE_EQ(view.excom_sets[0].start_delay, 4);
  EXPECT_DOUBLE_EQ(view.excom_sets[0].duration, 7);
  view.EditExcomSet(0, "t", 0, -0.5);
  EXPECT_EQ(view.excom_sets[0].name, "t");
  EXPECT_DOUBLE_EQ(view.excom_sets[0].start_delay, 0);
  EXPECT_DOUBLE_EQ(view.excom_sets[0].duration, 7);
  view.EditExcomSet(1, "u", 1, 1);
  view.EditExcomSet(-1, "u", 1, 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"t"}));
}

TEST_F(CommandSets, SortFollowsTheGivenSet) {
  for (const char* name : {"c", "a", "b"}) view.CreateExcomSet(name, 0, 0);
  // The result is the new index of the set that was passed in: c moves from 0 to 2. The current
  // set, b, was made last and moves from 2 to 1.
  EXPECT_EQ(view.SortExcomSets(0), 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(view.excom_current, 1) << "the current set, b, is followed too";
  view.CreateExcomSet("B:2", 0, 0);  // replaces "b"
  view.CreateExcomSet("", 0, 0);
  // An empty name given to CreateExcomSet would be replaced by a generated one, so it is cleared
  // afterwards. The list is now a, c, B:2 and the nameless set, which sorts first.
  view.excom_sets.back().name.clear();
  EXPECT_EQ(view.SortExcomSets(1), 3) << "c is followed through three exchanges";
  EXPECT_EQ(Names(), (std::vector<std::string>{"", "a", "B:2", "c"}));
}

// Indices 3 and -1 lie outside the list and change nothing. Deleting a moves the current set, c,
// from index 2 to 1; deleting the current set itself leaves none, which is -1.
TEST_F(CommandSets, DeleteClosesTheGapAndTheCurrentIndexFollowsItsSet) {
  for (const char* name : {"a", "b", "c"}) view.CreateExcomSet(name, 0, 0);
  view.DeleteExcomSet(3);
  view.DeleteExcomSet(-1);
  view.DeleteExcomSet(0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(view.excom_current, 1);
  view.ReadExcomLine("excom;chdisp,x,0");
  EXPECT_EQ(view.excom_sets[1].lines.size(), 1u) << "the line goes to c, the set made last";
  view.DeleteExcomSet(1);
  EXPECT_EQ(view.excom_current, -1);
  view.DeleteExcomSet(0);
  EXPECT_TRUE(view.excom_sets.empty());
  view.CreateExcomSet("d", 0, 0);
  view.ClearExcomSets();
  EXPECT_TRUE(view.excom_sets.empty());
  EXPECT_EQ(view.excom_current, -1);
}

class RunningSets : public ScriptView {
 protected:
  RunningSets() {
    Read("trunk,name=A\r\n{\r\nbox,name=arm,camera=4\r\n"
         "pose3\t0\t1.5\t1\topen\tarm\t1\t2\t3\t4\t5\t6\t[p]\r\n}\r\n"
         "trunk,name=B\r\n{\r\nbox,name=arm,camera=4\r\n}\r\n");
  }
};

// The empty set and the unknown index 5 do nothing. The two redraws come from the two lines of the
// first set, one for each chdisp.
TEST_F(RunningSets, RunExecutesEveryLineAndAnEmptySetNothing) {
  const int set = view.CreateExcomSet("show", 0, 0);
  view.AddExcomLine(set, "chdisp,#name=A,0");
  view.AddExcomLine(set, "chdisp,#name=B,0");
  view.RunExcomSet(view.CreateExcomSet("empty", 0, 0));
  EXPECT_EQ(Redraws(), 0);
  view.RunExcomSet(5);
  view.RunExcomSet(set);
  EXPECT_EQ(view.GetTrunk(1)->display, 0);
  EXPECT_EQ(view.GetTrunk(2)->display, 0);
  EXPECT_EQ(Redraws(), 2);
}

// excomsend closes the set, so the last line has no set to go to and is run during the read.
TEST_F(RunningSets, ModelLinesOutsideASetRunAsTheyAreRead) {
  Read("excoms\tshow\t0\t0\r\nexcom;\tchdisp,#name=A,0\r\nexcomsend\r\nexcom;\tchdisp,#name=B,0");
  EXPECT_EQ(view.GetTrunk(1)->display, 1) << "kept in its set";
  EXPECT_EQ(view.GetTrunk(2)->display, 0);
  ASSERT_EQ(view.excom_sets.size(), 1u);
  EXPECT_EQ(view.excom_sets[0].lines.size(), 1u);
}

// The header takes a tab or commas between its fields: the name, the start delay and the duration.
// Lines after it go into the new set with their leading tab kept, an empty command adds no line, a
// bare line feed ends a line too, and text that is no command is ignored.
TEST_F(RunningSets, PastedTextMakesSetsOrRunsAtOnce) {
  view.PasteExcomText("excom;chdisp,#name=A,0\r\n\r\nEXCOMS\tdoor,2,5\r\nexcom;\tchdisp,#name=B,0\r\n"
                      "excom;\r\nexcom;pose,#name=A,open\nnot a command\r\n");
  EXPECT_EQ(view.GetTrunk(1)->display, 0) << "no set was current: the first line ran";
  EXPECT_EQ(view.GetTrunk(2)->display, 1);
  ASSERT_EQ(view.excom_sets.size(), 1u);
  // This refers into the vector, so it must not be used once a later header has added a set.
  const ExcomSet& set = view.excom_sets[0];
  EXPECT_EQ(set.name, "door");
  EXPECT_DOUBLE_EQ(set.start_delay, 2);
  EXPECT_DOUBLE_EQ(set.duration, 5);
  EXPECT_EQ(set.lines, (std::vector<std::string>{"\tchdisp,#name=B,0", "pose,#name=A,open"}));
  EXPECT_EQ(view.excom_current, 0);
  view.ReadExcomLine("excomsx,other");
  view.ReadExcomLine("excoms");
  ASSERT_EQ(view.excom_sets.size(), 2u) << "a header without a name makes a generated one";
  EXPECT_EQ(view.excom_sets[1].name.rfind("exc-", 0), 0u);
  EXPECT_EQ(view.excom_current, 1);
}

// "door:x" replaces "Door", which leaves two sets. The whole part before the colon must match, so
// "doors" does not find "door".
TEST_F(CommandSets, FindBeforeTheColonWithoutCase) {
  for (const char* name : {"intro:2", "Door", "door:x"}) view.CreateExcomSet(name, 0, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"intro:2", "door:x"}));
  EXPECT_EQ(view.FindExcomSet("INTRO"), 0);
  EXPECT_EQ(view.FindExcomSet("door:1"), 1);
  EXPECT_EQ(view.FindExcomSet("doors"), -1);
  EXPECT_EQ(view.FindExcomSet(nullptr), -1);
}

// Each delay and duration pushes the next set back, even for a set without lines, and the unknown
// index 9 adds nothing. The first set is due at 1 s and ends at 11, the empty one takes 2 + 3 and
// ends at 16, and the last is due at 16 + 4 = 20 s. The start, two seconds before midnight at the
// end of April, makes the last due time cross into May.
TEST_F(CommandSets, PlayingQueuesEachSetAfterThePreviousOnesDuration) {
  platform::ManualClock manual{platform::from_local_time({2026, 4, 4, 30, 23, 59, 58, 0}).value()};
  platform::ScopedClock installed{manual};
  const int first = view.CreateExcomSet("first", 1, 10);
  view.AddExcomLine(first, "chdisp,a,0");
  view.AddExcomLine(first, "chdisp,b,0");
  const int empty = view.CreateExcomSet("empty", 2, 3);
  const int last = view.CreateExcomSet("last", 4, 0);
  view.AddExcomLine(last, "chdisp,c,0");
  const platform::WindowHandle commander = owner.handle();
  view.PlayExcomSets({first, empty, 9, last}, commander);

  const std::vector<TimedCommand>& queue = view.actions.timed_commands;
  ASSERT_EQ(queue.size(), 3u);
  const platform::LocalTime start = platform::to_local_time(manual.now());
  const struct {
    const char* text;
    int set;
    double due_ms;
  } expected[] = {{"chdisp,a,0", first, 1000},
                  {"chdisp,b,0", first, 1000},
                  {"chdisp,c,0", last, 1000 + 10000 + 2000 + 3000 + 4000}};
  for (std::size_t i = 0; i < queue.size(); ++i) {
    EXPECT_EQ(queue[i].text, expected[i].text);
    EXPECT_EQ(queue[i].set_index, expected[i].set);
    // Sets played from the list have no acting trunk or item, which is written as -1.
    EXPECT_EQ(queue[i].trunk, -1);
    EXPECT_EQ(queue[i].item, -1);
    EXPECT_DOUBLE_EQ(systime_diff_ms(&start, &queue[i].due), expected[i].due_ms) << i;
  }
  EXPECT_EQ(view.actions.excom_window, commander);
}

// The result is 1 for a set that was queued and 0 for an index outside the list, which adds no
// command.
TEST_F(CommandSets, QueueingASetGivesItsLinesTheContext) {
  const int set = view.CreateExcomSet("s", 0, 0);
  view.AddExcomLine(set, "hit,bell");
  const platform::LocalTime due{2026, 1, 4, 1, 0, 0, 0, 0};
  EXPECT_EQ(view.QueueExcomSet(set, due, 3, 2), 1);
  EXPECT_EQ(view.QueueExcomSet(set + 1, due, 3, 2), 0);
  ASSERT_EQ(view.actions.timed_commands.size(), 1u);
  EXPECT_EQ(view.actions.timed_commands[0].trunk, 3);
  EXPECT_EQ(view.actions.timed_commands[0].item, 2);
  EXPECT_EQ(view.actions.timed_commands[0].due, due);
}

}  // namespace

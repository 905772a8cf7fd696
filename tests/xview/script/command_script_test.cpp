// The command script interpreter: statement splitting, words and the
// statements that change the model and the camera.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/files/calendar.h"
#include "common/geometry/scene_vectors.h"
#include "common/media/mmtimer.h"
#include "common/text/heap_string.h"
#include "platform/clock.h"
#include "platform/window/messages.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "tests/xview/script/script_view.h"

namespace {

using script_test::ScriptView;

// Two doors (the second with a handle below it) and a wall, each with
// two boxes after the head item.
const char* const kModel =
    "trunk,name=door\r\n{\r\nbox,name=leaf\r\nbox,name=frame\r\n}\r\n"
    "trunk,name=door\r\n{\r\nbox,name=leaf\r\nbox,name=frame\r\n"
    "trunk,name=handle\r\n{\r\nbox,name=knob\r\n}\r\n}\r\n"
    "trunk,name=wall\r\n{\r\nbox,name=panel\r\n}\r\n";

// Reading the model numbers the trunks in text order below the root, which is trunk 0: the doors
// are 1 and 2, the handle 3 and the wall 4. Item 0 of a trunk is its head, so its boxes start at
// item 1.
class CommandScript : public ScriptView {
 protected:
  CommandScript() { Read(kModel); }
  XTrunk* door1() { return view.GetTrunk(1); }
  XTrunk* door2() { return view.GetTrunk(2); }
  XTrunk* handle() { return Named("handle"); }
  XTrunk* wall() { return Named("wall"); }
  // Rows count from 0 and scripts may name them by letter, so row 1 here is B in chpara.
  std::string Row(XTrunk* trunk, int item, int row) { return view.ShapePropertyText(trunk->item(item), row); }
};

TEST_F(CommandScript, ModelHasTheExpectedShape) {
  ASSERT_EQ(view.trunk_count, 5);
  ASSERT_STREQ(door2()->head_record().name, "door");
  ASSERT_EQ(handle()->parent, door2());
  ASSERT_EQ(door1()->item_count(), 3);
}

TEST_F(CommandScript, ChdispHidesTheMatchingTrunksAndRedraws) {
  Run("chdisp,#name=door,0");
  EXPECT_EQ(door1()->display, 0);
  EXPECT_EQ(door2()->display, 0);
  EXPECT_EQ(handle()->display, 1) << "mode 0 changes the trunk alone";
  EXPECT_EQ(wall()->display, 1);
  EXPECT_EQ(Redraws(), 1);
}

TEST_F(CommandScript, ChdispVisitsOnlyTrunksWhoseSwitchDiffers) {
  Run("chdisp,#name=door,0");
  // Run again with mode 1: the doors are already hidden, so their subtrees
  // are not visited and the handle stays shown.
  Run("chdisp,#name=door,0,1");
  EXPECT_EQ(handle()->display, 1);
  // Showing the doors again makes their switch differ from 0, so the next statement does visit
  // them and its mode 1 reaches the handle.
  Run("chdisp,#name=door,1,1");
  Run("chdisp,#name=door,0,1");
  EXPECT_EQ(door2()->display, 0);
  EXPECT_EQ(handle()->display, 0) << "mode 1 takes the descendants along";
}

// Colours are written red.green.blue but packed with red in the lowest byte, so 255.0.0 reads back
// as 0x0000FF and 0.0.255 as 0xFF0000.
TEST_F(CommandScript, WordsIgnoreCaseAndChcolReadsAnyLongerWord) {
  Run("chcolor,#name=wall(panel),255.0.0");
  EXPECT_EQ(wall()->item(1)->record().colour.rgb, 0x0000FF);
  Run("CHDISP,#name=wall,0");
  EXPECT_EQ(wall()->display, 0);
  Run("chcolour_of_items,#name=wall(panel),0.0.255");
  EXPECT_EQ(wall()->item(1)->record().colour.rgb, 0x0000FF) << "a hidden trunk is not recoloured";
  Run("chdisp,#name=wall,1;chcolour_of_items,#name=wall(panel),0.0.255");
  EXPECT_EQ(wall()->item(1)->record().colour.rgb, 0xFF0000);
}

TEST_F(CommandScript, ChcolRecoloursTheSelectedItemsAndRedrawsOnlyWithAMode) {
  Run("chcol,#name=door(*),255.0.0,1");
  for (XTrunk* door : {door1(), door2()}) {
    for (int i = 1; i < 3; ++i) {
      const MaterialColor& colour = door->item(i)->record().colour;
      EXPECT_EQ(colour.rgb, 0x0000FF);
      EXPECT_DOUBLE_EQ(colour.red, 255);
      EXPECT_EQ(door->item(i)->face_colours.at(0).rgb, 0x0000FF) << "the faces take the new colour";
    }
  }
  EXPECT_EQ(handle()->item(1)->record().colour.rgb, wall()->item(1)->record().colour.rgb) << "both as read";
  // Reading the count also clears it, so each check covers only the statements run since the last
  // one.
  EXPECT_EQ(Redraws(), 1);
  Run("chcol,#name=door(leaf),0.255.0");
  EXPECT_EQ(door1()->item(1)->record().colour.rgb, 0x00FF00);
  EXPECT_EQ(door1()->item(2)->record().colour.rgb, 0x0000FF);
  EXPECT_EQ(Redraws(), 0) << "no redraw mode, no redraw";
  Run("chcol,#name=door(leaf)");
  EXPECT_EQ(door1()->item(1)->record().colour.rgb, 0x00FF00) << "without a colour field nothing happens";
}

// The red component keeps 256 as written, but the packed colour takes low bytes: 256 packs as
// 0x00, 1 goes to the second byte and 9 to the third, giving 0x090100.
TEST_F(CommandScript, ChcolPacksTruncatedLowBytes) {
  Run("chcol,#name=wall(panel),256.1.9,0");
  const MaterialColor& colour = wall()->item(1)->record().colour;
  EXPECT_DOUBLE_EQ(colour.red, 256);
  EXPECT_EQ(colour.rgb, 0x090100);
  Run("chcol,#name=wall(panel),1.9.2.7");
  EXPECT_EQ(wall()->item(1)->record().colour.rgb, 0x020901) << "1.9.2.7 is red 1, green 9, blue 2";
}

// After the condition the fields go in threes: row, expected value, new value. An empty expected
// value accepts whatever the row holds, and a switch such as "no disp" fills a triple of its own,
// hence its trailing commas.
TEST_F(CommandScript, ChparaSetsARowWithoutRedrawWhenAskedSo) {
  Run("chpara,#name=door(leaf),B,,1500,no disp,,");
  EXPECT_EQ(Row(door1(), 1, 1), "1500");
  EXPECT_EQ(Row(door2(), 1, 1), "1500");
  EXPECT_EQ(Row(door1(), 2, 1), "0");
  EXPECT_EQ(Redraws(), 0);
  ScenePoint origin{0, 0, 0};
  mat4_transform_point(&origin, {0, 0, 0}, door1()->item(1)->world);
  EXPECT_DOUBLE_EQ(origin.x, 1500) << "the world transforms follow";
}

TEST_F(CommandScript, ChparaWithAnExpectedValueChangesOnlyItemsThatReadIt) {
  view.ShapePropertyList(door2()->item(1), nullptr, nullptr, 1, 0, "1000", 0, nullptr);
  // Drops any redraws counted during the setup, so the check at the end sees the statement alone.
  Redraws();
  Run("chpara,#name=door(leaf),B,1000,7");
  EXPECT_EQ(Row(door1(), 1, 1), "0");
  EXPECT_EQ(Row(door2(), 1, 1), "7");
  EXPECT_EQ(Redraws(), 1);
}

TEST_F(CommandScript, ChparaRowNamesAndSwitches) {
  // "AA" is row 26, a number names a row, a negative row is dropped, and
  // "no matrix" keeps the world transforms as they were.
  Run("chpara,#name=wall(panel),1,,50,-3,,9,no matrix,,");
  EXPECT_EQ(Row(wall(), 1, 1), "50");
  ScenePoint origin{0, 0, 0};
  mat4_transform_point(&origin, {0, 0, 0}, wall()->item(1)->world);
  EXPECT_DOUBLE_EQ(origin.x, 0);
  // Letter names count on past Z like spreadsheet columns, so ZA is 26 * 26 + 0 = 676. The world
  // then catches up with the 50 that the first script stored.
  Run("chpara,#name=wall(panel),no matrix,,,ZA,,,C,,25");
  mat4_transform_point(&origin, {0, 0, 0}, wall()->item(1)->world);
  EXPECT_DOUBLE_EQ(origin.x, 50) << "row ZA (676) turns the update back on";
  EXPECT_EQ(Row(wall(), 1, 2), "25");
}

// The first condition names what gets the attribute; the last one picks the subtree to search,
// from the first trunk it matches. Both doors match, so the first is the root and the handle,
// below the second, is out of reach. GetAttribute answers 0 for an attribute that is there and -99
// for one that is not.
TEST_F(CommandScript, MkitemSetsAnAttributeOverTheSubtreeOfTheSecondCondition) {
  Run("mkitem,#name=*,state,open,,0,#name=door");
  char value[64];
  EXPECT_EQ(door1()->GetAttribute("state", value, sizeof value), 0);
  EXPECT_STREQ(value, "open");
  EXPECT_EQ(handle()->GetAttribute("state", value, sizeof value), -99) << "only the first door's subtree";
  Run("mkitem,#name=*,state,shut,,0,");
  EXPECT_EQ(handle()->GetAttribute("state", value, sizeof value), 0) << "an empty second condition: the whole model";
  EXPECT_EQ(wall()->GetAttribute("state", value, sizeof value), 0);
  // With 3 in the place of 0 and no value, the statement takes the attribute away again.
  Run("mkitem,#name=wall,state,,,3");
  EXPECT_EQ(wall()->GetAttribute("state", value, sizeof value), -99);
  EXPECT_EQ(door1()->GetAttribute("state", value, sizeof value), 0);
}

// Statement texts past the old field buffers are read whole: an attribute
// name and value, and a pasted command set's name; short ones are the
// controls.
TEST_F(CommandScript, LongFieldsAreReadWhole) {
  for (const std::size_t length : {100u, 3000u}) {
    const std::string name(length, 'n'), value(length, 'v'), set(length, 's');
    Run(("mkitem,#name=wall," + name + "," + value + ",,0,").c_str());
    std::string found;
    EXPECT_EQ(wall()->GetAttribute(name.c_str(), &found), 0) << length;
    EXPECT_TRUE(found == value) << length << ": " << found.size() << " bytes";
    wall()->attributes.Clear();
    view.PasteExcomText(("excoms\t" + set + "\t0\t0\r\nexcom;\tvw\r\n").c_str());
    ASSERT_FALSE(view.excom_sets.empty());
    EXPECT_TRUE(view.excom_sets.back().name == set) << length;
    EXPECT_EQ(view.excom_sets.back().lines, std::vector<std::string>{"\tvw"});
  }
}

// The last two arguments of Run are the context trunk and item, here the second door and none. The
// second condition matches nothing, so the search starts at that door and finds the handle below
// it. Only an empty condition means the whole model.
TEST_F(CommandScript, MkitemFallsBackToTheContextTrunk) {
  Run("mkitem,#name=handle,tag,1,,0,#name=nothing", 0, 2, -1);
  char value[64];
  EXPECT_EQ(handle()->GetAttribute("tag", value, sizeof value), 0);
  Run("mkitem,#name=wall,tag,1,,0,#name=nothing");
  EXPECT_EQ(wall()->GetAttribute("tag", value, sizeof value), -99) << "no root and no context: nothing";
}

TEST_F(CommandScript, SplittingHonoursQuotesCommentsAndLineBreaks) {
  Run("chdisp,#name=wall,0 // ;chdisp,#name=door,0");
  EXPECT_EQ(wall()->display, 0);
  EXPECT_EQ(door1()->display, 1) << "the comment hides the second statement";
  // A line break ends a statement as a semicolon does, and empty statements are passed over.
  Run("\r\n ;; chdisp,#name=wall,1\r\nchdisp,#name=door,0\n");
  EXPECT_EQ(wall()->display, 1);
  EXPECT_EQ(door1()->display, 0);
  // Quotes keep the semicolon and the slashes as plain text and are themselves dropped from the
  // value.
  Run("mkitem,#name=*,note,\"a;b//c\",,0,");
  char value[64];
  wall()->GetAttribute("note", value, sizeof value);
  EXPECT_STREQ(value, "a;b//c");
  // Two-byte characters whose trail bytes are "\\" and "|" pass whole.
  Run("mkitem,#name=*,note,\x83\x5c\x83\x7c,,0,;chdisp,#name=wall,0");
  wall()->GetAttribute("note", value, sizeof value);
  EXPECT_STREQ(value, "\x83\x5c\x83\x7c");
  EXPECT_EQ(wall()->display, 0);
}

TEST_F(CommandScript, UnknownOverlongAndEmptyWordsAreSkipped) {
  // A word of 31 bytes is one too long, so its statement is skipped and the next one still runs.
  // Neither takes time, so the offset 4 comes back as it went in.
  const std::string overlong = std::string(31, 'x') + ",1;chdisp,#name=wall,0";
  EXPECT_DOUBLE_EQ(Run(overlong.c_str(), 4), 4);
  EXPECT_EQ(wall()->display, 0);
  Run("window,active,1;;  ,,;frobnicate,1;chdispx,#name=door,0");
  EXPECT_EQ(door1()->display, 1);
  // Thirty bytes still make a word; the chcol prefix takes it.
  Run(("chdisp,#name=wall,1;chcol" + std::string(25, 'x') + ",#name=wall(panel),0.255.0").c_str());
  EXPECT_EQ(wall()->item(1)->record().colour.rgb, 0x00FF00);
  // 5 + 26 = 31 bytes, one more than above, so the statement is skipped and the colour stays
  // green.
  Run(("chcol" + std::string(26, 'x') + ",#name=wall(panel),0.0.255").c_str());
  EXPECT_EQ(wall()->item(1)->record().colour.rgb, 0x00FF00);
}

// The script goes in as a writable array and is compared with a copy made beforehand, so splitting
// it in place would show.
TEST_F(CommandScript, TheScriptTextIsLeftUnchanged) {
  char text[] = "chdisp,#name=wall,0;chpara,#name=door(leaf),B,,3 // note";
  const std::string before = text;
  Run(text);
  EXPECT_EQ(before, text);
}

// The fields are the eye, the look point, the seconds and the lens. Zero seconds jump there at
// once; a negative time takes flight_time, so 0.75 becomes a flight of 750 ms.
TEST_F(CommandScript, ChcposJumpsOrFliesAndPopviewReturnsToTheFlightStart) {
  Run("chcpos,100,-500,50,0,0,10,0");
  EXPECT_DOUBLE_EQ(view.projection->eye.x, 100);
  EXPECT_DOUBLE_EQ(view.projection->look_at.z, 10);
  view.flight_time = 0.75;
  Run("chcpos,0,-900,0,,,,-1,70");
  const CameraFlight& flight = view.camera.flight;
  ASSERT_EQ(flight.on, 1);
  EXPECT_DOUBLE_EQ(flight.duration_ms, 750);
  EXPECT_DOUBLE_EQ(flight.start_eye.x, 100);
  EXPECT_DOUBLE_EQ(flight.target_look.z, 10) << "empty look fields keep the current look point";
  EXPECT_DOUBLE_EQ(flight.target_lens, 70);
  // Back to where that flight began, at once, and with its start lens.
  EXPECT_DOUBLE_EQ(Run("popview,0,-1", 2), 2);
  EXPECT_DOUBLE_EQ(view.projection->eye.x, 100);
  EXPECT_DOUBLE_EQ(view.projection->eye.y, -500);
  // The flight was heading for lens 70; 55 was in force when it began.
  EXPECT_DOUBLE_EQ(view.projection->lens, 55);
}

// popview starts at offset 1 and flies for flight_time, so it ends at 1 + 0.5 = 1.5. Its target is
// the eye from before chcpos, whose y was -2000.
TEST_F(CommandScript, PopviewWithANegativeTimeMovesTheOffsetByTheDefaultFlight) {
  view.flight_time = 0.5;
  Run("chcpos,0,-900,0,0,0,0,2");
  EXPECT_DOUBLE_EQ(Run("popview,-1", 1), 1.5);
  EXPECT_DOUBLE_EQ(view.camera.flight.target_eye.y, -2000);
}

// The fields are the eye offsets, the seconds and the look offsets, counted from the selected
// item's origin. Zero seconds place the camera without a flight.
TEST_F(CommandScript, EyeposPlacesTheCameraByTheItemOrigin) {
  Run("eyepos,#name=door(leaf),0,-100,0,0,0,0,5");
  ASSERT_EQ(view.camera.flight.on, 0);
  view.ShapePropertyList(door2()->item(1), nullptr, nullptr, 1, 0, "1000", 0, nullptr);
  view.root->UpdateWorldTransforms(1);
  // The first door's leaf, at x 0, comes before the second's at 1000.
  EXPECT_DOUBLE_EQ(view.projection->eye.y, -100);
  EXPECT_DOUBLE_EQ(view.projection->look_at.z, 5);
  EXPECT_DOUBLE_EQ(view.projection->look_at.x, 0);
  // Moving the panel to x 300 tells it apart from the head at x 0, which a condition without
  // parentheses selects.
  Run("chpara,#name=wall(panel),B,,300;eyepos,#name=wall,0,-100,0,0");
  EXPECT_DOUBLE_EQ(view.projection->look_at.x, 0) << "the head item of the wall";
  // The selector (*) leaves the head out, so the first item is the panel: 300 plus the offset 1 is
  // 301.
  Run("eyepos,#name=wall(*),1,2,3,0,1,2,3");
  EXPECT_DOUBLE_EQ(view.projection->look_at.x, 300 + 1);
  EXPECT_DOUBLE_EQ(view.projection->look_at.y, 2 - 1000) << "the same offsets look 1000 lower in y";
}

TEST_F(CommandScript, JimakuPassesTheRestToTheScreenTexts) {
  Run("jimaku,2,hello,10,20;chdisp,#name=wall,0");
  EXPECT_EQ(std::string(view.bridge->ScreenText(2).text), "hello");
  EXPECT_EQ(wall()->display, 0);
}

// The clock stands 100 ms before midnight at the end of March, so an event due in one second falls
// in the next day and month and the date arithmetic has to carry. The clock is declared before the
// scope that installs it, so that it is built first and destroyed last.
class ScheduledActions : public CommandScript {
 protected:
  double DueMs(const ScheduledEvent& event) const {
    const platform::LocalTime now = platform::to_local_time(manual.now());
    return systime_diff_ms(&now, &event.due);
  }
  platform::ManualClock manual{platform::from_local_time({2026, 3, 2, 31, 23, 59, 59, 900}).value()};
  platform::ScopedClock installed{manual};
};

// The scheduled text is trunk, item, action and seconds, each closed by a semicolon. A hit from a
// script without a context has 0 for trunk and item, and a missing time is written as 0.
TEST_F(ScheduledActions, HitSchedulesTheHitActionAndStartsTheTimer) {
  Run("hit,bell,1 // note");
  const std::vector<ScheduledEvent>& events = view.actions.scheduled_events;
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, kEventHit);
  EXPECT_EQ(events[0].text, "0;0;bell;1;");
  EXPECT_DOUBLE_EQ(DueMs(events[0]), 1000);
  EXPECT_TRUE(mmtimer_running(view.timer_slot));
  Run("hit,chime,0.25;hit,gong");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].text, "0;0;chime;0.25;");
  EXPECT_EQ(events[2].text, "0;0;gong;0;");
}

// The knob belongs to the handle, a trunk of its own, so door(knob) selects nothing and schedules
// nothing. The event text starts with the trunk and item numbers: 4 and 0 are the wall and its
// head.
TEST_F(ScheduledActions, EyeSchedulesACameraEventForTheFirstSelectedTrunk) {
  Run("eye,#name=door(knob),0,2;eye,#name=wall,0,2,1");
  const std::vector<ScheduledEvent>& events = view.actions.scheduled_events;
  ASSERT_EQ(events.size(), 1u) << "neither door has a knob";
  EXPECT_EQ(events[0].kind, kEventCamera);
  EXPECT_EQ(events[0].text, "4;0;;0;2.000000;1.000000");
  EXPECT_DOUBLE_EQ(DueMs(events[0]), 0);
  Run("eye,#name=door,5");
  EXPECT_EQ(events.back().text, "1;0;;0;0.000000;-1.000000");
}

// A hit text of any length, and a time written with hundreds of digits,
// are scheduled whole.
TEST_F(ScheduledActions, LongHitTextsAndTimesAreScheduledWhole) {
  const std::string text(3000, 'b');
  Run(("hit," + text + ",1").c_str());
  const std::vector<ScheduledEvent>& events = view.actions.scheduled_events;
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].text == "0;0;" + text + ";1;") << events[0].text.size() << " bytes";
  Run("eye,#name=wall,0,1e300");
  ASSERT_EQ(events.size(), 2u);
  // The first call has no buffer and only measures: 301 digits, a point and 6 decimals make 308
  // characters. The second passes one byte more for the terminator, which lands on the string's
  // own closing null.
  const int length = std::snprintf(nullptr, 0, "%f", 1e300);
  std::string seconds(static_cast<std::size_t>(length), '\0');
  std::snprintf(seconds.data(), seconds.size() + 1, "%f", 1e300);
  EXPECT_EQ(events[1].text, "4;0;;0;" + seconds + ";-1.000000");
}

TEST_F(ScheduledActions, EyeMinusOneUnlinksTheEye) {
  view.eye_linked_item = wall()->item(1);
  Run("eye,#name=wall,-1,2");
  EXPECT_EQ(view.eye_linked_item, nullptr);
  EXPECT_TRUE(view.actions.scheduled_events.empty());
}

// The switch stops the unlinking as well as the scheduling, although unlinking makes no event.
TEST_F(ScheduledActions, NothingIsScheduledWhileActionsAreOff) {
  view.actions_off = 1;
  view.eye_linked_item = wall()->item(1);
  Run("hit,bell,1;eye,#name=wall,0;eye,#name=wall,-1");
  EXPECT_TRUE(view.actions.scheduled_events.empty());
  EXPECT_EQ(view.eye_linked_item, wall()->item(1));
}

TEST_F(ScheduledActions, DueTimedCommandsRunWithTheirContextAtTheTick) {
  const platform::LocalTime now = platform::to_local_time(manual.now());
  platform::LocalTime later = now;
  systime_add_seconds(&later, 1);
  // The context trunk stands in when the second condition finds no root;
  // its context item (the head) is what the empty selector gives.
  view.QueueTimedCommand("mkitem,#name=wall,tag,1,,0,#name=nothing", now, 0, wall()->number, 0);
  view.QueueTimedCommand("chdisp,#name=door,0", later, 0, -1, -1);
  // A command due exactly now counts as due, and so does the later one after the full 1000 ms.
  // Commands that have run leave the queue.
  view.AnimationTick();
  char value[16];
  EXPECT_EQ(wall()->GetAttribute("tag", value, sizeof value), 0);
  EXPECT_EQ(door1()->display, 1) << "not due yet";
  manual.advance(std::chrono::milliseconds(1000));
  view.AnimationTick();
  EXPECT_EQ(door1()->display, 0);
  EXPECT_TRUE(view.actions.timed_commands.empty());
}

TEST_F(ScheduledActions, HitActionsRunScriptsAndQueueSets) {
  // "hit" schedules a hit action whose tag runs a script for the acting
  // trunk, here none (0): the script's own condition selects the wall.
  Run("hit,\"[excom=chdisp,#name=wall,0]\",1");
  view.AnimationTick();
  EXPECT_EQ(wall()->display, 1);
  manual.advance(std::chrono::milliseconds(1000));
  view.AnimationTick();
  EXPECT_EQ(wall()->display, 0);

  const int set = view.CreateExcomSet("doors:2", 0, 0);
  view.AddExcomLine(set, "mkitem,-,opened,yes,,0,#name=nothing");
  const std::string acting = std::to_string(door2()->number);
  // The text is a kind letter, the acting trunk and item, the action and the seconds. DOORS:9
  // finds doors:2, since names compare without case and only up to the colon.
  view.ScheduleAction(("H;" + acting + ";1;[excoms=DOORS:9];0;").c_str(), view.GetNow(), 0);
  view.ScheduleAction("H;0;0;[excoms=windows];0;", view.GetNow(), 0);
  view.AnimationTick();
  ASSERT_EQ(view.actions.timed_commands.size(), 1u) << "an unknown set queues nothing";
  EXPECT_EQ(view.actions.timed_commands[0].set_index, set);
  // An excoms action only queues the set's lines, so another tick is needed to run them; the excom
  // action above ran its script within its own tick.
  view.AnimationTick();
  char value[16];
  EXPECT_EQ(door2()->GetAttribute("opened", value, sizeof value), 0) << "the line ran for the acting trunk";
  EXPECT_EQ(door1()->GetAttribute("opened", value, sizeof value), -99);
}

// The slab is a cube from -500 to 500 around the origin, and the point 32, 32 falls on it. The
// other box stands off at x 5000, away from the mouse, and gets a name so that a condition can
// choose it.
class ViewCommandTags : public ScriptView {
 protected:
  ViewCommandTags() {
    const double corner[3] = {-500, -500, -500};
    slab = view.CreateBoxTrunk(corner, 1000, 1000, 1000, 0, 0x808080);
    const double aside[3] = {5000, 0, 0};
    other = view.CreateBoxTrunk(aside, 10, 10, 10, 0, 0x808080);
    view.GetTrunk(other)->head_record().name.Set("other");
    view.root->UpdateWorldTransforms(1);
    view.Redraw(0);
    view.current_point = platform::pack_point(32, 32);
  }
  // Runs a hit action acting for the slab's item 1 at once.
  void Hit(const std::string& action) {
    view.ScheduleAction(("H;" + std::to_string(slab) + ";1;" + action + ";0;").c_str(), view.GetNow(), 0);
    view.AnimationTick();
  }
  int slab = 0, other = 0;
};

// The suffix :1 asks for an object, and with no condition after the tag the slab under the mouse
// is taken.
TEST_F(ViewCommandTags, OnAnObjectTheOneUnderTheMouseIsSelectedAndTheCommandSent) {
  view.navigation_mode = 1;
  Hit("[jcom=vw:1]");
  EXPECT_EQ(view.selection[0], slab);
  EXPECT_EQ(view.navigation_mode, 2) << "switched to walk";
  EXPECT_EQ(view.one_shot_edit_kind, 1);
}

// The condition wins over the mouse, which still points at the slab; the second action has neither
// a condition nor a hit.
TEST_F(ViewCommandTags, OnAnObjectTheTrailingConditionChoosesIt) {
  Hit("[jcom=VIEW_HEAD:1]#name=other");
  EXPECT_EQ(view.selection[0], other);
  EXPECT_EQ(view.navigation_mode, 3);
  view.current_point = platform::pack_point(1, 1);
  Hit("[jcom=va:1]");
  EXPECT_EQ(view.selection[0], 0) << "nothing under the mouse: the root";
  EXPECT_EQ(view.navigation_mode, 1);
}

TEST_F(ViewCommandTags, WithoutAnObjectTheRootIsSelectedAndUnknownWordsSendNothing) {
  view.navigation_mode = 1;
  Hit("[jcom=vh]");
  EXPECT_EQ(view.selection[0], 0);
  EXPECT_EQ(view.navigation_mode, 3);
  EXPECT_EQ(view.one_shot_edit_kind, 2);
  // Selecting the other box first makes a wrong change to the root visible. The unknown word still
  // sets the edit kind, 1 for its suffix where the bare vh gave 2.
  view.SelectTrunk(other, 1, 0);
  Hit("[jcom=vwx:1]");
  EXPECT_EQ(view.navigation_mode, 3);
  EXPECT_EQ(view.one_shot_edit_kind, 1);
  EXPECT_EQ(view.selection[0], other) << "no code: the selection stays";
}

// Trunk A has a pose row, open, that lasts 1.5 seconds and a stage row, up, that lasts 2; the
// expected results are built from these.
class PoseStatements : public ScriptView {
 protected:
  PoseStatements() {
    Read("trunk,name=A,camera=4\r\n{\r\nbox,name=arm,camera=4\r\n"
         "pose3\t0\t1.5\t1\topen\tarm\t1\t2\t3\t4\t5\t6\t[p]\r\n"
         "stage3\t2\t1\tup\t0\t0\t9\t0\t0\t0\t[p]\t\r\n}\r\n");
  }
};

// A bare number is an absolute start, so 5 gives 5 + 1.5 = 6.5, while a signed one counts from the
// offset: 10 + 2 + 1.5 = 13.5. The field after it replaces the row's length: 10 + 3 = 13. A stage
// name given to pose leaves the offset as it was, but an unknown trunk gives 0. A statement starts
// where the one before it ended: 1 + 2 + 1.5 = 4.5.
TEST_F(PoseStatements, TheTimeFieldSetsTheStartAndTheResultIsTheEnd) {
  const struct {
    const char* script;
    double offset, result;
  } cases[] = {
      {"pose,#name=A,open", 10, 11.5},     {"pose,#name=A,open,+2", 10, 13.5},
      {"pose,#name=A,open,-2", 10, 9.5},   {"pose,#name=A,open,5", 10, 6.5},
      {"pose,#name=A,open,,3", 10, 13},    {"pose,#name=A,OPEN:x", 10, 11.5},
      {"stage,#name=A,up,1", 0, 3},        {"pose,#name=A,up", 10, 10},
      {"pose,#name=B,open", 10, 0},        {"stage,#name=A,up;pose,#name=A,open", 1, 4.5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Run(c.script, c.offset), c.result) << c.script;
  // The time field is read whole at any length.
  for (const std::size_t zeros : {61u, 62u, 3000u})
    EXPECT_DOUBLE_EQ(Run(("pose,#name=A,open," + std::string(zeros, '0') + "5").c_str(), 10), 6.5) << zeros;
}

// A row name of any length plays its row; the short one is the control.
TEST_F(PoseStatements, RowNamesOfAnyLengthPlayTheirRows) {
  for (const std::size_t length : {100u, 600u}) {
    const std::string trunk = "L" + std::to_string(length), name(length, 'p');
    Read("trunk,name=" + trunk + ",camera=4\r\n{\r\nbox,name=arm,camera=4\r\n"
         "pose3\t0\t1.5\t1\t" + name + "\tarm\t1\t2\t3\t4\t5\t6\t[p]\r\n}\r\n");
    EXPECT_DOUBLE_EQ(Run(("pose,#name=" + trunk + "," + name).c_str(), 10), 11.5) << length;
  }
}

TEST_F(PoseStatements, APlayStartsTheTimer) {
  Run("pose,#name=B,open");
  EXPECT_FALSE(mmtimer_running(view.timer_slot)) << "no trunk, no play";
  Run("pose,#name=A,open");
  EXPECT_TRUE(mmtimer_running(view.timer_slot));
  mmtimer_stop(view.timer_slot);
}

// The flight back takes 0.25 from offset 0 and the pose follows it: 0.25 + 1.5 = 1.75.
TEST_F(PoseStatements, PopviewThenPoseStartsWhenTheFlightBackEnds) {
  view.flight_time = 0.25;
  EXPECT_DOUBLE_EQ(Run("popview,-1;pose,#name=A,open"), 1.75);
}

// The comma ends the name, so 1 is still read as the start time: 1 + 1.5 = 2.5.
TEST_F(PoseStatements, PoseNamesMayHoldColonsButNotCommas) {
  EXPECT_DOUBLE_EQ(Run("pose,#name=A,open:slow,1"), 2.5) << "names compare before the colon";
}

}  // namespace

// Handlers of the object popup menu: trunks and parts made and deleted,
// the kept part, site states, face alignment with its undo, the OM3 file,
// the data folder and the Delete key.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/path_map.h"
#include "platform/qt/folder_view.h"
#include "platform/text_codec.h"
#include "platform/window/window.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "tests/shell/two_boxes.h"
#include "xview/core/xview.h"
#include "xview/input/key_codes.h"

namespace {

using shell_test::TwoBoxes;

// Runs the popup menu's commands by their ids on a model of a root and two boxes, without opening
// a menu. A test stores what the mouse would have hit with pick(), then calls run(), and the
// handler works on that pick; it stays in force for later commands until it is set again. Trunk 0
// is the root, and in trunks 1 and 2 item 0 is the head and item 1 the box. Face alignment goes in
// order: register a face, move to another, then undo. Dated commands read a clock the test sets to
// noon, well away from a change of day.
std::chrono::system_clock::time_point local_noon(int year, int month, int day) {
  platform::LocalTime t{};
  t.year = static_cast<std::uint16_t>(year);
  t.month = static_cast<std::uint16_t>(month);
  t.day = static_cast<std::uint16_t>(day);
  t.hour = 12;
  return *platform::from_local_time(t);
}

class ObjectCommands : public TwoBoxes {
 protected:
  // The OpenGL drawing hands reference colours down on every redraw; the
  // software painter leaves the overrides as the commands set them.
  void keep_overrides() { xview().engine = 1; }
  // Stores the trunk both as pointer and as index, so it has to be called again once a delete has
  // shifted the table. Trunk 0 with item and face -1 stands for a click on empty space.
  void pick(int trunk, int item, int face, ScenePoint hit = {0, 0, 0}) {
    view().popup_pick = {xview().GetTrunk(trunk), trunk, item, face, hit};
  }
  // A missing attribute comes back as "(none)", since a std::string cannot be built from a null
  // pointer and the checks can then compare plain text.
  std::string attribute(int trunk, const char* name) {
    const char* value = xview().GetTrunk(trunk)->GetAttributeText(name);
    return value != nullptr ? value : "(none)";
  }
};

TEST_F(ObjectCommands, ANewTrunkIsARedBoxSelectedWithItsBox) {
  pick(0, -1, -1);
  // No menu was opened here, so the point it would have recorded is set by hand.
  xview().last_menu_points[0] = 0;
  run(cmd::kCreateTrunk);
  // The root and two boxes make three, so the new trunk is the fourth and has index 3.
  ASSERT_EQ(xview().trunk_count, 4);
  XTrunk* made = xview().GetTrunk(3);
  ASSERT_EQ(made->item_count(), 2);
  const COBJECTA& box = made->item(1)->record();
  EXPECT_EQ(std::vector<double>(box.sizes, box.sizes + 3), (std::vector<double>{1000, 1000, 2000}));
  // Colours hold red in the low byte, so 0x0000FF is red and not blue.
  EXPECT_EQ(box.colour.rgb, 0x0000FF);
  // Trunk 3, item 1, face 0: the box is selected, not the head.
  EXPECT_EQ(std::vector<int>(xview().selection, xview().selection + 3), (std::vector<int>{3, 1, 0}));
}

TEST_F(ObjectCommands, APartIsHungOnThePickedItem) {
  pick(2, 1, 0, {2100, 100, 1500});
  run(cmd::kAddPart);
  XTrunk* trunk = xview().GetTrunk(2);
  ASSERT_EQ(trunk->item_count(), 3);
  const COBJECTA& part = trunk->item(2)->record();
  EXPECT_EQ(std::vector<double>(part.sizes, part.sizes + 3), (std::vector<double>{300, 500, 1000}));
  EXPECT_EQ(std::vector<double>({part.colour.red, part.colour.green, part.colour.blue}),
            (std::vector<double>{32, 255, 255}));
  // EXPECT_STREQ takes two null pointers as equal, so both names are first shown to exist;
  // otherwise two missing names would pass as a link.
  ASSERT_NE(part.elder_name, nullptr);
  ASSERT_NE(trunk->item(1)->record().name, nullptr);
  // A part is tied to the item it hangs on by name, so the picked item has to have one.
  EXPECT_STREQ(part.elder_name, trunk->item(1)->record().name);
  EXPECT_EQ(std::vector<int>(xview().selection, xview().selection + 3), (std::vector<int>{2, 2, 0}));
  // Nothing is added to the root or over empty space.
  const int root_items = xview().GetTrunk(0)->item_count();
  pick(0, -1, -1);
  run(cmd::kAddPart);
  EXPECT_EQ(xview().GetTrunk(0)->item_count(), root_items);
}

TEST_F(ObjectCommands, DeletingAPartNeverTakesTheHeadItem) {
  // Item 0 is the head, which carries the trunk itself, so the command leaves both items in place.
  pick(1, 0, 0);
  run(cmd::kDeletePart);
  EXPECT_EQ(xview().GetTrunk(1)->item_count(), 2);
  // The box is the trunk's only part beside the head: it can go, and the
  // selection moves to the last item left.
  pick(1, 1, 0);
  run(cmd::kDeletePart);
  ASSERT_EQ(xview().GetTrunk(1)->item_count(), 1);
  // selection[1] is the item index. It pointed at the deleted box and must fall back to 0, or it
  // would lie past the end of the list.
  EXPECT_EQ(xview().selection[1], 0);
  pick(1, 0, 0);
  run(cmd::kDeletePart);
  EXPECT_EQ(xview().GetTrunk(1)->item_count(), 1);
}

TEST_F(ObjectCommands, ADeletedPartIsNeitherFollowedByTheEyeNorCommentedOn) {
  XLeaves* box = xview().GetTrunk(1)->item(1);
  // Both fields are plain pointers to the item, so the delete has to clear them before the item is
  // gone.
  xview().eye_linked_item = box;
  xview().comment_object = box;
  pick(1, 1, 0);
  run(cmd::kDeletePart);
  ASSERT_EQ(xview().GetTrunk(1)->item_count(), 1);
  EXPECT_EQ(xview().eye_linked_item, nullptr);
  EXPECT_EQ(xview().comment_object, nullptr);
  // Drawn once more, so that a pointer still in use after the delete would show up here.
  xview().Redraw(0);
}

TEST_F(ObjectCommands, TheKeptPartIsPutAgainAndForgottenWhenItGoes) {
  pick(1, 1, 0);
  run(cmd::kCopyPart);
  // The kept part is the original item itself and not a copy, which is why each way of deleting it
  // must also reset the pointer.
  ASSERT_EQ(xview().copied_item, xview().GetTrunk(1)->item(1));
  pick(2, 1, 0);
  // Put twice to show that a put does not use the kept part up: two items become four.
  run(cmd::kPutPart);
  run(cmd::kPutPart);
  EXPECT_EQ(xview().GetTrunk(2)->item_count(), 4);

  // Deleting the kept item forgets it: a later put adds nothing.
  pick(1, 1, 0);
  run(cmd::kDeletePart);
  EXPECT_EQ(xview().copied_item, nullptr);
  pick(2, 1, 0);
  run(cmd::kPutPart);
  EXPECT_EQ(xview().GetTrunk(2)->item_count(), 4);

  // So does deleting its trunk, or clearing the model.
  pick(2, 1, 0);
  run(cmd::kCopyPart);
  ASSERT_NE(xview().copied_item, nullptr);
  // Here the item goes with its whole trunk, another road to the same stale pointer.
  xview().SelectTrunk(2, 1, 0);
  ASSERT_EQ(xview().DeleteSelectedTrunk(), 1);
  EXPECT_EQ(xview().copied_item, nullptr);
  pick(1, 0, 0);
  run(cmd::kPutPart);
  // Trunk 1 lost its box above, so a count of 1 means the put added nothing to the head.
  EXPECT_EQ(xview().GetTrunk(1)->item_count(), 1);
  // The head item is never taken as the part.
  pick(1, 0, 0);
  run(cmd::kCopyPart);
  EXPECT_EQ(xview().copied_item, nullptr);
}

TEST_F(ObjectCommands, AnotherModelForgetsTheKeptPart) {
  pick(1, 1, 0);
  run(cmd::kCopyPart);
  ASSERT_NE(xview().copied_item, nullptr);
  ASSERT_EQ(app->OpenDocumentFile(sample("room.fig")), 1);
  EXPECT_EQ(xview().copied_item, nullptr);
  // Counted in the newly opened model, since the old trunks are gone along with the part that was
  // kept.
  const int items = xview().GetTrunk(2)->item_count();
  pick(2, 1, 0);
  run(cmd::kPutPart);
  EXPECT_EQ(xview().GetTrunk(2)->item_count(), items);
}

TEST_F(ObjectCommands, SiteStatesAreDatedAndColourTheTrunk) {
  platform::ManualClock clock(local_noon(2026, 12, 12));
  // Declared after the clock, so it is destroyed first and takes the clock out of use while that
  // still exists.
  platform::ScopedClock installed(clock);
  keep_overrides();
  pick(1, 1, 0);
  run(cmd::kSiteState2);
  // The date is written as year, month and day without separators, from the set clock and not from
  // today.
  EXPECT_EQ(attribute(1, "ganba_2"), "20261212");
  EXPECT_EQ(xview().GetTrunk(1)->colour_override, 0x0000FF);
  EXPECT_GT(xview().GetTrunk(1)->modified, 0);
  // Marked again on a later day: one attribute with the later date.
  clock.set(local_noon(2027, 1, 3));
  run(cmd::kSiteState2);
  EXPECT_EQ(attribute(1, "ganba_2"), "20270103");
  run(cmd::kSiteState5);
  // 0 means no override: state 5 takes the colour away instead of giving one.
  EXPECT_EQ(xview().GetTrunk(1)->colour_override, 0);
  // The highest state wins: "no colour" is looked for first.
  xview().GetTrunk(1)->colour_override = 0x123456;
  // Trunk 1 now carries states 2 and 5. Looking from the highest down finds 5 first, so the result
  // is 0 and not the red of state 2.
  run(cmd::kShowSiteState);
  EXPECT_EQ(xview().GetTrunk(1)->colour_override, 0);
  // A trunk without states keeps its colour; the root is never marked.
  xview().GetTrunk(2)->colour_override = 0x654321;
  run(cmd::kShowSiteState);
  EXPECT_EQ(xview().GetTrunk(2)->colour_override, 0x654321);
  pick(0, -1, -1);
  run(cmd::kSiteState1);
  EXPECT_EQ(attribute(0, "ganba_1"), "(none)");
}

TEST_F(ObjectCommands, SiteStateColours) {
  // With red in the low byte these are green, red, yellow and blue; the last, 0, is no override.
  const struct {
    int id, colour;
  } states[] = {{cmd::kSiteState1, 0x00FF00}, {cmd::kSiteState2, 0x0000FF}, {cmd::kSiteState3, 0x00FFFF},
                {cmd::kSiteState4, 0xFF0000}, {cmd::kSiteState5, 0}};
  keep_overrides();
  pick(2, 1, 0);
  for (const auto& s : states) {
    // A colour that no state gives, set anew each round, so even the 0 of state 5 shows as a
    // change made by the command.
    xview().GetTrunk(2)->colour_override = 0x111111;
    run(s.id);
    EXPECT_EQ(xview().GetTrunk(2)->colour_override, s.colour) << s.id;
  }
}

// Over empty space the pick is the root: it can be sent whole to TOB-CAD,
// but the menu never deletes it.
TEST_F(ObjectCommands, TheRootIsSentWholeButNeverDeleted) {
  pick(0, -1, -1);
  run(cmd::kDeleteTrunk);
  run(cmd::kDeleteTrunkTree);
  EXPECT_EQ(xview().trunk_count, 3);
  run(cmd::kSendCadData);
  std::string whole;
  // Read at once, because the next send puts its own text on the clipboard.
  ASSERT_TRUE(xview().ReadClipboardText(whole, 0));
  pick(1, 1, 0);
  run(cmd::kSendCadData);
  std::string one;
  ASSERT_TRUE(xview().ReadClipboardText(one, 0));
  EXPECT_GT(whole.size(), one.size());

  pick(2, 1, 0);
  // Shows that the same command does delete an ordinary trunk, so the unchanged count above comes
  // from the root being refused.
  run(cmd::kDeleteTrunk);
  EXPECT_EQ(xview().trunk_count, 2);
}

TEST_F(ObjectCommands, SelectionSwitchesAndShowingEverything) {
  pick(1, 1, 0);
  run(cmd::kSelectSwitchOff);
  EXPECT_EQ(xview().GetTrunk(1)->sw, 0);
  // Switching a trunk off also selects it.
  EXPECT_EQ(xview().selection[0], 1);
  run(cmd::kSelectSwitchOn);
  EXPECT_EQ(xview().GetTrunk(1)->sw, 1);
  // The root's switch is turned on too, so the loop below can show that it is cleared along with
  // the boxes'.
  xview().GetTrunk(0)->sw = 1;
  run(cmd::kSelectSwitchAllOff);
  for (int t = 0; t < xview().trunk_count; ++t) EXPECT_EQ(xview().GetTrunk(t)->sw, 0) << t;

  for (int t = 0; t < xview().trunk_count; ++t) xview().GetTrunk(t)->SetVisible(0, 0);
  run(cmd::kShowAll);
  // The root was hidden with the others, but the command passes over it and shows just the trunks
  // below.
  EXPECT_EQ(xview().GetTrunk(0)->shown, 0);
  EXPECT_EQ(xview().GetTrunk(1)->shown, 1);
  EXPECT_EQ(xview().GetTrunk(2)->shown, 1);
}

// Adds access to placements: item 0 gives the place of the trunk, item 1 that of its box, so a
// move of the whole trunk and one of a part can be told apart.
class FaceAlignment : public ObjectCommands {
 protected:
  double* place(int trunk, int item) { return xview().GetTrunk(trunk)->item(item)->record().position; }
  // Copies the three numbers, since place() points into the live record and would follow the next
  // move.
  std::vector<double> at(int trunk, int item) { return {place(trunk, item), place(trunk, item) + 3}; }
};

TEST_F(FaceAlignment, UndoPutsBackOnlyTheLastMove) {
  frame().UpdateCommandStates();
  // Nothing is registered yet, so there is neither a face to move nor a move to undo.
  EXPECT_FALSE(frame().commands().State(cmd::kFaceAlignMoveTrunk).enabled);
  EXPECT_FALSE(frame().commands().State(cmd::kFaceAlignUndo).enabled);
  // The left box's right side (x = -500) onto the right box's left side.
  pick(1, 1, 0, {-500, 700, 700});
  run(cmd::kFaceAlignRegister);
  EXPECT_TRUE(frame().commands().State(cmd::kFaceAlignMoveTrunk).enabled);
  // Taken before the move from item 0, because moving the trunk changes the head's position.
  const std::vector<double> trunk_before = at(1, 0);
  pick(2, 1, 0, {2000, 700, 700});
  run(cmd::kFaceAlignMoveTrunk);
  const std::vector<double> trunk_moved = at(1, 0);
  EXPECT_NE(trunk_moved, trunk_before);
  EXPECT_TRUE(frame().commands().State(cmd::kFaceAlignUndo).enabled);

  const std::vector<double> part_before = at(1, 1);
  // Another face of the right box, so the part has somewhere to go.
  pick(2, 1, 1, {2000, 700, 900});
  run(cmd::kFaceAlignMoveParts);
  EXPECT_NE(at(1, 1), part_before);
  run(cmd::kFaceAlignUndo);
  // The undo goes back one step: the part returns to its place from before the second move, while
  // the trunk stays where the first move put it.
  EXPECT_EQ(at(1, 1), part_before);
  EXPECT_EQ(at(1, 0), trunk_moved);
  // -1 means there is no move left to undo, which is also why the command is disabled again.
  EXPECT_EQ(xview().registered_item_moved, -1);
  EXPECT_FALSE(frame().commands().State(cmd::kFaceAlignUndo).enabled);
}

TEST_F(FaceAlignment, NothingMovesOverEmptySpaceOrAfterTheRegisteredTrunkWent) {
  pick(0, -1, -1);
  // Empty space has no face, so nothing is registered and the move stays disabled.
  run(cmd::kFaceAlignRegister);
  EXPECT_FALSE(frame().commands().State(cmd::kFaceAlignMoveTrunk).enabled);
  pick(1, 1, 0, {-500, 700, 700});
  run(cmd::kFaceAlignRegister);
  pick(0, -1, -1);
  run(cmd::kFaceAlignMoveTrunk);
  // A face is registered this time, but the target is empty space, so no move is recorded.
  EXPECT_EQ(xview().registered_item_moved, -1);
  pick(2, 1, 0, {2000, 700, 700});
  run(cmd::kFaceAlignMoveTrunk);
  // 0 is the head item, the mark of a moved trunk, so there really is an undo waiting when the
  // trunk is deleted.
  ASSERT_EQ(xview().registered_item_moved, 0);
  xview().SelectTrunk(1, 1, 0);
  ASSERT_EQ(xview().DeleteSelectedTrunk(), 1);
  // With trunk 1 gone the right box slides down to index 1. An undo that still went by the old
  // index would move this box instead.
  const std::vector<double> other = at(1, 0);
  run(cmd::kFaceAlignUndo);
  EXPECT_EQ(at(1, 0), other);
}

TEST_F(ObjectCommands, TheOm3FileGoesBesideTheModelAndAFailureIsTold) {
  run(cmd::kWriteOm3);
  const std::filesystem::path written = temp.path() / "models" / "two_boxes.om3";
  ASSERT_TRUE(std::filesystem::exists(written));
  // The size rules out a file that was created but left nearly empty.
  EXPECT_GT(std::filesystem::file_size(written), 100u);

  // Without its folder the file cannot be written, which brings up the error box.
  std::filesystem::remove_all(temp.path() / "models");
  prompts.expect(platform::utf8_to_cp932("OM3ファイルの作成"), "two_boxes.om3", 1);
  run(cmd::kWriteOm3);
  EXPECT_TRUE(prompts.seen().back().style & platform::kMbIconError);
}

TEST_F(ObjectCommands, TheDataFolderIsShownAsAFolder) {
  std::vector<std::filesystem::path> shown;
  // Replaces the desktop's viewer for the whole process. The lambda refers to the local list, so
  // it has to be taken out again before the test ends.
  platform::qt::set_folder_viewer([&shown](const std::filesystem::path& folder) {
    shown.push_back(folder);
    return true;
  });
  run(cmd::kOpenDataFolder);
  platform::qt::set_folder_viewer({});
  ASSERT_EQ(shown.size(), 1u);
  // Compares the folders themselves, so a different spelling of the same path does not matter.
  EXPECT_TRUE(std::filesystem::equivalent(shown[0], temp.path() / "models"));
  // A file is never handed on.
  EXPECT_FALSE(platform::qt::open_folder_view(temp.path() / "models" / "two_boxes.fig"));
}

// Without a desktop that shows folders, or without the folder, the user
// learns which folder it was.
TEST_F(ObjectCommands, AFolderThatCannotBeShownIsNamed) {
  const std::string caption = platform::utf8_to_cp932("このデータのフォルダー");
  // A viewer that returns false stands for a desktop that could not show the folder.
  platform::qt::set_folder_viewer([](const std::filesystem::path&) { return false; });
  prompts.expect(caption, platform::host_to_stored(temp.path() / "models") + "/", 1);
  testing::internal::CaptureStderr();
  run(cmd::kOpenDataFolder);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be shown"), std::string::npos);

  // This viewer would succeed, so the second box can come just from the folder not being there.
  platform::qt::set_folder_viewer([](const std::filesystem::path&) { return true; });
  std::snprintf(xview().model_folder, sizeof xview().model_folder, "%s", "\\nowhere\\gone\\");
  // The box names the folder with forward slashes, though the model keeps it with backslashes.
  prompts.expect(caption, "/nowhere/gone/", 1);
  run(cmd::kOpenDataFolder);
  platform::qt::set_folder_viewer({});
}

TEST_F(ObjectCommands, TheViewPassesSizeAndWheelToTheXView) {
  // The new width and height travel packed as one point, 200 by 100.
  platform::send_message(view().window(), platform::wm::size, 0, platform::pack_point(200, 100));
  const platform::WindowRect r = platform::window_rect(xview().main_window);
  EXPECT_EQ(r.width, 200);
  EXPECT_EQ(r.height, 100);
  const ScenePoint eye = xview().projection->eye;
  // The wheel step sits in the high half of the first parameter; 120 is one notch. The second
  // holds the mouse position.
  platform::send_message(view().window(), platform::wm::mouse_wheel, platform::make_lparam(0, 120),
                         platform::pack_point(50, 50));
  const ScenePoint moved = xview().projection->eye;
  // Compared as lists of coordinates: a change in one of them is enough to show that the wheel
  // reached the projection.
  EXPECT_NE(std::vector<double>({eye.x, eye.y, eye.z}), std::vector<double>({moved.x, moved.y, moved.z}));
}

}  // namespace

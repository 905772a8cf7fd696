// The key table and the key entries: switches, the section plane, shadows,
// stereo, saving, hiding, the cursor on Shift and Ctrl, and the keys no
// step handles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/draw/desktop.h"
#include "common/geometry/scene_vectors.h"
#include "platform/clipboard/clipboard.h"
#include "platform/input_state.h"
#include "platform/prompts.h"
#include "platform/session/cursors.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/support/scripted_prompter.h"
#include "tests/xview/select/select_fixture.h"
#include "xview/select/pick_point.h"

namespace {

// Feeds key codes to the view and checks the state, files, prompts and owner messages that result.
// Most tests call HandleKeyCommand directly; it returns 1 for a key it handles and 0 for one left
// to the navigation step, which DispatchKey goes on to. Modifiers come from the shared key state,
// and the mouse position from current_point, so both must be set before the key. Expected prompts
// must likewise be queued first. OnKeyDown and OnKeyUp are used where the cursor is what matters.
constexpr unsigned kShift = 0x10, kCtrl = 0x11, kRight = 0x27;

class KeyCommandsTest : public xview_test::SelectFixture {
 protected:
  // Key state and cursor backend outlive a test. The backend set in the last test captures a local
  // counter by reference, so it must be dropped before anything else can call it.
  ~KeyCommandsTest() override {
    platform::release_all_keys();
    platform::set_cursor_backend(nullptr);
  }
  int key(unsigned k) { return view.HandleKeyCommand(k); }
  // Places the mouse without sending a move message, so no hover or drag handling runs before the
  // key.
  void mouse_at(const ScenePoint& world) {
    const std::int64_t s = screen_of(world);
    view.current_point = platform::pack_point(pick_point_x(s), pick_point_y(s));
  }
  test_support::ScriptedPrompter prompts;
};

TEST_F(KeyCommandsTest, DWalksTheSectionAxesAndSwitchesItOff) {
  view.section.on = 1;
  view.section.axis = 0;
  for (int axis : {1, 2}) {
    EXPECT_EQ(key('D'), 1);
    EXPECT_EQ(view.section.axis, axis);
    EXPECT_EQ(view.section.on, 1);
  }
  // Past the last axis, 2, D switches the section off and sets the axis back to 0, ready for the
  // next round.
  EXPECT_EQ(key('D'), 1);
  EXPECT_EQ(view.section.on, 0);
  EXPECT_EQ(view.section.axis, 0);
  // Off without a frame stays off; an earlier frame switches it on again.
  EXPECT_EQ(key('D'), 1);
  EXPECT_EQ(view.section.on, 0);
  view.section.frame_available = 1;
  key('D');
  EXPECT_EQ(view.section.on, 1);

  // With Shift, D only flips the side that is cut: reversed goes 0, 1, 0.
  platform::set_key_down(platform::kVkShift, true);
  key('D');
  EXPECT_EQ(view.section.reversed, 1);
  key('D');
  EXPECT_EQ(view.section.reversed, 0);
  platform::set_key_down(platform::kVkShift, false);

  platform::set_key_down(platform::kVkControl, true);
  // The answers are used in the order they are queued; -1 stands for a cancelled colour dialog,
  // which must leave the old colour in place.
  prompts.expect_colour(0x123456).expect_colour(-1);
  key('D');
  EXPECT_EQ(view.section.colour.rgb, 0x123456);
  key('D');  // cancelled
  EXPECT_EQ(view.section.colour.rgb, 0x123456);
}

TEST_F(KeyCommandsTest, DTakesTheSectionFrameFromTheItemUnderTheMouse) {
  const int box = box_trunk({0, 0, 400}, 600);
  // A box of size 600 around y = 0 has its near face at y = -300, so the mouse is on the box.
  mouse_at({0, -300, 400});
  EXPECT_EQ(key('D'), 1);
  EXPECT_EQ(view.section.frame_available, 1);
  EXPECT_EQ(view.section.on, 1);
  // The frame stands at the box item's world place.
  const XLeaves* item = view.GetTrunk(box)->item(1);
  // Elements 12 to 14 of the world matrix hold the translation, so 12 is x and 14 is z.
  EXPECT_NEAR(view.section.point.x, item->world[12], 1e-6);
  EXPECT_NEAR(view.section.point.z, item->world[14], 1e-6);
}

TEST_F(KeyCommandsTest, GTakesANewModelFromTheClipboardAfterTheQuestion) {
  // The clipboard store is shared by the whole process. The test works on one in memory and puts
  // the previous one back at its end.
  auto previous = platform::set_clipboard_store(platform::make_memory_clipboard_store());
  box_trunk({0, 0, 400}, 600);
  // The question is asked only when the model has unsaved changes, so the mark is set by hand.
  view.root->modified = 1;
  const int before = view.trunk_count;
  const ScenePoint eye = view.projection->eye;
  ASSERT_EQ(clipboard_put_text("trunk,0,0,0,,,,,,,,,,,,,,,,,,,,,,,,,,pasted\r\nbox,0,0,0\r\n", 0), 1);
  prompts.expect("\x81y\x90V\x8bK\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x81z", "", platform::kIdCancel);
  EXPECT_EQ(key('G'), 1);
  EXPECT_EQ(view.trunk_count, before) << "cancelled";

  prompts.expect("\x81y\x90V\x8bK\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x81z", "", platform::kIdOk);
  EXPECT_EQ(key('G'), 1);
  ASSERT_EQ(view.trunk_count, 2);  // the root and the clipboard's trunk
  EXPECT_STREQ(view.GetTrunk(1)->head_record().name, "pasted");
  EXPECT_EQ(view.root->modified, 0);
  EXPECT_EQ(view.projection->eye.y, eye.y) << "the camera stays";

  // Unmodified now: no question; text that is no model is reported.
  ASSERT_EQ(clipboard_put_text("hello", 0), 1);
  prompts.expect("\x93\xc7\x82\xdf\x82\xc8\x82\xa2", "", platform::kIdOk);
  key('G');
  // The old model is gone even though the text could not be read: only the root is left.
  EXPECT_EQ(view.trunk_count, 1);
  platform::set_clipboard_store(std::move(previous));
}

TEST_F(KeyCommandsTest, SwitchKeysCycleTheirValues) {
  // Starting at the highest value shows the wrap: 3 goes to 0, then 1.
  view.image_paste_range = 3;
  EXPECT_EQ(key('O'), 1);
  EXPECT_EQ(view.image_paste_range, 0);
  key('O');
  EXPECT_EQ(view.image_paste_range, 1);

  // Navigation modes run from 1 to 3, so the wrap goes to 1 and not to 0.
  view.navigation_mode = 3;
  EXPECT_EQ(key('V'), 1);
  EXPECT_EQ(view.navigation_mode, 1);
  key('V');
  EXPECT_EQ(view.navigation_mode, 2);

  key('A');
  EXPECT_EQ(view.axis_display, 1);
  key('A');
  EXPECT_EQ(view.axis_display, 0);

  // Without Shift, E flips between 0 and 1. Engine 2 is reached below with Shift, starting from 1.
  const int engines[] = {1, 0, 1};
  for (int e : engines) {
    key('E');
    EXPECT_EQ(view.engine, e);
  }
  platform::set_key_down(platform::kVkShift, true);
  key('E');
  EXPECT_EQ(view.engine, 2);
  key('E');
  EXPECT_EQ(view.engine, 0);

  // Comments: on, then six sizes with Shift, then off.
  view.m_comment_disp_sw = 0;
  // Shift is still down from the engine steps, yet the first press only switches comments on; the
  // size changes from the second press.
  key('C');
  EXPECT_EQ(view.m_comment_disp_sw, 1);
  // The scale runs 1, 2, 3 in one colour and then again in the other. The cycle starts at {1, 0},
  // so the sixth press comes back to it and the index is 0 again.
  const struct {
    double scale;
    int dark;
  } sizes[] = {{2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}, {1, 0}};
  for (const auto& s : sizes) {
    key('C');
    EXPECT_EQ(view.comment_scale, s.scale);
    EXPECT_EQ(view.hover_dark, s.dark);
  }
  EXPECT_EQ(view.hover_size_index, 0);
  platform::set_key_down(platform::kVkShift, false);
  key('C');
  EXPECT_EQ(view.m_comment_disp_sw, 0);

  key('N');
  EXPECT_EQ(view.work_plane_mesh, 1);
  prompts.expect_colour(0x00AA00);
  key('X');
  EXPECT_EQ(view.background_colour, 0x00AA00);
}

TEST_F(KeyCommandsTest, HShowsOnlyTheSwitchedOnTrunksAroundTheLookAtAndIToggleTheWire) {
  const int index = box_trunk({0, 0, 0}, 100);
  XTrunk* t = view.GetTrunk(index);
  t->display = 0;
  // shown is set against display on purpose: the 0 after H proves that the key worked it out
  // afresh from display.
  t->shown = 1;
  EXPECT_EQ(key('H'), 1);
  EXPECT_EQ(view.around_only, 1);
  EXPECT_EQ(t->shown, 0);
  key('H');
  EXPECT_EQ(view.around_only, 0);
  EXPECT_EQ(key('I'), 1);
  EXPECT_EQ(view.wireframe, 1);
  // Commands another part of the view answers still count as handled.
  EXPECT_EQ(key('U'), 1);
  EXPECT_EQ(key('Z'), 1);
}

TEST_F(KeyCommandsTest, StereoKeysActOnlyWithStereoOn) {
  view.stereo_mode = 0;
  const double factor = view.camera.stereo_factor;
  // With stereo off both keys still count as handled, so they do not fall through to navigation,
  // but the factor stays.
  EXPECT_EQ(key(107), 1);
  EXPECT_EQ(key(109), 1);
  EXPECT_EQ(view.camera.stereo_factor, factor);
  view.stereo_mode = 2;
  key(107);
  // Key 107 multiplies the factor by 1.1 and 109 divides by it, so one of each gives the starting
  // value back within rounding.
  EXPECT_DOUBLE_EQ(view.camera.stereo_factor, factor * 1.1);
  key(109);
  EXPECT_DOUBLE_EQ(view.camera.stereo_factor, factor);
}

TEST_F(KeyCommandsTest, UnknownKeysFallToTheNavigationStepWhichTakesOnlyArrows) {
  const ScenePoint eye = view.projection->eye;
  owner.received.clear();
  EXPECT_EQ(key('1'), 0);
  view.DispatchKey('1');
  EXPECT_EQ(view.projection->eye.x, eye.x);
  EXPECT_TRUE(owner.with(JCOM_STATUS_TEXT).empty());  // no redraw
  // HandleKeyCommand leaves the arrow alone as well; the eye moves only once DispatchKey passes
  // the key on to navigation.
  EXPECT_EQ(key(kRight), 0);
  view.DispatchKey(kRight);
  EXPECT_NE(view.projection->eye.x, eye.x);
  EXPECT_FALSE(owner.with(JCOM_STATUS_TEXT).empty());
  // Page keys are wheel steps.
  const double d = vec3_distance(view.projection->eye, view.projection->look_at);
  // Unlike the arrows this key is handled at once, and the distance shrinks by the same factor 0.9
  // as for one wheel step towards the look-at.
  EXPECT_EQ(key(0x21), 1);
  EXPECT_NEAR(vec3_distance(view.projection->eye, view.projection->look_at), d * 0.9, 1e-6);
}

TEST_F(KeyCommandsTest, ShadowKeyTogglesAndRefreshesTheLight) {
  owner.received.clear();
  key('S');
  EXPECT_EQ(view.shadow.on, 1);
  EXPECT_EQ(owner.with(JCOM_REFRESH_LIGHT).size(), 1u);
  key('S');
  EXPECT_EQ(view.shadow.on, 0);
}

TEST_F(KeyCommandsTest, CtrlSSavesAFigModelKReadsItAgainAndAFailedSaveKeepsTheMarks) {
  box_trunk({0, 0, 0}, 100);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kobu_input_save";
  // The folder name is fixed, so leftovers of an aborted run are removed first; an old plan.FIG
  // would make the check for the saved file pass wrongly.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  platform::set_key_down(platform::kVkControl, true);

  std::snprintf(view.model_folder, kViewTextSize, "%s/", folder.c_str());
  std::snprintf(view.model_file_name, kViewTextSize, "plan.txt");
  key('S');  // not a model file: nothing
  EXPECT_FALSE(std::filesystem::exists(folder / "plan.txt"));

  // The extension decides whether S saves: .FIG is accepted, in capitals too, while .txt was
  // passed over without a prompt.
  std::snprintf(view.model_file_name, kViewTextSize, "plan.FIG");
  key('S');
  EXPECT_TRUE(std::filesystem::exists(folder / "plan.FIG"));
  EXPECT_EQ(view.root->modified, 0);

  // K reads the saved model again: a trunk added since is gone.
  auto small_boxes = [&] {
    int n = 0;
    for (int i = 0; i < view.trunk_count; ++i)
      for (int k = 1; k < view.GetTrunk(i)->item_count(); ++k)
        n += view.GetTrunk(i)->item(k)->record().sizes[0] == 50 ? 1 : 0;
    return n;
  };
  box_trunk({500, 0, 0}, 50);
  ASSERT_EQ(small_boxes(), 1);
  // K is tested without Ctrl, which is pressed again below for the second save.
  platform::set_key_down(platform::kVkControl, false);
  EXPECT_EQ(key('K'), 1);
  EXPECT_EQ(small_boxes(), 0);
  EXPECT_EQ(view.web_cache_bypass, 0);
  platform::set_key_down(platform::kVkControl, true);
  box_trunk({0, 0, 0}, 100);  // something to save

  // A folder that cannot be written: the marks stay and the user is told.
  std::snprintf(view.model_folder, kViewTextSize, "%s/missing/deeper/", folder.c_str());
  prompts.expect("\x8f\x91\x82\xab\x8f\x6f\x82\xb5\x8e\xb8\x94\x73", "", platform::kIdOk);
  key('S');
  // The mark must survive a failed save, or the changes would pass for saved and could be lost
  // without a question.
  EXPECT_EQ(view.root->modified, 1);
  std::filesystem::remove_all(folder);
}

TEST_F(KeyCommandsTest, F5EmptiesTheWorkFolderButKeepsIt) {
  const std::filesystem::path work = view.work_folder;
  // The temporary stream closes at the end of the statement, so the file is complete and no longer
  // open when F5 deletes it. The subfolder below checks that folders go as well as files.
  std::ofstream(work / "cached.fig") << "x";
  std::filesystem::create_directories(work / "sub");
  EXPECT_EQ(key(0x74), 1);
  EXPECT_TRUE(std::filesystem::is_directory(work));
  EXPECT_TRUE(std::filesystem::is_empty(work));
}

TEST_F(KeyCommandsTest, FStartsTheWanderingCameraByAPostedMessage) {
  while (platform::queued_message_count() > 0) platform::dispatch_posted_messages();
  // The queue was emptied first, so the message taken below is the one F posted. It is taken and
  // not dispatched, so the camera does not start to move.
  key('F');
  platform::PostedMessage m{};
  ASSERT_TRUE(platform::take_posted_message(m));
  EXPECT_EQ(m.message, JCOM_VIEW_TSUBAME);
}

TEST_F(KeyCommandsTest, TQYAndDeleteActOnWhatLiesUnderTheMouse) {
  // The front box spans y = -700 to -500 and the back one 0 to 1200. The mouse is put on the near
  // face of the front box, which hides the back one.
  const int front = box_trunk({0, -600, 400}, 200);
  const int back = box_trunk({0, 600, 400}, 1200);
  mouse_at({0, -700, 400});
  EXPECT_EQ(key('T'), 1);
  EXPECT_EQ(view.GetTrunk(front)->display, 0);
  EXPECT_EQ(view.GetTrunk(back)->display, 1);
  EXPECT_EQ(key('Q'), 1);  // inverted
  EXPECT_EQ(view.GetTrunk(front)->display, 1);
  EXPECT_EQ(view.GetTrunk(back)->display, 0);
  // A second inversion restores the state after T: front hidden, back displayed. The flight below
  // relies on it.
  key('Q');

  // With no flight time the eye has arrived when the key returns, so its position can be checked
  // at once.
  view.flight_time = 0;
  view.navigation_mode = 1;
  mouse_at({0, -700, 400});
  EXPECT_EQ(key('Y'), 1);
  EXPECT_EQ(view.navigation_mode, 3);
  // The front box is hidden again: the back box's face at y = 0 is hit.
  EXPECT_NEAR(view.projection->eye.y, -100, 1e-6);
  key('Y');
  EXPECT_EQ(view.navigation_mode, 1);

  const int count = view.trunk_count;
  // Delete works on the selection and not on the trunk under the mouse, so the front trunk is
  // selected first; it may be hidden.
  view.SelectTrunk(front, 1, 0);
  owner.received.clear();
  EXPECT_EQ(key(0x2E), 1);
  EXPECT_EQ(view.trunk_count, count - 1);
  EXPECT_EQ(view.selection[0], -1);
  // The tree rebuilds and the other tables refresh: none shows the
  // deleted trunk.
  const auto told = owner.with(JCOM_NOTIFY);
  // One message carries every refresh as a comma-separated list of codes. The whole text is
  // compared, so order and count of the codes matter too.
  ASSERT_EQ(told.size(), 1u);
  const std::vector<int> codes = {JCOM_REFRESH_TREE, 0, 2, JCOM_REFRESH_POSE, JCOM_REFRESH_ATTR,
                                  JCOM_REFRESH_LIGHT, JCOM_REFRESH_EXCOM, JCOM_REFRESH_SEARCH, 0, 0};
  std::string expected;
  for (const int code : codes) expected += (expected.empty() ? "" : ",") + std::to_string(code);
  EXPECT_EQ(told.back().text, expected);
  EXPECT_EQ(view.DeleteSelectedTrunk(), 0);
  // With nothing selected the key deletes nothing and tells no window.
  owner.received.clear();
  key(0x2E);
  EXPECT_TRUE(owner.with(JCOM_NOTIFY).empty());
}

TEST_F(KeyCommandsTest, ShiftRepeatSetsTheCursorOnceCtrlEveryTimeAndKeyUpRestoresIt) {
  int cursor_sets = 0;
  platform::set_cursor_backend([&](platform::CursorShape) { ++cursor_sets; });
  view.navigation_mode = 2;
  view.OnKeyDown(kShift, 1, 0);
  // A held key repeats its key-down. For Shift the repeats leave the cursor alone, so the count
  // stays at 1 after three calls.
  view.OnKeyDown(kShift, 1, 0);
  view.OnKeyDown(kShift, 1, 0);
  EXPECT_EQ(cursor_sets, 1);
  EXPECT_STREQ(view.mode_cursor, "CURSOR_MOVE_UPDOWN_TRUNK");
  EXPECT_EQ(view.last_key_down, kShift);
  // Key-up clears last_key_down and brings back the cursor of the current navigation mode, here
  // mode 2.
  view.OnKeyUp(kShift, 1, 0);
  EXPECT_EQ(view.last_key_down, 0u);
  EXPECT_STREQ(view.mode_cursor, "CURSOR_WALK");
  cursor_sets = 0;
  view.OnKeyDown(kCtrl, 1, 0);
  view.OnKeyDown(kCtrl, 1, 0);
  EXPECT_EQ(cursor_sets, 2);
  EXPECT_STREQ(view.mode_cursor, "CURSOR_HEAD");
  view.navigation_mode = 3;
  // The Ctrl cursor depends on the navigation mode: in mode 2 it was CURSOR_HEAD, in mode 3 it is
  // CURSOR_WALK.
  view.OnKeyDown(kCtrl, 1, 0);
  EXPECT_STREQ(view.mode_cursor, "CURSOR_WALK");
  // In edit mode Shift is just a key.
  view.mouse_mode = 2;
  // A cursor that neither the mode nor Shift would choose here, so any change by the key-down
  // would show.
  view.SetModeCursor("arrow");
  view.OnKeyDown(kShift, 1, 0);
  EXPECT_STREQ(view.mode_cursor, "arrow");
}

}  // namespace

// Drag steps: the tool the locks leave, Shift for up and down, and turning
// a pasted image.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/text/heap_string.h"
#include "common/rules/paste_item.h"
#include "platform/input_state.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/select/select_fixture.h"

namespace {

using xview_test::SelectFixture;

// One box trunk stands selected as the drag target before each test. Tests that move images or
// items override the target kind with 4 or 3.
class DragTest : public SelectFixture {
 protected:
  DragTest() {
    index = box_trunk({0, 0, 400}, 400);
    view.SelectTrunk(index, 1, 0);
    view.move_target_kind = 2;
  }
  // Key state belongs to the platform and outlives the fixture. The Shift test never releases its
  // key, so without this the next test would start with Shift held.
  ~DragTest() override { platform::release_all_keys(); }
  XTrunk& trunk() { return *view.GetTrunk(index); }
  COBJECTA& head() { return trunk().head_record(); }
  // Drags from the middle of the box's front side by a distance in window pixels, with y growing
  // downwards. The box is centred at (0, 0, 400) with side 400, so its front lies at y = -200. The
  // edit reference has to be set at the start point before DragSelected, whose result is returned.
  int drag(int dx, int dy) {
    const std::int64_t from = screen_of({0, -200, 400});
    view.SetEditReferenceAt(from);
    // screen_of packs x into the low 32 bits and y into the high 32. The mask and the cast to int
    // bring back a negative x as well.
    const int x = static_cast<int>(from & 0xFFFFFFFF), y = static_cast<int>(from >> 32);
    return view.DragSelected(&trunk(), from, at(x + dx, y + dy));
  }
  int index = 0;
};

TEST_F(DragTest, AHeadLockedButForZTurnsAboutZWhateverTheTool) {
  // Flags 0 to 4 are set and flag 5 stays clear, which leaves the turn about z as the one free
  // direction.
  for (int k : {0, 1, 2, 3, 4}) head().fix_flags[k] = 1;
  for (int tool : {1, 3, 8, 48}) {
    view.edit_tool = tool;
    // The turns add up over the loop, 15 degrees for each tool, so each drag is compared with the
    // angle just before it. The 7 pixels of dy must not count.
    const double before = head().rotation[2];
    EXPECT_EQ(drag(15, 7), 1);
    EXPECT_DOUBLE_EQ(head().rotation[2] - before, 15) << tool;
    EXPECT_DOUBLE_EQ(head().rotation[0], 0);
    EXPECT_DOUBLE_EQ(head().position[0], 0);
  }
}

TEST_F(DragTest, ShiftMakesEveryMoveVertical) {
  platform::set_key_down(platform::kVkShift, true);
  for (int tool : {1, 2, 3}) {
    view.edit_tool = tool;
    // Moves from earlier tools stay in the head, so the start position is read anew for each tool.
    // The sideways 25 pixels must leave x and y exactly as they were.
    const double x = head().position[0], y = head().position[1], z = head().position[2];
    drag(25, -30);
    EXPECT_DOUBLE_EQ(head().position[0], x) << tool;
    EXPECT_DOUBLE_EQ(head().position[1], y);
    EXPECT_GT(head().position[2], z + 1);  // the mouse went up
  }
}

TEST_F(DragTest, PlaneMovesFollowTheMouseInTheGroundPlane) {
  view.edit_tool = 3;
  drag(40, 0);
  EXPECT_GT(head().position[0], 1);
  EXPECT_NEAR(head().position[2], 0, 1e-9);
  view.edit_tool = 8;
  // With tool 8 the vertical step becomes degrees about x, one for each pixel: 12 pixels down give
  // 12.
  drag(0, 12);
  EXPECT_DOUBLE_EQ(head().rotation[0], 12);
}

TEST_F(DragTest, DraggingAnImageTurnsItByTheLongerStepAndWrapsTheAngle) {
  XLeaves& item = *trunk().item(1);
  const int face = 2;
  const int number = item.face(face)->face_number;
  // Replaces the whole paste list with one entry that covers only this face, with zero offsets and
  // the given angle. Each case therefore starts from its own angle and not from the last result.
  const auto paste = [&](double angle) {
    const std::string n = std::to_string(number);
    item.record().ParsePasteList(("A;" + n + "-" + n + ";photo.png;;;;;;0;0;" + std::to_string(angle) + ";;;|").c_str());
  };
  view.move_target_kind = 4;
  view.edit_tool = 32;
  view.selection[2] = face;
  const struct {
    double start;
    int dx, dy;
    double angle;
  } cases[] = {{0, 30, -10, 30}, {350, 20, 0, 10}, {0, 5, -25, 335}};
  for (const auto& c : cases) {
    paste(c.start);
    const std::int64_t from = at(300, 200);
    EXPECT_EQ(view.DragSelected(&trunk(), from, at(300 + c.dx, 200 + c.dy)), 1);
    ASSERT_EQ(item.record().paste_count, 1);
    EXPECT_DOUBLE_EQ(item.record().paste_items[0].numbers[4], c.angle) << c.start << " " << c.dx;
  }
  // A face without an image entry changes nothing.
  view.selection[2] = face + 1;
  EXPECT_EQ(view.DragSelected(&trunk(), at(300, 200), at(330, 200)), 0);
}

}  // namespace

namespace {

// Hangs the selected trunk on a holder turned by 90 degrees about z, then checks that the edit
// frame has its origin at the picked point and its axes along the holder's.
TEST_F(DragTest, TheEditFrameTakesWorldPointsIntoTheHoldersFrameFromThePickedPoint) {
  const int holder_index = box_trunk({0, 2000, 100}, 200);
  XTrunk& holder = *view.GetTrunk(holder_index);
  holder.head_record().rotation[2] = 90;
  holder.UpdateWorldTransforms(1);
  XLeaves& seat = *holder.item(1);
  // The link to the holder's item goes by name, so the item needs a name of its own before that
  // name is copied into elder_name.
  seat.EnsureUniqueName();
  trunk().head_record().elder_name = str_set(trunk().head_record().elder_name, seat.record().name);
  trunk().SetParent(&holder);
  trunk().UpdateWorldTransforms(1);
  // Stops here if the name did not resolve to item 1, since the frame checks below rest on that
  // link.
  ASSERT_EQ(trunk().GetElderIndex(), 1);

  const ScenePoint picked{10, 20, 30};
  view.SetEditFrame(index, 0, 0, picked, 1);
  EXPECT_NEAR(view.drag_normal.z, 1, 1e-9);
  // The origin starts at 9, 9, 9 so that a transform that wrote nothing could not pass as zero.
  ScenePoint origin{9, 9, 9}, step{0, 0, 0};
  mat4_transform_point(&origin, picked, view.drag_frame);
  EXPECT_NEAR(origin.x, 0, 1e-9);
  EXPECT_NEAR(origin.y, 0, 1e-9);
  EXPECT_NEAR(origin.z, 0, 1e-9);
  // A step along world x is a step along the holder's -y after its quarter turn.
  mat4_transform_point(&step, {picked.x + 5, picked.y, picked.z}, view.drag_frame);
  // Undoing a quarter turn takes (x, y) to (y, -x), so the world step (5, 0) becomes (0, -5). The
  // holder's position at y = 2000 drops out because the frame starts at the picked point.
  EXPECT_NEAR(step.x, 0, 1e-9);
  EXPECT_NEAR(step.y, -5, 1e-9);
  EXPECT_EQ(view.indices.drag_frame[0], index);
  EXPECT_DOUBLE_EQ(view.drag_frame_point[1], 20);
}

}  // namespace

namespace {

TEST_F(DragTest, ADraggedEyeMarkerCarriesTheCamera) {
  head().camera_flags |= kFunctionScreenFixed;
  view.view_linked_trunk = &trunk();
  EyeMarker& link = view.camera.eye_marker;
  link.scale[0] = 2;
  link.eye_origin[0] = 100;
  link.marker_origin[0] = 10;
  const ScenePoint eye = view.projection->eye;
  // The line of sight is kept as a difference, taken before anything moves. It can then show that
  // the look-at point travels along with the eye.
  const ScenePoint sight{view.projection->look_at.x - eye.x, view.projection->look_at.y - eye.y,
                         view.projection->look_at.z - eye.z};
  head().position[0] = 60;
  view.move_target_kind = 3;  // an item drag leaves the camera
  view.FollowEyeMarker(&trunk());
  EXPECT_DOUBLE_EQ(view.projection->eye.x, eye.x);
  view.move_target_kind = 2;
  view.FollowEyeMarker(&trunk());
  // The marker's distance from its origin is scaled and added to the eye's origin: (60 - 10) * 2 +
  // 100 = 200.
  EXPECT_NEAR(view.projection->eye.x, (60 - 10) * 2 + 100, 1e-9);
  EXPECT_NEAR(view.projection->eye.y, eye.y, 1e-9);
  EXPECT_NEAR(view.projection->look_at.x - view.projection->eye.x, sight.x, 1e-6);
  EXPECT_NEAR(view.projection->look_at.y - view.projection->eye.y, sight.y, 1e-6);
  // Turning the marker about z turns the view by the azimuth divisor.
  link.heading_factor = 1;
  // A marker angle of 120 is expected to give a view heading of 30, counted from +x as atan2
  // counts it. The 90 is the offset between the two, and a factor of 1 leaves the other 30
  // unscaled.
  head().rotation[2] = 90 + 30;
  view.FollowEyeMarker(&trunk());
  const double dx = view.projection->look_at.x - view.projection->eye.x;
  const double dy = view.projection->look_at.y - view.projection->eye.y;
  EXPECT_NEAR(std::atan2(dy, dx) * 180 / kScenePi, 30, 1e-6);
}

}  // namespace

namespace {

TEST_F(DragTest, DraggingAnImageAlongOneAxisMovesOnlyThatOffset) {
  XLeaves& item = *trunk().item(1);
  const int face = 2;  // the face towards the eye
  const std::string n = std::to_string(item.face(face)->face_number);
  view.move_target_kind = 4;
  view.SelectTrunk(index, 1, face);
  const std::int64_t from = screen_of({0, -200, 400});
  const int x = static_cast<int>(from & 0xFFFFFFFF), y = static_cast<int>(from >> 32);
  const struct {
    int tool;
    bool along_x, along_y;
  } cases[] = {{1, true, false}, {2, false, true}, {3, true, true}};
  for (const auto& c : cases) {
    // The list is parsed again for each tool, so a non-zero offset can only come from this case's
    // drag.
    item.record().ParsePasteList(("A;" + n + "-" + n + ";photo.png;;;;;;0;0;0;;;|").c_str());
    view.edit_tool = c.tool;
    view.SetEditReferenceAt(from);
    // The mouse moves by 20 in both directions each time. An offset that stays zero was therefore
    // held by the tool and not by a missing movement.
    EXPECT_EQ(view.DragSelected(&trunk(), from, at(x + 20, y + 20)), 1);
    const PasteItem& entry = item.record().paste_items[0];
    // Only zero or non-zero is compared, which keeps the test free of the scale between window
    // pixels and image offsets.
    EXPECT_EQ(entry.numbers[2] != 0, c.along_x) << c.tool;
    EXPECT_EQ(entry.numbers[3] != 0, c.along_y) << c.tool;
    EXPECT_EQ(entry.numbers[4], 0);
  }
}

}  // namespace

// Putting trunks onto picked faces, dropped model files and a trunk
// replaced by a model file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/input_state.h"
#include "platform/text_codec.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/select/placement_fixture.h"
#include "xview/select/window_origin.h"

namespace {

using xview_test::PlacementFixture;

class PlacementTest : public PlacementFixture {
 protected:
  std::string drop_text(const ScenePoint& world, const std::string& file) {
    const std::int64_t p = screen_of(world);
    const platform::DcPoint origin = window_screen_origin(view.main_window);
    return std::to_string(static_cast<int>(p & 0xFFFFFFFF) + origin.x) + "," +
           std::to_string(static_cast<int>(p >> 32) + origin.y) + "," + file;
  }
};

TEST_F(PlacementTest, ATrunkPutOnEmptySpaceStandsOnTheGroundUnderTheRoot) {
  view.GetTrunk(front)->SetParent(view.GetTrunk(back));
  EXPECT_EQ(view.PutTrunkOnPickedFace(front, screen_of({900, -1500, 0})), 0);
  XTrunk& moved = *view.GetTrunk(front);
  EXPECT_EQ(moved.parent, view.root);
  EXPECT_NEAR(moved.head_record().position[0], 900, 10);
  EXPECT_NEAR(moved.head_record().position[1], -1500, 20);
  EXPECT_NEAR(moved.head_record().position[2], 0, 1e-6);
}

TEST_F(PlacementTest, ATrunkPutWhereOnlyItsOwnItemsLieGoesOntoWhatIsBehind) {
  EXPECT_EQ(view.PutTrunkOnPickedFace(front, screen_of({0, -700, 400})), back);
  XTrunk& moved = *view.GetTrunk(front);
  EXPECT_EQ(moved.parent, view.GetTrunk(back));
  const COBJECTA& holder = view.GetTrunk(back)->item(1)->record();
  ASSERT_NE(holder.name, nullptr);
  EXPECT_STREQ(moved.head_record().elder_name, holder.name);
  moved.UpdateWorldTransforms(1);
  EXPECT_NEAR(moved.head()->world[13], 0, 1.0);  // on the back box's front face
}

TEST_F(PlacementTest, ATrunkHeldByAnotherUserTakesNothing) {
  view.user_name = "sato";
  view.GetTrunk(back)->lock_holder = "tanaka";
  const double x = view.GetTrunk(front)->head_record().position[0];
  EXPECT_EQ(view.PutTrunkOnPickedFace(front, screen_of({0, -700, 400})), 0);
  EXPECT_EQ(view.GetTrunk(front)->parent, view.root);
  EXPECT_EQ(view.GetTrunk(front)->head_record().position[0], x);
}

TEST_F(PlacementTest, DropsWhileLoggedInNeedATrunkNobodyHolds) {
  const std::string file = write("part.fig", "trunk,name=inner\r\nbox,0,0,0,,,,,,,,,,10,10,10\r\n");
  view.user_name = "sato";
  EXPECT_EQ(view.DropItemAt(drop_text({900, -1500, 0}, file).c_str()), 0);
  ASSERT_EQ(prompts.said.size(), 1u);
  // The prompts are given CP932, like every other text of the program.
  EXPECT_EQ(prompts.said[0].text, platform::utf8_to_cp932("sato 様\r\n申し訳ありませんが、備品は何かの上に置いてください。"));
  EXPECT_EQ(prompts.said[0].caption, platform::utf8_to_cp932("管理者"));
  view.GetTrunk(back)->lock_holder = "tanaka";
  EXPECT_EQ(view.DropItemAt(drop_text({0, 0, 600}, file).c_str()), 0);
  ASSERT_EQ(prompts.said.size(), 2u);
  EXPECT_EQ(prompts.said[1].text,
            platform::utf8_to_cp932("sato 様\r\n申し訳ありませんが、ロックされた備品上に物は置けません。"));
  EXPECT_EQ(named("inner"), nullptr);
  EXPECT_EQ(view.DropItemAt(""), 0);
}

TEST_F(PlacementTest, ADroppedFileHangsUnderTheHitTrunkOrWithShiftAtTheRootsLevel) {
  const std::string file = write("part.fig", "trunk,name=inner\r\nbox,0,0,0,,,,,,,,,,10,10,10\r\n");
  const int count = view.trunk_count;
  EXPECT_EQ(view.DropItemAt(drop_text({0, 0, 600}, file).c_str()), 1);
  XTrunk* inner = named("inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->parent, view.GetTrunk(back));
  EXPECT_EQ(view.selection[0], back);
  EXPECT_EQ(view.trunk_count, count + 1);  // the file's holder is gone

  view.DeleteTrunkAt(inner->number, 1);
  platform::set_key_down(platform::kVkShift, true);
  // The window's message carries the path and the packed screen point.
  const std::int64_t p = screen_of({0, 0, 600});
  const platform::DcPoint origin = window_screen_origin(view.main_window);
  const platform::LParam point =
      platform::pack_point(static_cast<int>(p & 0xFFFFFFFF) + origin.x, static_cast<int>(p >> 32) + origin.y);
  EXPECT_EQ(view.HandleViewMessage(view.main_window, JCOM_DROP_ITEM, 0, point), 0);
  EXPECT_EQ(view.HandleViewMessage(view.main_window, JCOM_DROP_ITEM, reinterpret_cast<platform::WParam>(file.c_str()),
                                   point),
            1);
  inner = named("inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->parent, view.root);
  EXPECT_TRUE(prompts.said.empty());
}

// The files of one drop each stand on what lay under the point before the
// drop, never on a part another of them placed; once the drop is over, a
// file dropped at the same point lands on what is there now, but for a
// part read from the file itself: one.fig stands beside its copies.
TEST_F(PlacementTest, TheFilesOfOneDropEachStandOnWhatLayUnderThePoint) {
  const std::string one = write("one.fig", "trunk,name=one\r\nbox,-150,-150,-150,,,,,,,,,,300,300,300\r\n");
  const std::string two = write("two.fig", "trunk,name=two\r\nbox,-100,-100,-100,,,,,,,,,,200,200,200\r\n");
  // Over the origin, where the parts of a drop wait until it ends.
  const std::int64_t at = screen_of({0, 0, 0});
  view.BeginDrop();
  ASSERT_EQ(view.PasteCadFile(one.c_str(), at), 1);
  ASSERT_EQ(view.PasteCadFile(two.c_str(), at), 1);
  view.EndDrop();
  // Named once a trunk hangs on it.
  const char* face_item = view.GetTrunk(back)->item(1)->record().name;
  for (const char* name : {"PasteF one", "PasteF two"}) {
    SCOPED_TRACE(name);
    XTrunk* part = named(name);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->parent, view.GetTrunk(back));
    // On the back box's front face, where the point lay before the drop:
    // not on the face of the part the drop placed first.
    const char* elder = part->head_record().elder_name;
    EXPECT_TRUE(face_item != nullptr && elder != nullptr && std::string(elder) == face_item);
    part->UpdateWorldTransforms(1);
    EXPECT_NEAR(part->head()->world[13], 0, 1.0);
  }
  ASSERT_EQ(view.PasteCadFile(one.c_str(), at), 1);
  const XTrunk* later = view.GetTrunk(view.trunk_count - 2);
  ASSERT_STREQ(later->head_record().name, "PasteF one");
  EXPECT_EQ(later->parent, view.GetTrunk(back));
  ASSERT_EQ(view.PasteCadFile(two.c_str(), at), 1);
  later = view.GetTrunk(view.trunk_count - 2);
  ASSERT_STREQ(later->head_record().name, "PasteF two");
  ASSERT_NE(later->parent, nullptr);
  EXPECT_STREQ(later->parent->head_record().name, "one");
}

TEST_F(PlacementTest, WithCtrlTheDroppedFileTakesTheHitTrunksPlace) {
  const std::string file = write("part.fig", "trunk,name=inner\r\nbox,0,0,0,,,,,,,,,,10,10,10\r\n");
  view.GetTrunk(back)->head_record().position[0] = 55;
  owner.received.clear();
  platform::set_key_down(platform::kVkControl, true);
  EXPECT_EQ(view.DropItemAt(drop_text({0, 0, 600}, file).c_str()), 1);
  platform::set_key_down(platform::kVkControl, false);
  // The last tree refresh names the trunk that now stands in the hit
  // trunk's place: the file's, with its box.
  const auto tree = owner.with(JCOM_REFRESH_TREE);
  ASSERT_FALSE(tree.empty());
  EXPECT_EQ(tree.back().l, 2);
  EXPECT_FALSE(owner.with(JCOM_REFRESH_EXCOM).empty());
  XTrunk* placed = view.GetTrunk(static_cast<int>(tree.back().w));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->parent, view.root);
  EXPECT_EQ(placed->head_record().position[0], 55);
  ASSERT_EQ(placed->item_count(), 2);
  EXPECT_EQ(placed->item(1)->record().sizes[0], 10);
  EXPECT_NEAR(placed->item(1)->world[12], 55, 1e-9) << "its world placement was brought up to date";
}

TEST_F(PlacementTest, WithAltTheDroppedFileOpensAsTheModelWithItsCameraAndStartActions) {
  const std::string file = write("scene.fig",
                                 "set\teye point\t100\t-900\t50\t0\t0\t50\t50\r\n"
                                 "trunk,name=opened\r\nbox,0,0,0,,,,,,,,,,10,10,10\r\n");
  view.flight_time = 0;
  view.jump_open = 1;
  view.ClearModifiedFlags(view.root);  // nothing to ask about
  owner.received.clear();
  platform::set_key_down(platform::kVkMenu, true);
  EXPECT_EQ(view.DropItemAt(drop_text({0, 0, 600}, file).c_str()), 1);
  platform::set_key_down(platform::kVkMenu, false);
  XTrunk* opened = named("opened");
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(named("inner"), nullptr);
  EXPECT_EQ(view.jump_open, 0);
  // The camera stands where the file put it, and nothing is marked changed.
  EXPECT_NEAR(view.projection->eye.x, 100, 1e-6);
  EXPECT_NEAR(view.projection->eye.y, -900, 1e-6);
  EXPECT_NEAR(view.projection->look_at.z, 50, 1e-6);
  EXPECT_EQ(opened->modified, 0);
  EXPECT_EQ(view.root->modified, 0);
  EXPECT_EQ(owner.with(JCOM_MODEL_PATH_CHANGED).size(), 1u);
  ASSERT_EQ(view.actions.scheduled_events.size(), 2u);
  EXPECT_EQ(view.actions.scheduled_events[1].text, "0;0;start=start(start);0;");
}

// A modified model is asked of the owner first; an owner that does not
// let it go (or knows no such question) keeps it.
TEST_F(PlacementTest, WithAltAModifiedModelStaysUnlessTheOwnerLetsItGo) {
  const std::string file = write("scene.fig", "trunk,name=opened\r\nbox,0,0,0,,,,,,,,,,10,10,10\r\n");
  view.MarkModified(view.GetTrunk(back));
  const int trunks = view.trunk_count;
  owner.received.clear();
  platform::set_key_down(platform::kVkMenu, true);
  EXPECT_EQ(view.DropItemAt(drop_text({0, 0, 600}, file).c_str()), 0);
  platform::set_key_down(platform::kVkMenu, false);
  EXPECT_EQ(owner.with(JCOM_ASK_REPLACE_MODEL).size(), 1u);
  EXPECT_EQ(named("opened"), nullptr);
  EXPECT_EQ(view.trunk_count, trunks);
  EXPECT_GT(view.HasModifiedRefers(view.root), 0);
}

// Re-pointing the root would have the next save write the file's records
// over the model's file: Ctrl onto a top-level trunk of a model that has a
// file opens the dropped file as the model, as Alt does.
TEST_F(PlacementTest, WithCtrlOntoATopLevelTrunkTheDroppedFileOpensAsTheModel) {
  const std::string model = write("model.fig", "trunk,name=kept\r\n");
  view.SetModelFilePath(model.c_str(), 1);
  const std::string file = write("scene.fig", "trunk,name=opened\r\nbox,0,0,0,,,,,,,,,,10,10,10\r\n");
  view.ClearModifiedFlags(view.root);
  owner.received.clear();
  platform::set_key_down(platform::kVkControl, true);
  EXPECT_EQ(view.DropItemAt(drop_text({0, 0, 600}, file).c_str()), 1);
  platform::set_key_down(platform::kVkControl, false);
  EXPECT_NE(named("opened"), nullptr);
  EXPECT_STREQ(view.model_file_name, "scene.fig");
  EXPECT_EQ(owner.with(JCOM_MODEL_PATH_CHANGED).size(), 1u);
  EXPECT_EQ(view.HasModifiedRefers(view.root), 0);
}

TEST_F(PlacementTest, ReplacingATrunkByAModelFile) {
  const std::string empty = write("empty.fig", "// nothing here\r\n");
  const int count = view.trunk_count;
  EXPECT_EQ(view.ReplaceTrunkByModel(front, empty.c_str()), -1);
  EXPECT_EQ(view.trunk_count, count);
  EXPECT_NE(view.GetTrunk(front), nullptr);
  EXPECT_EQ(view.ReplaceTrunkByModel(0, empty.c_str()), -1);

  const std::string file = write("part.fig", "trunk,name=inner\r\nbox,0,0,0,,,,,,,,,,10,10,10\r\n");
  view.GetTrunk(front)->head_record().position[0] = 77;
  view.GetTrunk(front)->PutAttribute("maker", "Acme", nullptr, 1);
  XTrunk* front_trunk = view.GetTrunk(front);
  const std::string front_name = front_trunk->head_record().name.get();
  view.GetTrunk(back)->SetParent(front_trunk);
  const int placed = view.ReplaceTrunkByModel(front, file.c_str());
  ASSERT_GT(placed, 0);
  XTrunk* inner = view.GetTrunk(placed);
  // The trunk's attributes, its name among them, pass to the newcomer.
  EXPECT_EQ(std::string(inner->head_record().name), front_name);
  EXPECT_EQ(inner->item_count(), 2);
  EXPECT_EQ(inner->parent, view.root);
  EXPECT_EQ(inner->head_record().position[0], 77);
  EXPECT_STREQ(inner->GetAttributeText("maker"), "Acme");
  ASSERT_EQ(inner->child_count(), 1);
  EXPECT_EQ(view.trunk_count, count);
}

}  // namespace

namespace {

TEST_F(PlacementTest, FaceAlignmentWithTheHeadItemShiftsTheWholeTrunk) {
  XLeaves& wall = *view.GetTrunk(back)->item(1);
  int facing = -1;
  for (int k = 0; k < wall.face_count(); ++k) {
    FacePlane plane{};
    wall.face(k)->GetWorldPlane(&plane);
    if (plane.normal.y < -0.99) facing = k;
  }
  ASSERT_GE(facing, 0);
  const int registered[6] = {front, 1, 4, back, 1, facing};
  std::copy(std::begin(registered), std::end(registered), view.indices.registered_faces);
  view.registered_item_moved = 0;
  view.registered_point = {0, -500, 400};
  const double item_y = view.GetTrunk(front)->item(1)->world[13];
  view.MoveByFaceAlignment();
  EXPECT_NEAR(view.GetTrunk(front)->head_record().position[1], 500, 1e-9);
  EXPECT_NEAR(view.GetTrunk(front)->item(1)->world[13] - item_y, 500, 1e-9);
  EXPECT_NEAR(view.registered_point.y, 0, 1e-9);
  EXPECT_NEAR(view.target_point.y, 0, 1e-9);
  // A moved item outside the trunk's items leaves everything.
  view.registered_item_moved = 9;
  view.MoveByFaceAlignment();
  EXPECT_NEAR(view.GetTrunk(front)->head_record().position[1], 500, 1e-9);
}

TEST_F(PlacementTest, ACameraObjectStandsAtTheEyeUnderTheRootWithoutACompleteSelection) {
  view.selection[0] = -1;
  const int camera = view.CreateCameraObject();
  XTrunk& trunk = *view.GetTrunk(camera);
  EXPECT_EQ(trunk.parent, view.root);
  EXPECT_STREQ(trunk.head_record().name, "Camera");
  EXPECT_STREQ(trunk.GetAttributeText("camera"), "1");
  EXPECT_DOUBLE_EQ(trunk.head_record().position[1], view.projection->eye.y);
  ASSERT_EQ(trunk.item_count(), 2);
  // Looking along +y: azimuth 90 and no elevation.
  EXPECT_NEAR(trunk.item(1)->record().rotation[0], 90, 1e-6);
  EXPECT_NEAR(trunk.item(1)->record().rotation[2], 180, 1e-6);

  view.SelectTrunk(back, 1, 1);
  const int under = view.CreateCameraObject();
  EXPECT_EQ(view.GetTrunk(under)->parent, view.GetTrunk(back));
  EXPECT_EQ(view.RebuildTrunkItems(back), 1);
  EXPECT_EQ(view.RebuildTrunkItems(view.trunk_count), 0);
  EXPECT_EQ(view.GetTrunk(back)->item(1)->face_count(), 6);
}

}  // namespace

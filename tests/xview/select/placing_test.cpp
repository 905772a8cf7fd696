// Dropped model files and clipboard pastes put where the user points, on
// real EGL picks: by face, with Shift at the root's level, with Ctrl in a
// trunk's place; and the clipboard forms of replacing a trunk and taking
// its rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/draw/desktop.h"
#include "platform/input_state.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/select/placement_fixture.h"

namespace {

using xview_test::PlacementFixture;
namespace fs = std::filesystem;

// One trunk with one box. Item 0 of a trunk is counted as well, so item_count() gives 2 for it
// below.
const std::string kLamp = "trunk,name=lamp\r\nbox,0,0,0,,,,,,,,,,10,10,10\r\n";
const std::string kUnknownCaption = "\x93\xc7\x82\xdf\x82\xc8\x82\xa2";  // "読めない"

class PlacingTest : public PlacementFixture {
 protected:
  static void put(const std::string& text) { ASSERT_EQ(clipboard_put_text(text.c_str(), 0), 1); }
  // World position of the trunk's origin.
  static ScenePoint origin(const XTrunk* trunk) {
    // Elements 12 to 14 of the world matrix hold the translation, which is where the local origin
    // lands.
    const SceneMatrix& m = trunk->head()->world;
    return {m[12], m[13], m[14]};
  }
  // A point on the front face of the front box, and on the back box beside it.
  std::int64_t on_front() { return screen_of({0, -700, 400}); }
  // The back box is 1200 wide about y = 600, so its front face stands at y = 0. The front box
  // reaches from x -100 to 100 and does not cover x = 400.
  std::int64_t on_back() { return screen_of({400, 0, 600}); }
};

// The drop makes a trunk named after the file without its extension, hangs it under the picked
// trunk and reads the file's own trunks below it.
TEST_F(PlacingTest, ADroppedFileStandsOnThePickedFaceAsAReference) {
  const std::string file = write("chair.fig", kLamp);
  EXPECT_EQ(view.PasteCadFile(file.c_str(), on_back()), 1);
  XTrunk* dropped = named("PasteF chair");
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->parent, view.GetTrunk(back));
  EXPECT_STREQ(dropped->head_record().frefer, file.c_str());
  ASSERT_EQ(dropped->child_count(), 1);
  EXPECT_EQ(dropped->child(0), named("lamp"));
  const ScenePoint at = origin(dropped);
  // The point went through whole screen pixels and back, hence the wide margin on x and z; y is
  // fixed by the face.
  EXPECT_NEAR(at.x, 400, 10);
  EXPECT_NEAR(at.y, 0, 1);  // on the back box's front face
  EXPECT_NEAR(at.z, 600, 10);
  // The tree, pose, attribute, light, command and search windows refresh.
  const auto notes = owner.with(JCOM_NOTIFY);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back().text, "21779,0,2,21777,21778,21780,21781,21782,0,0");
}

// Whatever the keys, a file that holds no model is told back and nothing
// is placed, replaced or refreshed.
TEST_F(PlacingTest, ADroppedFileThatHoldsNoModelChangesNothing) {
  const std::string file = write("notes.txt", "dear reader,\r\nno model here\r\n");
  const int trunks = view.trunk_count;
  const int keys[] = {0, platform::kVkShift, platform::kVkControl};
  for (const int key : keys) {
    SCOPED_TRACE(key);
    if (key != 0) platform::set_key_down(key, true);
    // Earlier messages are dropped, so what is left after the paste came from this drop.
    owner.received.clear();
    EXPECT_EQ(view.PasteCadFile(file.c_str(), on_front()), 0);
    // Released before the next turn, or Shift would still be down when Ctrl is tried.
    if (key != 0) platform::set_key_down(key, false);
    EXPECT_EQ(view.trunk_count, trunks);
    EXPECT_TRUE(owner.received.empty());
  }
}

TEST_F(PlacingTest, ADroppedFileWithShiftStaysUnderTheRootAtItsOwnPlace) {
  // A comma in the file name must not shift the fields of the reference.
  const std::string file = write("a,b.fig", kLamp);
  platform::set_key_down(platform::kVkShift, true);
  view.PasteCadFile(file.c_str(), on_back());
  XTrunk* dropped = named("PasteFG a,b");
  ASSERT_NE(dropped, nullptr);
  // The point is on the back box, yet Shift makes the root the parent.
  EXPECT_EQ(dropped->parent, view.root);
  EXPECT_STREQ(dropped->head_record().frefer, file.c_str());
  EXPECT_NE(named("lamp"), nullptr);
  EXPECT_NEAR(origin(dropped).y, 0, 1e-9);
}

TEST_F(PlacingTest, ADroppedFileWithCtrlTakesThePickedTrunksPlaceUnlessItIsHeld) {
  const std::string file = write("chair.fig", kLamp);
  // Stays down for both drops; TearDown releases it.
  platform::set_key_down(platform::kVkControl, true);
  // A trunk with a lock holder is held, so the first drop must neither replace it nor leave the
  // lamp behind.
  view.GetTrunk(front)->lock_holder = "suzuki";
  const int count = view.trunk_count;
  view.PasteCadFile(file.c_str(), on_front());
  EXPECT_EQ(view.trunk_count, count);
  EXPECT_EQ(named("lamp"), nullptr);

  view.GetTrunk(front)->lock_holder.clear();
  view.GetTrunk(front)->PutAttribute("maker", "Acme", nullptr, 1);
  view.GetTrunk(front)->head_record().position[0] = 77;
  view.GetTrunk(front)->UpdateWorldTransforms(1);
  view.PasteCadFile(file.c_str(), on_front());
  // One trunk goes and one comes, so the count does not tell a replacement from a refusal; the
  // checks below do.
  EXPECT_EQ(view.trunk_count, count);
  // The replacing trunk stands at the end of the table, not at the index of the old one, so front
  // is no longer its index.
  XTrunk* replaced = view.GetTrunk(view.trunk_count - 1);
  EXPECT_EQ(replaced->item_count(), 2);
  // The shape comes from the file, while the attributes and the position are carried over from the
  // replaced trunk.
  EXPECT_STREQ(replaced->GetAttributeText("maker"), "Acme");
  EXPECT_EQ(replaced->head_record().position[0], 77);  // where the front box stood
}

// Two files share the name chair.fig in different folders. With the switch on, dropping the second
// changes the path of the existing reference and reads it again, so lamp gives way to stool.
TEST_F(PlacingTest, DroppingWithReplacingReferencesRepointsFilesOfTheSameName) {
  fs::create_directories(folder / "new");
  write("chair.fig", kLamp);
  std::ofstream(folder / "new" / "chair.fig", std::ios::binary) << "trunk,name=stool\r\nbox,0,0,0,,,,,,,,,,10,10,10\r\n";
  const std::string newer = "K:\\new\\chair.fig";
  const std::string older = "K:\\chair.fig";
  view.PasteCadFile(older.c_str(), on_back());
  ASSERT_NE(named("lamp"), nullptr);
  view.drop_replaces_references = 1;
  const int count = view.trunk_count;
  view.PasteCadFile(newer.c_str(), on_back());
  EXPECT_STREQ(named("PasteF chair")->head_record().frefer, newer.c_str());
  EXPECT_EQ(named("lamp"), nullptr);
  EXPECT_NE(named("stool"), nullptr);
  EXPECT_EQ(view.trunk_count, count);  // no new reference trunk
}

// The clipboard text is read under a temporary carrier trunk put at the point; the carrier then
// goes and its trunk hangs directly under the picked one, keeping its place.
TEST_F(PlacingTest, ClipboardModelPastedAtAPointHangsUnderThePickedTrunk) {
  put(kLamp);
  view.PasteCadClipboardAt(on_back());
  XTrunk* lamp = named("lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->parent, view.GetTrunk(back));
  EXPECT_NEAR(origin(lamp).x, 400, 10);
  EXPECT_NEAR(origin(lamp).y, 0, 1);
  EXPECT_EQ(named("PasteC"), nullptr);  // the carrier is dissolved
  EXPECT_TRUE(prompts.said.empty());

  platform::set_key_down(platform::kVkShift, true);
  // The first lamp has to go, or named() could return it instead of the new one.
  view.DeleteTrunkAt(lamp->number, 1);
  view.PasteCadClipboardAt(on_back());
  lamp = named("lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->parent, view.root);
  EXPECT_NEAR(origin(lamp).y, 0, 1e-9);
  EXPECT_EQ(named("PasteCG"), nullptr);
}

// A pasted reference never takes its line into a file it reads: put on a
// part read from that file, it hangs on the nearest part around in another
// file, here the model's. Other pastes hang on the part.
TEST_F(PlacingTest, APastedReferenceHangsOutsideTheFilesItReads) {
  // The shelf's box runs over x 0 to 800, y -50 to 0 and z 200 to 1000, so it stands just before
  // the back box's face and takes the pick at x 400, z 600.
  const std::string shelf = write("shelf.fig", "trunk,name=shelfbox\r\nbox,0,-50,200,,,,,,,,,,800,50,800\r\n");
  const std::string lamp = write("lamp.fig", kLamp);
  // With Shift the shelf stays at its own place under the root instead of moving to the picked
  // point.
  platform::set_key_down(platform::kVkShift, true);
  ASSERT_EQ(view.PasteCadFile(shelf.c_str(), on_back()), 1);
  platform::set_key_down(platform::kVkShift, false);
  XTrunk* part = named("shelfbox");
  ASSERT_NE(part, nullptr);
  // The 29 commas leave 28 empty fields before the name; the file path follows in the field that
  // starts with R.
  const auto refer = [](const std::string& file) { return "refer" + std::string(29, ',') + "pasted,,R;;" + file + "\r\n"; };
  const struct {
    std::string text, pasted;
    bool on_part;
  } cases[] = {
      {refer(shelf), "pasted", false},
      {refer(lamp), "pasted", true},
      {kLamp, "lamp", true},
  };
  int k = 0;
  ScenePoint hit{0, 0, 0};
  // Item and face are not needed here, so null is passed for them.
  view.PickAt(on_back(), &k, nullptr, nullptr, 1, 0, &hit);
  ASSERT_EQ(view.GetTrunk(k), part);
  EXPECT_NEAR(hit.y, -50, 1);  // on the shelf's front face
  // Trunks at or past this index belong to the current case; they are deleted at its end, so the
  // next one meets the same model.
  const int count = view.trunk_count;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    put(c.text);
    view.PasteCadClipboardAt(on_back());
    XTrunk* pasted = named(c.pasted);
    ASSERT_NE(pasted, nullptr);
    // A reference to shelf.fig cannot hang on a part read from shelf.fig, so it goes to the root.
    // The reference to lamp.fig and the plain trunk may hang on the part.
    EXPECT_EQ(pasted->parent, c.on_part ? part : view.root);
    // The holder is the trunk whose file the pasted line belongs to: the shelf's reference when it
    // hangs on the part, otherwise the root for the model itself.
    EXPECT_EQ(view.FindFileHolder(pasted), c.on_part ? named("PasteFG shelf") : view.root);
    // The place in the world is the picked point whichever parent was chosen.
    EXPECT_NEAR(origin(pasted).x, hit.x, 1e-3);
    EXPECT_NEAR(origin(pasted).y, hit.y, 1e-3);
    EXPECT_NEAR(origin(pasted).z, hit.z, 1e-3);
    while (view.trunk_count > count) view.DeleteTrunkTree(view.GetTrunk(count), 1);
  }
}

TEST_F(PlacingTest, ClipboardPastedIntoATrunkByIndexOrMessage) {
  put(kLamp);
  view.GetTrunk(front)->head_record().position[0] = 77;
  view.GetTrunk(front)->UpdateWorldTransforms(1);
  // Given an index there is no picked point, so the paste stands at the trunk's origin.
  view.PasteCadClipboardInto(front);
  ASSERT_NE(named("lamp"), nullptr);
  EXPECT_EQ(named("lamp")->parent, view.GetTrunk(front));
  EXPECT_NEAR(origin(named("lamp")).x, 77, 1e-6);  // the carrier's origin is the trunk's

  view.DeleteTrunkAt(named("lamp")->number, 1);
  // The message carries the trunk index in its first parameter and has the same effect as the
  // direct call.
  EXPECT_EQ(view.HandleViewMessage(view.main_window, JCOM_PASTE_UNDER, static_cast<platform::WParam>(back), 1), 0);
  ASSERT_NE(named("lamp"), nullptr);
  EXPECT_EQ(named("lamp")->parent, view.GetTrunk(back));
}

TEST_F(PlacingTest, ClipboardPastesRefuseHeldTrunksAndUnknownText) {
  put(kLamp);
  const int count = view.trunk_count;
  // Both ways of pasting, by point and by index, must refuse the held trunk.
  view.GetTrunk(back)->lock_holder = "suzuki";
  view.PasteCadClipboardAt(on_back());
  view.PasteCadClipboardInto(back);
  EXPECT_EQ(view.trunk_count, count);

  // A box outside a trunk is not taken as a model to paste.
  put("box,0,0,0,,,,,,,,,,10,10,10\r\n");
  view.PasteCadClipboardInto(front);
  EXPECT_EQ(view.trunk_count, count);
  // One message in the whole test: the two refusals for the held trunk were silent.
  ASSERT_EQ(prompts.said.size(), 1u);
  EXPECT_EQ(prompts.said[0].caption, kUnknownCaption);
}

TEST_F(PlacingTest, ClipboardWithCtrlReplacesThePickedTrunkByItsFirstTrunk) {
  // Two trunks are on the clipboard, but the replacement uses the first and drops the second.
  put(kLamp + "trunk,name=second\r\n");
  platform::set_key_down(platform::kVkControl, true);
  const int count = view.trunk_count;
  view.GetTrunk(front)->PutAttribute("maker", "Acme", nullptr, 1);
  view.PasteCadClipboardAt(on_front());
  EXPECT_EQ(view.trunk_count, count);
  EXPECT_EQ(named("second"), nullptr);  // the temporary carrier went with the rest
  XTrunk* replaced = view.GetTrunk(view.trunk_count - 1);
  EXPECT_EQ(replaced->item_count(), 2);
  EXPECT_STREQ(replaced->GetAttributeText("maker"), "Acme");
  EXPECT_EQ(named("ClipRef"), nullptr);
}

TEST_F(PlacingTest, ExchangeFigureWithAPointStandsOnThePickedFace) {
  // The figure is a triangle given by its three corners.
  put("!trunk\r\n!poly,3,0,0,0,100,0,0,0,100,0\r\n");
  const std::int64_t point = on_back();
  view.ReceiveCadFigure(&point);
  XTrunk* figure = named("3Dtop");
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->parent, view.GetTrunk(back));
  EXPECT_NEAR(origin(figure).y, 0, 1);
  // The top trunk carries the place; the figure's own trunk hangs below it with the polygon as its
  // item 1.
  ASSERT_EQ(figure->child_count(), 1);
  EXPECT_EQ(figure->child(0)->item_count(), 2);
}

TEST_F(PlacingTest, ReplacingByTheClipboardAndTakingRowsFromIt) {
  put("box,0,0,0\r\n");  // model text without a trunk
  const int count = view.trunk_count;
  // A null file name means the clipboard. Text without a trunk gives -1 and the trunk to be
  // replaced stays.
  EXPECT_EQ(view.ReplaceTrunkByModel(front, nullptr), -1);
  EXPECT_EQ(view.trunk_count, count);

  put(kLamp);
  view.GetTrunk(front)->head_record().position[0] = 77;
  // The answer is the index of the new trunk, which need not be the old one.
  const int placed = view.ReplaceTrunkByModel(front, nullptr);
  ASSERT_GT(placed, 0);
  EXPECT_EQ(view.trunk_count, count);
  EXPECT_EQ(view.GetTrunk(placed)->item_count(), 2);
  EXPECT_EQ(view.GetTrunk(placed)->head_record().position[0], 77);

  XTrunk* target = view.GetTrunk(back);
  put("trunk,name=src\r\nbox,name=arm,camera=4\r\npose3\t0\t1\t0\twave\tarm\t7\t0\t0\t0\t0\t0\t[p]\r\n");
  // Gives the number of rows taken. The trunk they were read from does not stay in the model, so
  // the count below is unchanged.
  EXPECT_EQ(view.ImportPoseRows(target, nullptr), 1);
  ASSERT_EQ(target->pose_rows.count(), 1);
  EXPECT_EQ(target->pose_rows.at(0).name, "wave");
  EXPECT_EQ(view.trunk_count, count);
  put("box,0,0,0\r\n");
  // Without a source trunk the answer is -1, not 0 rows.
  EXPECT_EQ(view.ImportPoseRows(target, nullptr), -1);
  EXPECT_EQ(view.trunk_count, count);
}

}  // namespace

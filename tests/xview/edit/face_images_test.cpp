// Image files dropped and pasted on faces: the range the keys choose, the
// entries a paste reuses or adds, taking and deleting images, and the Alt
// + click repeat of the last image tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "lib3d/core/o3du_primitive.h"
#include "lib3d/gl/gl_modelar.h"
#include "platform/input_state.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/bridge/sub_modelar.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/support/scripted_prompter.h"
#include "tests/xview/edit/face_image_fixture.h"

namespace {

using xview_test::FaceImageFixture;
using Faces = std::vector<int>;

// Works on its own copy of the list. A number that is not in it leaves the list as it was.
Faces without(Faces all, int number) {
  all.erase(std::remove(all.begin(), all.end(), number), all.end());
  return all;
}

// Lets tests compare which faces show a file without depending on the order in which the item
// stores them.
Faces sorted(Faces faces) {
  std::sort(faces.begin(), faces.end());
  return faces;
}

// The name is more than a label: the test picks the expected faces by comparing it, and names
// starting with "shift" share one expectation. A renamed or added case needs a matching branch
// there.
struct KeyCase {
  const char* name;
  std::vector<int> keys;
  bool on_bare_face;  // dropped on T's face without an image
};

// GoogleTest finds this by its name and signature and prints the case's name in failures instead
// of its raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class DropRangeTest : public FaceImageFixture, public ::testing::WithParamInterface<KeyCase> {};

// Which faces show b.png after the drop, per trunk item, for each key.
TEST_P(DropRangeTest, TheKeysChooseTheFacesThatTakeTheImage) {
  const KeyCase& c = GetParam();
  for (int key : c.keys) platform::set_key_down(key, true);
  drop({kB}, front_of(c.on_bare_face ? kX2 : kX1));
  // The keys matter only during the drop. They are released before the rebuilds and redraws below.
  platform::release_all_keys();

  // Item 2's front is left out because no entry covers it, so replacing a.png over the whole trunk
  // cannot reach it.
  const Faces all1 = all_faces(t, 1), all2 = without(all_faces(t, 2), kFront), allu = all_faces(u, 1);
  Faces t1, t2, tu;  // faces expected to show b.png
  bool t1_red = false, t2_red = false, u_red = false;
  const std::string name = c.name;
  if (c.on_bare_face) {
    // On a bare face there is no image to look for elsewhere, so the drop fills just that face
    // whichever key is held.
    t2 = {kFront};
    t2_red = true;
  } else if (name.rfind("shift", 0) == 0) {
    // Shift limits the drop to the one face, and it wins when Ctrl is held too.
    t1 = {kFront};
    t1_red = true;
  } else if (name == "ctrl") {
    t1 = all1;
    t1_red = true;
  } else if (name == "none") {
    // Without a key both items of the trunk change, but t2_red stays false since item 2's front
    // remains bare.
    t1 = all1, t2 = all2;
    t1_red = true;
  } else {  // alt
    // Alt goes beyond the trunk to U, which shows the same file. V shows no image and stays out.
    t1 = all1, t2 = all2, tu = allu;
    t1_red = u_red = true;
  }
  // Twice: as the faces show it now, and rebuilt from the paste lists alone.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(sorted(faces_showing(t, 1, kB)), sorted(t1)) << c.name << pass;
    EXPECT_EQ(sorted(faces_showing(t, 2, kB)), sorted(t2)) << c.name << pass;
    EXPECT_EQ(sorted(faces_showing(u, 1, kB)), sorted(tu)) << c.name << pass;
    EXPECT_TRUE(faces_showing(v, 1, kB).empty());
    EXPECT_EQ(view_test::reddish(front_pixel(kX1)), t1_red) << c.name << pass;
    EXPECT_EQ(view_test::bluish(front_pixel(kX1)), !t1_red) << c.name << pass;
    EXPECT_EQ(view_test::reddish(front_pixel(kX2)), t2_red) << c.name << pass;
    EXPECT_EQ(view_test::reddish(front_pixel(kXU)), u_red) << c.name << pass;
    EXPECT_EQ(view_test::bluish(front_pixel(kXU)), !u_red) << c.name << pass;
    EXPECT_FALSE(view_test::reddish(front_pixel(kXV)));
    // The first pass sees what the drop did to the faces directly. Rebuilding then drops that
    // state, so the second pass fails if the paste lists were not changed to match.
    for (int k : {t, u}) view.RebuildTrunkItems(k);
    view.Redraw(1);
  }
  EXPECT_EQ(view.current_tool, 0x5729);
  EXPECT_EQ(view.GetTrunk(t)->modified, 1);
  EXPECT_EQ(view.GetTrunk(u)->modified, u_red ? 1 : 0);
}

// The case names become part of the test names, where GoogleTest allows only letters, digits and
// underscores and needs each one unique.
INSTANTIATE_TEST_SUITE_P(Keys, DropRangeTest,
                         ::testing::Values(KeyCase{"shift", {platform::kVkShift}, false},
                                           KeyCase{"shift_ctrl", {platform::kVkShift, platform::kVkControl}, false},
                                           KeyCase{"ctrl", {platform::kVkControl}, false},
                                           KeyCase{"none", {}, false},
                                           KeyCase{"alt", {platform::kVkMenu}, false},
                                           KeyCase{"bare_none", {}, true},
                                           KeyCase{"bare_ctrl", {platform::kVkControl}, true},
                                           KeyCase{"bare_alt", {platform::kVkMenu}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class FaceImageTest : public FaceImageFixture {
 protected:
  COBJECTA& record(int trunk, int index) { return item(trunk, index).record(); }
  // Gives the list as the record writes it, which is fuller than the text it was parsed from:
  // empty sizes come out as 0;0 and each entry ends in an extra semicolon. A null text becomes an
  // empty string.
  std::string list(int trunk, int index) {
    const char* text = record(trunk, index).FormatPasteList();
    return text != nullptr ? text : "";
  }
  // The view's calls take a face's position within the item, not its face number, so the front
  // face is looked up and matched by address.
  int front_index(int trunk, int index) {
    XLeaf* front = &face(trunk, index, kFront);
    for (int k = 0; k < item(trunk, index).face_count(); ++k)
      if (item(trunk, index).face(k) == front) return k;
    return -1;
  }
  int paste_front(const char* file, int trunk, int index) {
    return view.PasteImageOnFace(file, trunk, index, front_index(trunk, index));
  }
};

TEST_F(FaceImageTest, NoKeyPastesOnTheTrunkWhateverTheRangeSetting) {
  view.image_paste_range = 0;  // the key O setting names the face range
  std::snprintf(view.drop_image_file, sizeof view.drop_image_file, "%s", kB);
  // Item 2's faces would keep a.png if the setting's face range were obeyed, so finding b.png
  // there shows that the whole trunk was taken.
  view.PasteImageAt(front_of(kX1));
  // No key: the trunk, not the setting.
  EXPECT_EQ(sorted(faces_showing(t, 2, kB)), sorted(without(all_faces(t, 2), kFront)));
}

TEST_F(FaceImageTest, ASecondImageOnAnUnmovedEntryReplacesItsFile) {
  XLeaves& bare = item(v, 1);
  EXPECT_EQ(paste_front(kA, v, 1), v);
  EXPECT_EQ(paste_front(kB, v, 1), v);
  // V starts with no entries: the first paste adds one and the second must reuse it, so the count
  // stays at 1.
  ASSERT_EQ(bare.record().paste_count, 1);
  EXPECT_STREQ(bare.record().paste_items[0].text, kB);
  EXPECT_EQ(faces_showing(v, 1, kB), Faces{kFront});
}

TEST_F(FaceImageTest, AReusedTextEntryBecomesAnImageEntry) {
  set_pastes(v, 1, "C;5000;[text=hello];;;;;;0;0;0;0;0;0|");
  paste_front(kB, v, 1);
  ASSERT_EQ(record(v, 1).paste_count, 1);
  // The entry's kind and its leading letter must change with the text, or the file name would
  // still be handled as the old sort of entry.
  EXPECT_EQ(record(v, 1).paste_items[0].kind, 2);
  EXPECT_EQ(list(v, 1), "C;5000;K:\\b.png;0;0;;;;0;0;0;0;0;0;|");
  view.Redraw(1);
  EXPECT_TRUE(view_test::reddish(front_pixel(kXV)));
}

TEST_F(FaceImageTest, AWiderEntryGetsAOneFaceEntryInFrontAndIsNeverResized) {
  // The list goes straight into the record without a build, as only the paste's effect on the
  // entries matters here.
  record(v, 1).ParsePasteList("C;5000-5999;K:\\a.png;40;30;;;;0;0;0;0;0;0|");
  view.m_check_dsize_sw = 1;
  view.m_edit_dsize_w = 300;
  view.m_edit_dsize_h = 200;
  paste_front(kB, v, 1);
  // The new entry stands first and takes 300 by 200, while the wide one keeps 40 by 30. A range
  // that ends with its thousand is written back open, so 5000-5999 reads as 5000-.
  EXPECT_EQ(list(v, 1), "C;5000;K:\\b.png;300;200;;;;0;0;0;0;0;0;|C;5000-;K:\\a.png;40;30;;;;0;0;0;0;0;0;|");
  EXPECT_EQ(faces_showing(v, 1, kB), Faces{kFront});
}

TEST_F(FaceImageTest, WithTheDropSizeTheFacesOwnEntryTakesTheSizeAndMovesToTheFront) {
  record(v, 1).ParsePasteList(
      "C;5000-5999;K:\\a.png;;;;;;0;0;0;0;0;0|C;5000;K:\\c.png;100;100;;;;0;0;0;0;0;0|");
  view.m_check_dsize_sw = 1;
  view.m_edit_dsize_w = 300;
  view.m_edit_dsize_h = 200;
  paste_front(kB, v, 1);
  // The face's own entry was second with 100 by 100. It is reused with the new file and size and
  // moved ahead of the wide entry, so no third entry appears.
  EXPECT_EQ(list(v, 1), "C;5000;K:\\b.png;300;200;;;;0;0;0;0;0;0;|C;5000-;K:\\a.png;0;0;;;;0;0;0;0;0;0;|");
  // Without the switch the size is kept, and an entry equal in size stays in place.
  view.m_check_dsize_sw = 0;
  record(v, 1).ParsePasteList("C;1000-1999;K:\\a.png;;;;;;0;0;0;0;0;0|C;5000;K:\\c.png;100;100;;;;0;0;0;0;0;0|");
  paste_front(kB, v, 1);
  // The entry sized 100 by 100 moves ahead of the unsized a.png entry. In the next list neither
  // has a size, and the order stays.
  EXPECT_EQ(list(v, 1), "C;5000;K:\\b.png;100;100;;;;0;0;0;0;0;0;|C;1000-;K:\\a.png;0;0;;;;0;0;0;0;0;0;|");
  record(v, 1).ParsePasteList("C;1000-1999;K:\\a.png;;;;;;0;0;0;0;0;0|C;5000;K:\\c.png;;;;;;0;0;0;0;0;0|");
  paste_front(kB, v, 1);
  EXPECT_EQ(list(v, 1), "C;1000-;K:\\a.png;0;0;;;;0;0;0;0;0;0;|C;5000;K:\\b.png;0;0;;;;0;0;0;0;0;0;|");
}

TEST_F(FaceImageTest, AMovedOrTurnedEntryIsLeftAndANewOneGoesInFront) {
  // Offsets, angle, centre, colour and mirror each make the entry another one.
  for (const char* moved : {"C;5000;K:\\a.png;;;;;;10;0;0;0;0;0|", "C;5000;K:\\a.png;;;;;;0;0;30;0;0;0|",
                            "C;5000;K:\\a.png;;;;;;0;0;0;0;5;0|", "C;5000;K:\\a.png;;;;0;;0;0;0;0;0;0|",
                            "C;5000;K:\\a.png;;;;;;0;0;0;0;0;1|"}) {
    record(v, 1).ParsePasteList(moved);
    paste_front(kB, v, 1);
    // Both entries are read by index below, so a wrong count must end the test first.
    ASSERT_EQ(record(v, 1).paste_count, 2) << moved;
    EXPECT_STREQ(record(v, 1).paste_items[0].text, kB);
    EXPECT_STREQ(record(v, 1).paste_items[1].text, kA);
  }
}

TEST_F(FaceImageTest, ReplacingInPlaceNeedsBothNamesAndChangesOnlyThatEntry) {
  const int front = front_index(t, 1);
  // An empty or null name is refused with 0.
  EXPECT_EQ(view.ReplaceFaceImage(t, 1, front, "", kB), 0);
  EXPECT_EQ(view.ReplaceFaceImage(t, 1, front, kA, nullptr), 0);
  // No entry shows that name: nothing changes.
  EXPECT_EQ(view.ReplaceFaceImage(t, 1, front, "K:\\other.png", kB), 1);
  EXPECT_TRUE(faces_showing(t, 1, kB).empty());
  // The entry's file compares without regard to case; the shape is kept.
  _OfuPosition* shape = item(t, 1).primitive;
  EXPECT_EQ(view.ReplaceFaceImage(t, 1, front, "k:\\A.PNG", kB), 1);
  // The same primitive pointer shows that the image was exchanged on the existing shape and the
  // item was not built anew.
  EXPECT_EQ(item(t, 1).primitive, shape);
  // One entry covers all the faces, so changing its file through the front face changes them all.
  EXPECT_EQ(sorted(faces_showing(t, 1, kB)), sorted(all_faces(t, 1)));
  EXPECT_EQ(list(t, 1), "C;1000-6999;K:\\b.png;0;0;;;;0;0;0;0;0;0;|");
  view.Redraw(1);
  EXPECT_TRUE(view_test::reddish(front_pixel(kX1)));
}

TEST_F(FaceImageTest, ReplacingInPlaceKeepsTheReflectionOfAnEntryWithItsFurtherSwitchOn) {
  // The entry's last field is the switch: 1 must leave the polygons sphere mapped, 0 plainly
  // textured.
  for (const int further : {0, 1}) {
    const std::string list = std::string("C;5000;K:\\a.png;;;;;;0;0;0;0;0;") + std::to_string(further) + "|";
    set_pastes(v, 1, list.c_str());
    ASSERT_EQ(view.ReplaceFaceImage(v, 1, front_index(v, 1), kA, kB), 1);
    const XLeaf& front = face(v, 1, kFront);
    CO3duPrimitive primitive;
    view.bridge->Modelar()->GetPrimitive(item(v, 1).primitive, primitive, O3DU_PART_TEXTURE | O3DU_PART_MATERIAL);
    ASSERT_GE(front.first_record, 0);
    ASSERT_LT(front.last_record, primitive.m_polygonList.GetSize());
    // The face's polygons run from first_record to last_record with both ends included. The
    // asserts above keep the loop inside the polygon list.
    for (int p = front.first_record; p <= front.last_record; ++p) {
      EXPECT_EQ(primitive.m_polygonList[p].m_materialMode, further == 1 ? O3DU_SPHERE_MAP : O3DU_TEXTURE) << further;
      EXPECT_EQ(primitive.m_polygonList[p].m_textureNo, front.texture_id()) << further;
    }
    // Rules out the case where the polygons and the face agree on the texture number only because
    // both have none.
    EXPECT_GT(front.texture_id(), 0);
  }
}

TEST_F(FaceImageTest, AFigureEntryReplacedByAnImageBecomesAnImageEntry) {
  set_pastes(v, 1, "A;5000;K:\\plan.mpw;;;;;;0;0;0;0;0;0|");
  // The name to replace is read from the face and copied before the call that changes what the
  // face shows.
  const std::string shown = view.StringAt(face(v, 1, kFront).paste_string_index());
  view.ReplaceFaceImage(v, 1, front_index(v, 1), shown.c_str(), kB);
  EXPECT_EQ(list(v, 1), "C;5000;K:\\b.png;0;0;;;;0;0;0;0;0;0;|");
  EXPECT_EQ(faces_showing(v, 1, kB), Faces{kFront});
  view.Redraw(1);
  EXPECT_TRUE(view_test::reddish(front_pixel(kXV)));
}

TEST_F(FaceImageTest, TakingAnImageMakesItTheDropImageAndLeavesThePasteTool) {
  set_pastes(t, 1, "C;5000;K:\\a.png;120;80;;;;0;0;0;0;0;0|C;1000-6999;K:\\x.mpw;;;;;;0;0;0;0;0;0|");
  // Cleared so that the paste tool found below must have been set by taking the image.
  view.current_tool = 0;
  view.GetFaceImageAt(front_of(kX1));
  EXPECT_STREQ(view.drop_image_file, kA);
  EXPECT_DOUBLE_EQ(view.m_edit_dsize_w, 120);
  EXPECT_DOUBLE_EQ(view.m_edit_dsize_h, 80);
  EXPECT_EQ(view.current_tool, 0x5729);
  EXPECT_EQ(owner.with(JCOM_IMAGE_PICKED).size(), 1u);
  // A figure entry gives nothing.
  set_pastes(t, 1, "C;1000-6999;K:\\x.mpw;;;;;;0;0;0;0;0;0|");
  // The file name and the message count both stay as they were, so a figure neither replaces the
  // drop image nor tells the owner.
  view.GetFaceImageAt(front_of(kX1));
  EXPECT_STREQ(view.drop_image_file, kA);
  EXPECT_EQ(owner.with(JCOM_IMAGE_PICKED).size(), 1u);
  // Alt + click now pastes the image just taken.
  platform::set_key_down(platform::kVkMenu, true);
  view.OnNavigateButtonDown(front_of(kXV));
  platform::release_all_keys();
  // V's front is bare, so even with Alt held the image goes on this one face.
  EXPECT_EQ(faces_showing(v, 1, kA), Faces{kFront});
}

TEST_F(FaceImageTest, NoDropImageOrNoFacePastesNothing) {
  view.current_tool = 0;
  view.PasteImageAt(front_of(kX1));
  // Without a drop image the call leaves the tool alone. With one, the tool is set even when the
  // point hits no face, as the background click below shows.
  EXPECT_EQ(view.current_tool, 0);
  std::snprintf(view.drop_image_file, sizeof view.drop_image_file, "%s", kB);
  view.PasteImageAt(platform::pack_point(2, 2));  // the background
  EXPECT_EQ(view.current_tool, 0x5729);
  for (int k : {t, u}) EXPECT_EQ(view.GetTrunk(k)->modified, 0);
  EXPECT_TRUE(owner.with(JCOM_REFRESH_ATTR).empty());
}

TEST_F(FaceImageTest, DeletingAnItemsImagesTakesFiguresAndTextsToo) {
  set_pastes(t, 1,
             "C;5000;K:\\a.png;;;;;;0;0;0;0;0;0|A;1000;K:\\x.mpw;;;;;;0;0;0;0;0;0|A;2000;[text=hello];;;;;;0;0;0;0;0;0|");
  ASSERT_EQ(record(t, 1).paste_count, 3);
  view.DeleteLeavesImagesAt(front_of(kX1));
  EXPECT_EQ(record(t, 1).paste_count, 0);
  EXPECT_EQ(list(t, 1), "");
  // An empty list alone would not prove it: the faces must have let go of their names as well.
  for (int k = 0; k < item(t, 1).face_count(); ++k)
    EXPECT_EQ(view.StringAt(item(t, 1).face(k)->paste_string_index()), nullptr);
  EXPECT_EQ(view.current_tool, 0x572C);
  EXPECT_EQ(owner.with(JCOM_REFRESH_ATTR).size(), 1u);
  EXPECT_EQ(view.GetTrunk(t)->modified, 1);
  EXPECT_EQ(record(t, 2).paste_count, 1);  // the other item keeps its image
  EXPECT_FALSE(view_test::bluish(front_pixel(kX1)));
}

TEST_F(FaceImageTest, DeletingAFacesImageTakesTheFirstEntryCoveringIt) {
  // Both entries cover the front. Removing the first uncovers the second, so the face turns from
  // red to blue instead of going bare.
  set_pastes(t, 1, "C;5000;K:\\b.png;;;;;;0;0;0;0;0;0|C;1000-6999;K:\\a.png;;;;;;0;0;0;0;0;0|");
  view.DeleteFaceImageAt(front_of(kX1));
  EXPECT_EQ(list(t, 1), "C;1000-6999;K:\\a.png;0;0;;;;0;0;0;0;0;0;|");
  EXPECT_EQ(view.current_tool, 0x572B);
  EXPECT_TRUE(view_test::bluish(front_pixel(kX1)));
  // A face nothing covers: no change, no refresh.
  const std::size_t refreshes = owner.with(JCOM_REFRESH_ATTR).size();
  view.DeleteFaceImageAt(front_of(kX2));
  EXPECT_EQ(owner.with(JCOM_REFRESH_ATTR).size(), refreshes);
  EXPECT_EQ(record(t, 2).paste_count, 1);
}

TEST_F(FaceImageTest, DeletingATrunksImagesEmptiesEveryItemAndAltClickRepeatsIt) {
  view.DeleteTrunkImagesAt(front_of(kX1));
  EXPECT_EQ(record(t, 1).paste_count, 0);
  EXPECT_EQ(record(t, 2).paste_count, 0);
  EXPECT_EQ(view.current_tool, 0x572D);
  EXPECT_EQ(owner.with(JCOM_REFRESH_ATTR).size(), 1u);
  platform::set_key_down(platform::kVkMenu, true);
  // The tool left by the deletion above is what Alt + click repeats, here on another trunk. Button
  // down and up are both sent to make a whole click.
  platform::send_message(view.main_window, platform::wm::left_button_down, 0, front_of(kXU));
  platform::send_message(view.main_window, platform::wm::left_button_up, 0, front_of(kXU));
  platform::release_all_keys();
  EXPECT_EQ(record(u, 1).paste_count, 0);
  EXPECT_FALSE(view_test::bluish(front_pixel(kXU)));
}

TEST_F(FaceImageTest, ImageToolsComeAsMessagesAndOnlyImageFilesAreTakenFromADrop) {
  std::snprintf(view.drop_image_file, sizeof view.drop_image_file, "%s", kB);
  platform::set_key_down(platform::kVkShift, true);
  platform::send_message(view.main_window, JCOM_IMAGE_PASTE, 0, front_of(kXU));
  // Shift is still held, so only the front takes the image and U's other faces keep theirs.
  EXPECT_EQ(faces_showing(u, 1, kB), Faces{kFront});
  platform::send_message(view.main_window, JCOM_IMAGE_DELETE_FACE, 0, front_of(kXU));
  EXPECT_TRUE(faces_showing(u, 1, kB).empty());
  // A model file in the drop is not an image.
  drop({"K:\\model.fig"}, front_of(kXV));
  EXPECT_EQ(record(v, 1).paste_count, 0);
  // The drop is passed on to the owner as a forwarded message instead of being used here.
  EXPECT_EQ(owner.with(JCOM_FORWARD_BASE + platform::wm::drop_files).size(), 1u);
}

// An image whose name holds a line break, which no line of the model can
// hold, is told and put on no face; a
// plain name dropped after it is put on (the control).
TEST_F(FaceImageTest, AnImageWhoseNameNoLineCanHoldIsToldAndPutOnNoFace) {
  test_support::ScriptedPrompter prompts;
  const std::vector<std::string> broken = {"K:\\p\nq.png", "K:\\c\rr.png"};
  for (const std::string& name : broken) {
    // A real image is stored under each name, so a missing file cannot be the reason for the
    // refusal. substr(3) cuts off the drive, colon and backslash.
    std::filesystem::copy_file(temp.path() / "b.png", temp.path() / name.substr(3));
    // One prompt is expected for each broken name, and each is answered with OK.
    prompts.expect(platform::utf8_to_cp932("開く"), platform::utf8_to_cp932("改行"), platform::kIdOk);
  }
  drop(broken, front_of(kXV));
  EXPECT_EQ(record(v, 1).paste_count, 0);
  // A refused drop must not mark the trunk as changed either.
  EXPECT_EQ(view.GetTrunk(v)->modified, 0);
  drop({kB}, front_of(kXV));
  EXPECT_EQ(faces_showing(v, 1, kB), Faces{kFront});
}

}  // namespace

// One file read in two places of a model: a save writes it once, and when
// both readings were changed differently it writes the first and says
// which reading it wrote and which it did not.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/document/saving_view_fixture.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

// main.fig refers to s/r1.fig twice, by two spellings, and to an untouched
// part beside it.
const std::map<std::string, std::string> kFiles = {
    {"m/main.fig", "trunk,name=floor\r\n" + xview_test::Refer("ReadA", "..\\s\\r1.fig") +
                       xview_test::Refer("ReadB", "../s/r1.fig") + xview_test::Refer("Other", "o.fig")},
    {"s/r1.fig", "trunk,name=Qone003Z\r\nbox,name=b\r\n"},
    {"m/o.fig", "trunk,name=o\r\n"},
};

class TwiceReadFiles : public xview_test::SavingViewFixture {
 protected:
  const std::filesystem::file_time_type kOld = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
};

TEST_F(TwiceReadFiles, ASaveWritesOneReadingAndTellsOfTheOther) {
  const std::string written_mark = platform::utf8_to_cp932("保存しました");
  const struct {
    const char* shape;
    const char* edit_a;  // empty: that reading is left alone
    const char* edit_b;
    const char* in_file;
    bool told;
  } cases[] = {
      {"both readings changed differently", "first_edit", "second_edit", "first_edit", true},
      {"only the first changed", "first_edit", "", "first_edit", false},
      {"only the second changed", "", "second_edit", "second_edit", false},
      {"both changed alike", "same_edit", "same_edit", "same_edit", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    prompts.shown.clear();
    for (const auto& [name, bytes] : kFiles) dir.write(name, bytes);
    ASSERT_EQ(view.OpenModelAndShow("K:\\m\\main.fig"), 1);
    // The model as the program writes it, every file dated an hour back.
    view.SetRootModified();
    ASSERT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
    const std::string main = Read("m/main.fig");
    for (const auto& [name, bytes] : kFiles) std::filesystem::last_write_time(dir.path() / name, kOld);
    ASSERT_NE(InReading("ReadA"), nullptr);
    ASSERT_NE(InReading("ReadB"), nullptr);
    if (*c.edit_a != '\0') EditRow(InReading("ReadA"), c.edit_a);
    if (*c.edit_b != '\0') EditRow(InReading("ReadB"), c.edit_b);
    view.SetRootModified();
    ASSERT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);

    const std::string r1 = Read("s/r1.fig");
    EXPECT_NE(r1.find(std::string("qedit\t") + c.in_file + "\t"), std::string::npos) << r1;
    EXPECT_EQ(r1.find("qedit"), r1.rfind("qedit")) << r1;
    EXPECT_EQ(Read("m/main.fig"), main);
    EXPECT_EQ(Read("m/o.fig"), kFiles.at("m/o.fig"));
    EXPECT_EQ(std::filesystem::last_write_time(dir.path() / "m/o.fig"), kOld);
    if (!c.told) {
      EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front();
      continue;
    }
    ASSERT_EQ(prompts.shown.size(), 1u);
    const std::string& box = prompts.shown.front();
    EXPECT_NE(box.find("s/r1.fig"), std::string::npos) << box;
    const std::size_t written = box.find(written_mark);
    EXPECT_LT(box.find(platform::utf8_to_cp932("「ReadA」")), written) << box;
    const std::size_t left = box.find(platform::utf8_to_cp932("「ReadB」"));
    EXPECT_TRUE(left != std::string::npos && left > written) << box;
    // The change not written stays marked: the quit still asks for it.
    EXPECT_EQ(view.HasModifiedRefers(view.root), 1);
  }
}

// The change kept back stays marked; a later save must not write it over
// the change the file holds.
TEST_F(TwiceReadFiles, ALaterSaveKeepsTheKeptBackChangeBackToo) {
  for (const auto& [name, bytes] : kFiles) dir.write(name, bytes);
  ASSERT_EQ(view.OpenModelAndShow("K:\\m\\main.fig"), 1);
  EditRow(InReading("ReadA"), "first_edit");
  EditRow(InReading("ReadB"), "second_edit");
  view.SetRootModified();
  ASSERT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
  ASSERT_EQ(prompts.shown.size(), 1u);
  const std::string r1 = Read("s/r1.fig");
  ASSERT_NE(r1.find("qedit\tfirst_edit\t"), std::string::npos) << r1;
  std::filesystem::last_write_time(dir.path() / "s/r1.fig", kOld);

  prompts.shown.clear();
  view.SetRootModified();
  ASSERT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
  EXPECT_EQ(Read("s/r1.fig"), r1);
  EXPECT_EQ(std::filesystem::last_write_time(dir.path() / "s/r1.fig"), kOld);
  ASSERT_EQ(prompts.shown.size(), 1u);
  const std::string& box = prompts.shown.front();
  EXPECT_NE(box.find("s/r1.fig"), std::string::npos) << box;
  EXPECT_NE(box.find(platform::utf8_to_cp932("「ReadB」")), std::string::npos) << box;
  EXPECT_EQ(view.HasModifiedRefers(view.root), 1);

  // With the other reading gone, the file is this reading's to write.
  prompts.shown.clear();
  ASSERT_EQ(view.DeleteTrunkTrees({InReading("ReadA")->parent}), 1);
  view.SetRootModified();
  ASSERT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
  EXPECT_NE(Read("s/r1.fig").find("qedit\tsecond_edit\t"), std::string::npos) << Read("s/r1.fig");
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(view.HasModifiedRefers(view.root), 0);
}

// A save replaced the file its readings read; a reading made after the
// save and one made before are still one file: both changed, the first is
// written and the other told of, never one silently over the other.
TEST_F(TwiceReadFiles, AReadingMadeAfterASaveIsOneFileWithOneMadeBefore) {
  for (const auto& [name, bytes] : kFiles) dir.write(name, bytes);
  ASSERT_EQ(view.OpenModelAndShow("K:\\m\\main.fig"), 1);
  EditRow(InReading("ReadA"), "first_edit");
  view.SetRootModified();
  ASSERT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
  ASSERT_TRUE(prompts.shown.empty()) << prompts.shown.front();
  // A reading of the file as the save made it.
  view.current_trunk = 0;
  ASSERT_EQ(view.OpenModelFile("K:\\s\\r1.fig", 0), 1);
  XTrunk* later = view.GetTrunk(view.trunk_count - 1);
  ASSERT_TRUE(later != nullptr && later->parent != nullptr);
  ASSERT_EQ(std::string(later->head_record().name.get()), "Qone003Z");
  ASSERT_NE(later->parent, InReading("ReadB")->parent);
  EditRow(InReading("ReadB"), "second_edit");
  EditRow(later, "third_edit");
  view.SetRootModified();
  ASSERT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);

  const std::string r1 = Read("s/r1.fig");
  EXPECT_NE(r1.find("qedit\tsecond_edit\t"), std::string::npos) << r1;
  EXPECT_EQ(r1.find("third_edit"), std::string::npos) << r1;
  ASSERT_EQ(prompts.shown.size(), 1u);
  const std::string& box = prompts.shown.front();
  const std::size_t written = box.find(platform::utf8_to_cp932("保存しました"));
  EXPECT_LT(box.find(platform::utf8_to_cp932("「ReadB」")), written) << box;
  EXPECT_EQ(view.HasModifiedRefers(view.root), 1);
}

// A model reading its own file as a part: the save writes the model, and
// the part's differing change is told of.
TEST_F(TwiceReadFiles, TheModelsOwnFileTakesTheModel) {
  dir.write("m/main.fig", "trunk,name=floor\r\n" + xview_test::Refer("Self", "main.fig"));
  ASSERT_EQ(view.OpenModelAndShow("K:\\m\\main.fig"), 1);
  ASSERT_NE(InReading("Self"), nullptr);
  EditRow(view.root->child(0), "model_edit");
  EditRow(InReading("Self"), "part_edit");
  view.SetRootModified();
  ASSERT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
  const std::string main = Read("m/main.fig");
  EXPECT_NE(main.find("qedit\tmodel_edit\t"), std::string::npos) << main;
  EXPECT_EQ(main.find("part_edit"), std::string::npos) << main;
  ASSERT_EQ(prompts.shown.size(), 1u);
  const std::string& box = prompts.shown.front();
  EXPECT_NE(box.find("m/main.fig"), std::string::npos) << box;
  EXPECT_NE(box.find(platform::utf8_to_cp932("「Self」")), std::string::npos) << box;
}

}  // namespace

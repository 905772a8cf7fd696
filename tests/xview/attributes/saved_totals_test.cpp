// Sum rows saved as they stand: a save writes each total its rows give,
// whatever was read or pasted before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/text_codec.h"
#include "platform/window/message_queue.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/attributes/attribute_tree.h"

namespace {

using xview_test::AttributeTree;

// `group` totals the cost of `a` and `b`; its stored 0 was never read.
constexpr const char* kGroup =
    "trunk,name=group\r\natr\t#id\t1\t\t[a]\r\natr\tcost\t0\t=sum;;cost\t[a]\r\n{\r\n"
    "trunk,name=a\r\natr\t#id\t2\t\t[a]\r\natr\tcost\t100\t\t[a]\r\n"
    "trunk,name=b\r\natr\t#id\t3\t\t[a]\r\natr\tcost\t200\t\t[a]\r\n}\r\n";

class SavedTotals : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(t.view.OpenModelFile(folder.write("group.fig", kGroup).string().c_str(), 1), 1); }

  XTrunk* Named(const char* name) {
    for (int i = 1; i < t.view.trunk_count; ++i)
      if (std::string(t.view.GetTrunk(i)->head_record().name) == name) return t.view.GetTrunk(i);
    return nullptr;
  }
  // What the attribute window does when a cost cell is edited.
  void EditCost(const char* trunk_name, const char* value) {
    XTrunk* trunk = Named(trunk_name);
    const int row = trunk->attributes.Find("cost");
    if (trunk->SetAttributeAt(10 + row, "cost", value, "") == 1) t.view.MarkModified(trunk);
    platform::pump_messages();
  }
  std::string Saved() {
    t.view.SetRootModified();
    const std::filesystem::path saved = folder.path() / "saved.fig";
    if (t.view.SaveModel(saved.string().c_str(), 1) != 1) return "(not saved)";
    platform::pump_messages();
    return platform::read_file(saved).value_or("");
  }
  static bool HoldsGroupCost(const std::string& text, const std::string& cost) {
    return text.find("cost\t" + cost + "\t=sum;;cost\t") != std::string::npos;
  }

  test_support::TempDir folder;
  test_support::ScriptedPrompter script;  // any prompt fails the test
  AttributeTree t;
};

TEST_F(SavedTotals, AModelSavedAtOnceHoldsItsTotals) {
  const std::string text = Saved();
  EXPECT_TRUE(HoldsGroupCost(text, "300")) << text;
}

TEST_F(SavedTotals, AnEditedRowChangesTheSavedTotal) {
  EXPECT_EQ(AttributeTree::Value(Named("group"), "cost"), "300");
  EditCost("a", "150");
  const std::string text = Saved();
  EXPECT_TRUE(HoldsGroupCost(text, "350")) << text;
}

// The table is taken before the edit and pasted back after it: the group
// stores the 300 of the table, and a takes back its 100.
TEST_F(SavedTotals, APastedTotalGivesWayToItsRows) {
  t.view.attribute_columns = {"#id", "#name"};
  t.view.CollectAttributeNames(Named("group"));
  ASSERT_EQ(t.view.CopyAttributeTable(Named("group"), 1), 1);
  EditCost("a", "150");
  ASSERT_EQ(t.view.PasteAttributeTable(), 1);
  ASSERT_STREQ(Named("a")->GetAttributeText("cost"), "100");
  EditCost("b", "250");
  const std::string text = Saved();
  EXPECT_TRUE(HoldsGroupCost(text, "350")) << text;
}

// A total over a referenced part: the main file holds it as its rows give
// it, and the part, whose records did not change, is not written for the
// totals in it.
TEST(SavedTotalsOfParts, AnUnchangedPartIsNotWrittenForItsTotals) {
  test_support::TempDir folder;
  const std::filesystem::path part = folder.write("part.fig", kGroup);
  const std::filesystem::path main = folder.write(
      "main.fig", "trunk,name=main\r\natr\ttotal\t0\t=sum;;cost\t[a]\r\n{\r\nrefer" + std::string(29, ',') +
                      "p,,R;;part.fig\r\n}\r\n");
  test_support::ScriptedPrompter script;
  AttributeTree t;
  ASSERT_EQ(t.view.OpenModelFile(main.string().c_str(), 1), 1);
  t.view.SetRootModified();
  ASSERT_EQ(t.view.SaveModel(main.string().c_str(), 1), 1);
  platform::pump_messages();
  const std::string text = platform::read_file(main).value_or("");
  // The group's 300 and its rows' 100 and 200.
  EXPECT_NE(text.find("total\t600\t=sum;;cost\t"), std::string::npos) << text;
  EXPECT_EQ(platform::read_file(part).value_or(""), kGroup);
}

// In `T`, x totals y and y totals x: a loop. `C` holds a plain x 1 and y 2;
// `top` totals x, the loop's x among them.
constexpr const char* kLoop =
    "trunk,name=top\r\natr\tz\t0\t=sum;;x\t[a]\r\n{\r\n"
    "trunk,name=T\r\natr\tx\t0\t=sum;;y\t[a]\r\natr\ty\t0\t=sum;;x\t[a]\r\n{\r\n"
    "trunk,name=C\r\natr\tx\t1\t\t[a]\r\natr\ty\t2\t\t[a]\r\n}\r\n}\r\n";

// Opens the model, looks at its rows as the attribute window and the
// spreadsheet export do, `looks` times in turn, and saves it back: every
// action is told of the loop. The saved text.
std::string LookAndSave(const std::filesystem::path& file, int looks, test_support::ScriptedPrompter& script) {
  const std::string caption = platform::utf8_to_cp932("プログラムで処理不可能な設定が発生");
  const std::string loop = platform::utf8_to_cp932("このデータで計算（count,sum）の永久ループが発生しました。");
  AttributeTree t;
  if (t.view.OpenModelFile(file.string().c_str(), 1) != 1) return "(not opened)";
  XTrunk* top = t.view.GetTrunk(1);
  const std::size_t told = script.seen().size();
  for (int look = 0; look < looks; ++look) {
    if (look % 2 == 0) {
      char** names = nullptr;
      char** values = nullptr;
      char** formulas = nullptr;
      const int count = t.view.GetTrunk(2)->GetAttributeTable(&names, &values, &formulas);
      XTrunk::FreeAttributeTable(names, values, formulas, count);
    } else {
      t.view.attribute_columns = {"#id", "#name"};
      t.view.CollectAttributeNames(top);
      EXPECT_EQ(t.view.CopyAttributeTable(top, 1), 1);
    }
    script.expect(caption, loop, platform::kIdOk);
    platform::pump_messages();
  }
  t.view.SetRootModified();
  if (t.view.SaveModel(file.string().c_str(), 1) != 1) return "(not saved)";
  script.expect(caption, loop, platform::kIdOk);
  platform::pump_messages();
  EXPECT_EQ(script.seen().size() - told, static_cast<std::size_t>(looks + 1)) << "one box an action";
  return platform::read_file(file).value_or("");
}

// However often the loop was looked at before a save, and across saves,
// its rows keep their stored values; a total reading them takes those.
TEST(SavedLoopTotals, ALoopIsSavedAsStoredWhateverWasReadBefore) {
  struct Path {
    const char* name;
    int looks;
    int looks_after_reopening;  // -1: not reopened
  };
  for (const Path& path : {Path{"saved without a look", 0, -1}, Path{"saved after two looks", 2, -1},
                           Path{"reopened and looked at", 2, 1}}) {
    SCOPED_TRACE(path.name);
    test_support::TempDir folder;
    const std::filesystem::path file = folder.write("loop.fig", kLoop);
    test_support::ScriptedPrompter script;
    std::string text = LookAndSave(file, path.looks, script);
    if (path.looks_after_reopening >= 0) text = LookAndSave(file, path.looks_after_reopening, script);
    EXPECT_NE(text.find("\tx\t0\t=sum;;y\t"), std::string::npos) << text;
    EXPECT_NE(text.find("\ty\t0\t=sum;;x\t"), std::string::npos) << text;
    EXPECT_NE(text.find("\tz\t1\t=sum;;x\t"), std::string::npos) << text;
  }
}

// A reference cycle: model.fig refers to r1.fig, which refers to model.fig
// again, by its path or through a link to its folder. The sum w of the part
// totals a second reading of model.fig, the file its own row is written to,
// so a total would feed on the last save: it keeps its stored value, on the
// part's own rows and on the reference's line, and two saves write the same.
TEST(SavedCycleTotals, ATotalInsideAReferenceCycleKeepsItsStoredValue) {
  for (const char* back : {"model.fig", "lnk\\model.fig"}) {
    SCOPED_TRACE(back);
    test_support::TempDir folder;
    std::filesystem::create_directory_symlink(folder.path(), folder.path() / "lnk");
    const std::string refer = "refer" + std::string(29, ',');
    const std::filesystem::path main = folder.write(
        "model.fig", "atr\tw\t1\t=sum;;w\t[a]\r\ntrunk,name=t\r\natr\tw\t1\t\t[a]\r\n" + refer + "Sub,,R;;r1.fig\r\n");
    folder.write("r1.fig", "},x\r\natr\tw\t1\t=sum;;w\t[a]\r\n" + refer + "Sub,,R;;" + back + "\r\n");
    test_support::ScriptedPrompter script;
    std::string saves[2];
    for (std::string& saved : saves) {
      AttributeTree t;
      ASSERT_EQ(t.view.OpenModelFile(main.string().c_str(), 1), 1);
      t.view.ClearModifiedFlags(t.view.root);
      t.view.SetRootModified();
      ASSERT_EQ(t.view.SaveModel(main.string().c_str(), 0), 1);
      platform::pump_messages();
      saved = platform::read_file(main).value_or("");
    }
    EXPECT_NE(saves[0].find("\tw\t1\t=sum;;w\t"), std::string::npos) << saves[0];
    EXPECT_EQ(saves[0].find("=sum;;w"), saves[0].rfind("=sum;;w")) << "a total on the reference's line: " << saves[0];
    EXPECT_EQ(saves[0], saves[1]);
  }
}

}  // namespace

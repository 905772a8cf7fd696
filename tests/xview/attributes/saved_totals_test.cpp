// Sum rows saved as they stand: a save writes each total its rows give,
// whatever was read or pasted before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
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

}  // namespace

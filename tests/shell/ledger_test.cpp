// Ledger definitions and the attribute key list the tool windows read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_codec.h"
#include "scene/tree/xtrunk.h"
#include "shell/ledger/daityou.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/tool_window_doubles.h"
#include "xview/core/xview.h"

namespace {

using shell_test::ShellTest;

std::string sjis(const char* utf8) { return platform::utf8_to_cp932(utf8); }

// The fields a ledger starts with, in order. "#sw" is not among them, unlike in the key list built
// from the model.
const std::vector<std::string> kSystemFields = {"#id",     "#type",  "#party", "#name", "#frefer",
                                                "#frmode", "#layer", "#sysf",  "#group"};

std::vector<std::string> with_system(std::vector<std::string> own) {
  std::vector<std::string> all = kSystemFields;
  all.insert(all.end(), own.begin(), own.end());
  return all;
}

class Ledgers : public ::testing::Test {
 protected:
  // Each call writes the same file name, so a second write in a test replaces the first table.
  std::string write(const std::string& bytes) const { return stored_path(temp.write("daityou.txt", bytes)); }
  test_support::TempDir temp;
  CDaityou table;
};

// "#id" is already a system field and "Price" repeats "price" in another case, so both are dropped
// and only "price" and "size" are added. The closing unused ledger holds the system fields alone,
// and a fresh load selects the first ledger.
TEST_F(Ledgers, ALedgerListsTheSystemFieldsThenItsOwnAndTheTableEndsWithTheUnusedOne) {
  table.Load(write(sjis("#daityou,設備\r\n#id,price,Price,size\r\n")));
  ASSERT_EQ(table.count(), 2);
  EXPECT_EQ(table.at(0).name, sjis("設備"));
  EXPECT_EQ(table.at(0).fields, with_system({"price", "size"}));
  EXPECT_EQ(table.at(1).name, sjis("使用しない"));
  EXPECT_EQ(table.at(1).fields, kSystemFields);
  EXPECT_EQ(table.current(), 0);
  EXPECT_TRUE(table.current_is_real());
}

// Ledger A shows that the head word is read without case and that a bare line feed ends a line. In
// B the tab wins, so "a,b" stays one field. In C the only tab is quoted, so the comma splits. In D
// blanks are trimmed, even inside the quotes, and the blank field is dropped.
TEST_F(Ledgers, LinesSplitAtTabsWhenTheyHoldOneOutsideQuotesElseAtCommas) {
  table.Load(
      write("#DAITYOU\tA\nx\n#daityou,B\r\na,b\tc\r\n#daityou,C\r\n\"p\tq\",r\r\n#daityou,D\r\n\" s \" , ,t\r\n"));
  ASSERT_EQ(table.count(), 5);
  EXPECT_EQ(table.at(0).fields, with_system({"x"}));
  EXPECT_EQ(table.at(1).fields, with_system({"a,b", "c"}));
  EXPECT_EQ(table.at(2).fields, with_system({"p\tq", "r"}));
  EXPECT_EQ(table.at(3).fields, with_system({"s", "t"}));
}

// The empty line after B uses up its place for fields, so "three" is ignored just as "two" is. C
// ends the file without a line break or a field line and still counts, which makes three ledgers
// plus the unused one.
TEST_F(Ledgers, OnlyTheLineAfterTheHeadLineListsFieldsAndOtherLinesAreIgnored) {
  table.Load(write("note\r\n#daityou,A\r\none\r\ntwo\r\n#daityou,B\r\n\r\nthree\r\n#daityou,C"));
  ASSERT_EQ(table.count(), 4);
  EXPECT_EQ(table.at(0).fields, with_system({"one"}));
  EXPECT_EQ(table.at(1).fields, kSystemFields) << "an empty field line";
  EXPECT_EQ(table.at(2).name, "C");
  EXPECT_EQ(table.at(2).fields, kSystemFields);
}

TEST_F(Ledgers, AMissingFileGivesOnlyTheUnusedLedgerAndEveryLoadStartsAtTheFirst) {
  table.Load(write("#daityou,A\r\nx\r\n#daityou,B\r\ny\r\n"));
  // Selects a ledger other than the first, so that the next load has to reset the choice to be
  // seen at 0.
  table.set_current(1);
  table.Load(stored_path(temp.path() / "none.txt"));
  ASSERT_EQ(table.count(), 1);
  EXPECT_EQ(table.at(0).name, sjis("使用しない"));
  EXPECT_EQ(table.current(), 0);
  EXPECT_FALSE(table.current_is_real());
}

// The name would be 254 + 2 = 256 bytes, one too many, and the two-byte character is dropped whole
// rather than split. The 9 system fields leave room for 247 more, f0 to f246, so the later names
// and the long one at the end are not taken.
TEST_F(Ledgers, NamesAreCutTo255BytesAndALedgerHoldsAt256Fields) {
  std::string fields;
  for (int i = 0; i < 300; ++i) fields += "f" + std::to_string(i) + ",";
  // 254 single bytes and a two-byte character: the character does not fit.
  const std::string long_name = std::string(254, 'n') + sjis("設");
  table.Load(write("#daityou," + long_name + "\r\n" + fields + std::string(300, 'g') + "\r\n"));
  EXPECT_EQ(table.at(0).name, std::string(254, 'n'));
  ASSERT_EQ(table.at(0).fields.size(), kLedgerFieldMax);
  EXPECT_EQ(table.at(0).fields.back(), "f246");
}

TEST_F(Ledgers, LinesLongerThanTheLimitAreCut) {
  const std::string fits = "a," + std::string(4091, 'b') + ",c";  // 4,095 bytes
  // Cut to 4,095 bytes, this line loses its "c" and ends in a comma. That leaves "a" and the run
  // of b, which is then cut again to the length limit of a single field.
  const std::string over = "a," + std::string(4092, 'b') + ",c";  // one byte more
  table.Load(write("#daityou,A\r\n" + fits + "\r\n#daityou,B\r\n" + over + "\r\n"));
  ASSERT_EQ(table.count(), 3);
  EXPECT_EQ(table.at(0).fields.back(), "c");
  ASSERT_EQ(table.at(1).fields.size(), kSystemFields.size() + 2);
  EXPECT_EQ(table.at(1).fields.back(), std::string(kLedgerTextMax, 'b'));
}

// The answer is 1 when the name is already there in any case, system fields included. It is 0 both
// for a name just added and, after Clear, when there is no ledger to add to, so 0 alone does not
// prove that the field was stored.
TEST_F(Ledgers, AddFieldTellsWhetherTheNameWasThere) {
  table.AddLedger("L");
  EXPECT_EQ(table.AddField("#ID"), 1);
  EXPECT_EQ(table.AddField("w"), 0);
  EXPECT_EQ(table.AddField("W"), 1);
  EXPECT_EQ(table.at(0).fields, with_system({"w"}));
  table.Clear();
  EXPECT_EQ(table.count(), 0);
  EXPECT_EQ(table.AddField("w"), 0);
}

class KeyList : public ShellTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(start(), 1);
    xview().ParseModelText("trunk,name=A\r\ntrunk,name=B\r\n");
    // The root counts as a trunk, so A is number 1 and B number 2.
    ASSERT_GE(xview().trunk_count, 3);
    xview().GetTrunk(1)->SetAttribute("b", "1", "");
    xview().GetTrunk(1)->SetAttribute("price", "2", "");
    xview().GetTrunk(2)->SetAttribute("Area", "3", "");
    xview().GetTrunk(2)->SetAttribute("C", "4", "");
  }
  const std::vector<std::string> system_keys = {"#id",     "#type", "#party", "#name", "#frefer",
                                                "#frmode", "#sw",   "#layer", "#sysf", "#group"};
  std::vector<std::string> keys(std::vector<std::string> own) const {
    std::vector<std::string> all = system_keys;
    all.insert(all.end(), own.begin(), own.end());
    return all;
  }
};

// Names are sorted without case: byte order would put "C" before "b". With the unit flag set, each
// of the model's own names is followed by its ".unit" key, while the system keys get none.
// Starting from trunk B lists only the names found there.
TEST_F(KeyList, WithTheUnusedLedgerTheModelsNamesFollowTheSystemKeysSorted) {
  EXPECT_FALSE(view().ledgers().current_is_real());
  view().MakeAttributeKeyList(xview().root);
  EXPECT_EQ(xview().attribute_columns, keys({"Area", "b", "C", "price"}));
  xview().m_up_atr_with_unit = 1;
  view().MakeAttributeKeyList(xview().root);
  EXPECT_EQ(xview().attribute_columns,
            keys({"Area", "Area.unit", "b", "b.unit", "C", "C.unit", "price", "price.unit"}));
  view().MakeAttributeKeyList(xview().GetTrunk(2));
  EXPECT_EQ(xview().attribute_columns, keys({"Area", "Area.unit", "C", "C.unit"}));
}

// A real ledger replaces the model's names altogether: its fields keep the file's order, "zeta"
// before "alpha", and "#sw" is absent. Choosing the unused ledger at index 1 brings the model's
// sorted names back.
TEST_F(KeyList, AChosenLedgerGivesItsFieldsAsTheyStand) {
  const std::string folder = stored_path(temp.path() / "models", true);
  temp.write("models/daityou.txt", "#daityou,L\r\nzeta,alpha\r\n");
  // Only the folder part of the model path matters here; "any.fig" is never written.
  view().LoadLedger(folder + "any.fig");
  ASSERT_EQ(view().ledgers().count(), 2);
  view().MakeAttributeKeyList(xview().root);
  EXPECT_EQ(xview().attribute_columns, with_system({"zeta", "alpha"}));
  view().ledgers().set_current(1);
  view().MakeAttributeKeyList(xview().root);
  EXPECT_EQ(xview().attribute_columns, keys({"Area", "b", "C", "price"}));
}

TEST_F(KeyList, AnOpenAttributeWindowIsToldOfEveryNewTable) {
  shell_test::ToolWindowMakers makers{kSlotAttribute};
  view().tool_windows().Show(kSlotAttribute, 1);
  shell_test::RecordingToolWindow* window = shell_test::recording_window(view(), kSlotAttribute);
  ASSERT_NE(window, nullptr);
  // Drops what the window received while it opened, so that only messages caused by the load are
  // counted.
  window->seen.clear();
  temp.write("models/daityou.txt", "#daityou,L\r\nx\r\n");
  view().LoadLedger(stored_path(temp.path() / "models", true) + "missing.fig");
  int refreshes = 0;
  for (const shell_test::SeenMessage& m : window->seen) refreshes += m.message == JCOM_REFRESH_ATTR ? 1 : 0;
  EXPECT_EQ(refreshes, 1);
  view().tool_windows().Show(kSlotAttribute, 0);
}

TEST_F(KeyList, FileNewReadsTheLedgersOfTheModelFolder) {
  temp.write("models/daityou.txt", "#daityou,L\r\nx\r\n");
  ASSERT_EQ(app->OpenDocumentFile(sample("block.fig")), 1);
  EXPECT_EQ(view().ledgers().count(), 2);
  EXPECT_EQ(view().ledgers().path(), std::string(xview().model_folder) + "daityou.txt");
  // With the file gone, the count can fall from 2 to 1 only if File New reads the folder again
  // instead of keeping the loaded table.
  std::filesystem::remove(temp.path() / "models" / "daityou.txt");
  view().OnFileNew();
  EXPECT_EQ(view().ledgers().count(), 1);
}

}  // namespace

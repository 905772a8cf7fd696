/*
 * Turns the attributes of a small trunk tree into a tab separated table, takes tables back from
 * the clipboard, and searches or changes attributes over a subtree, comparing whole texts where it
 * can. The view's column list links the steps: collecting names appends to it, reading a header
 * replaces it, and the row writer follows it. A test therefore fills the list, and sets the unit
 * flag if it wants unit columns, before it writes or copies a table. Pasting goes the other way:
 * find the header line, split each row into cells, match a trunk, and store the cells under the
 * column names.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/rules/condition.h"
#include "common/text/free_swap.h"
#include "common/text/heap_string.h"
#include "platform/clipboard/clipboard.h"
#include "platform/memory_blocks.h"
#include "scene/record/cobjecta.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/attributes/attribute_tree.h"
#include "xview/attributes/table_clipboard.h"

namespace {

using xview_test::AttributeTree;

// The tree is shelf > hidden > box and shelf > refer > inside, so a trunk that is normally passed
// over has a child that is not, in both branches. Ids 11 to 15 follow the order of creation. The
// names "w" and "W" differ only in case, to show that they share one column.
class AttributeTables : public ::testing::Test {
 protected:
  // A store in memory, set anew for each test, keeps tests from reading each other's tables or
  // touching the desktop's clipboard.
  AttributeTables() { platform::set_clipboard_store(platform::make_memory_clipboard_store()); }
  void SetUp() override {
    shelf = t.Add("shelf");
    shelf->id = 11;
    shelf->PutAttribute("w", "300", "mm", 1);
    shelf->PutAttribute("price", "12", "", 1);
    hidden = t.Add("hidden", shelf);
    hidden->id = 12;
    hidden->display = 0;
    hidden->PutAttribute("w", "1", "", 1);
    box = t.Add("box", hidden);
    box->id = 13;
    box->PutAttribute("W", "40", "cm", 1);
    refer = t.Add("refer", shelf);
    refer->id = 14;
    // A file name in frefer is what makes this trunk a reference; without it, the trunk would add
    // its own names and write its row even when all is 0.
    refer->head_record().frefer = str_set(refer->head_record().frefer, "C:\\lib\\part.fig");
    refer->PutAttribute("code", "R1", "", 1);
    inside = t.Add("inside", refer);
    inside->id = 15;
    inside->PutAttribute("code", "I1", "", 1);
  }
  // Header and rows both follow the view's current column list, so the list must be filled first.
  // A nonzero all adds the rows of refer trunks.
  std::string Table(int all) {
    std::string text = t.view.AttributeTableHeader();
    t.view.WriteAttributeRows(&text, shelf, all);
    return text;
  }

  AttributeTree t;
  XTrunk *shelf, *hidden, *box, *refer, *inside;
};

TEST_F(AttributeTables, UnitColumnsAndQualifyingRows) {
  t.view.m_up_atr_with_unit = 1;
  t.view.attribute_columns = {"#id", "#name"};
  // The result is the length of the whole list, not the number added: 2 columns already there plus
  // 3 names with a unit column each make 8. The box's "W" finds the shelf's "w" and adds nothing.
  EXPECT_EQ(t.view.CollectAttributeNames(shelf), 8);
  EXPECT_EQ(t.view.attribute_columns,
            (std::vector<std::string>{"#id", "#name", "w", "w.unit", "price", "price.unit", "code", "code.unit"}))
      << "hidden and refer trunks add no names, their children do";
  // Each cell ends in a tab, the last one too. A unit cell tells two cases apart: the shelf has a
  // price without a unit, written as a pair of quotes, but no code at all, so both code cells stay
  // empty.
  EXPECT_EQ(Table(0),
            "#id\t#name\tw\tw.unit\tprice\tprice.unit\tcode\tcode.unit\t\r\n"
            "11\tshelf\t300\t\"mm\"\t12\t\"\"\t\t\t\r\n"
            "13\tbox\t40\t\"cm\"\t\t\t\t\t\r\n"
            "15\tinside\t\t\t\t\tI1\t\"\"\t\r\n");
  const std::string all = Table(1);
  EXPECT_NE(all.find("14\trefer\t\t\t\t\tR1\t"), std::string::npos) << all;
  EXPECT_EQ(all.find("12\thidden"), std::string::npos) << "a hidden trunk writes no row even with all";
}

TEST_F(AttributeTables, ColumnListStopsAtItsLimit) {
  // Filler leaves exactly one free place, which "w" takes; the names after it are dropped as well.
  t.view.attribute_columns.assign(kAttributeColumnMax - 1, "x");
  t.view.m_up_atr_with_unit = 1;
  EXPECT_EQ(t.view.CollectAttributeNames(shelf), kAttributeColumnMax);
  EXPECT_EQ(t.view.attribute_columns.back(), "w") << "no room left for its unit column";
}

TEST_F(AttributeTables, PythonCsvReadsTheTableBack) {
  t.view.attribute_columns = {"#id", "#type", "#sw", "#sysf"};
  t.view.CollectAttributeNames(shelf);
  test_support::TempDir dir;
  const std::string path = (dir.path() / "table.txt").string();
  // The temporary stream closes at the end of the statement, so the table is on disk before the
  // command reads it. Binary mode keeps the line ends as written.
  std::ofstream(path, std::ios::binary) << Table(0);
  const std::string command = "python3 -c \"import csv,sys; r=list(csv.reader(open(sys.argv[1],newline=''),"
                              "delimiter='\\t')); print(len(r), r[0][:5], r[1][:3], r[1][4], len(r[1]))\" " +
                              path + " > " + path + ".out";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream out(path + ".out");
  std::string line;
  std::getline(out, line);
  // Four lines are the header, shelf, box and inside. The 8 cells are 4 given columns, the names
  // w, price and code, and one empty cell after the closing tab.
  EXPECT_EQ(line, "4 ['#id', '#type', '#sw', '#sysf', 'w'] ['11', '', '0'] 300 8");

  // The tab inside the value would split the cell and give 9 if it were not quoted; the count must
  // stay 8.
  shelf->PutAttribute("w", "1,2\t3", "", 1);
  std::ofstream(path, std::ios::binary) << Table(0);
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream again(path + ".out");
  std::getline(again, line);
  EXPECT_EQ(line, "4 ['#id', '#type', '#sw', '#sysf', 'w'] ['11', '', '0'] 1,2\t3 8");
}

TEST_F(AttributeTables, CopyThenPasteByIdRestoresEveryValue) {
  t.view.m_up_atr_with_unit = 1;
  t.view.attribute_columns = {"#id", "#name"};
  t.view.CollectAttributeNames(shelf);
  ASSERT_EQ(t.view.CopyAttributeTable(shelf, 1), 1);
  const std::string before = Table(1);
  // Ids are looked up outside references only, so "inside" keeps its own.
  for (XTrunk* trunk : {shelf, box, refer}) {
    trunk->ClearAttributes();
    trunk->modified = 0;
  }
  // The name is a column too, so the paste has to put "box" back for the two tables to match.
  box->head_record().name.Set("renamed");
  EXPECT_EQ(t.view.PasteAttributeTable(), 1);
  EXPECT_EQ(Table(1), before);
  EXPECT_EQ(box->modified, 1);
  EXPECT_EQ(box->attributes.at(box->attributes.Find("w")).formula, "cm") << "the quotes are not the unit's";
}

TEST_F(AttributeTables, ValuesWithSeparatorsSurviveCopyAndPaste) {
  t.view.m_up_atr_with_unit = 1;
  // Both values are set before the names are collected, or "note" would have no column.
  shelf->PutAttribute("price", "1,200", "yen,net", 1);
  shelf->PutAttribute("note", "a\tb \"c\", d", "", 1);
  t.view.attribute_columns = {"#id", "#name"};
  t.view.CollectAttributeNames(shelf);
  const std::string table = Table(0);
  // Only such cells are quoted; a quote inside is written twice, as in
  // model lines and spreadsheets. A unit cell keeps its own quotes.
  EXPECT_NE(table.find("\t\"1,200\"\t\"yen,net\"\t"), std::string::npos) << table;
  EXPECT_NE(table.find("\t\"a\tb \"\"c\"\", d\"\t"), std::string::npos) << table;
  EXPECT_NE(table.find("\r\n13\tbox\t40\t\"cm\"\t\t\t"), std::string::npos) << table;

  ASSERT_EQ(t.view.CopyAttributeTable(shelf, 0), 1);
  shelf->ClearAttributes();
  EXPECT_EQ(t.view.PasteAttributeTable(), 1);
  EXPECT_STREQ(shelf->GetAttributeText("price"), "1,200");
  EXPECT_EQ(shelf->attributes.at(shelf->attributes.Find("price")).formula, "yen,net");
  EXPECT_STREQ(shelf->GetAttributeText("note"), "a\tb \"c\", d");
  EXPECT_STREQ(shelf->GetAttributeText("w"), "300") << "the next column stays in its place";
  EXPECT_EQ(Table(0), table);
}

TEST_F(AttributeTables, QuotedCellsReadWhole) {
  std::vector<std::string> cells;
  const struct {
    const char* row;
    std::vector<std::string> cells;
  } cases[] = {
      {"\"1,200\",x", {"1,200", "x"}},
      {"\"a\tb\"\t\"\"", {"a\tb", ""}},
      {"\"say \"\"hi\"\"\",y", {"say \"hi\"", "y"}},  // as spreadsheets double a quote
      {"5'3\",z", {"5'3\"", "z"}},                     // a quote inside a plain cell is plain
      {"\"open,to the end", {"open,to the end"}},
  };
  // The same vector serves every case, so a split must replace what the previous one left.
  for (const auto& c : cases) {
    t.view.SplitAttributeRow(c.row, &cells);
    EXPECT_EQ(cells, c.cells) << c.row;
  }
}

TEST_F(AttributeTables, UnicodeOnlyClipboardIsRead) {
  // A table in the ordinary format goes in first and is then emptied out, so "red" in the result
  // would mean stale text was read.
  ASSERT_TRUE(put_table_text("#id\tcolour\r\n13\tred\r\n"));
  ASSERT_TRUE(platform::clipboard_open());
  platform::clipboard_empty();
  const std::u16string wide = u"#id\tcolour\r\n13\tgreen\r\n";
  // Two bytes a character, with one more character for the closing zero.
  const auto block = platform::mem_alloc(platform::kMemMoveable, (wide.size() + 1) * 2);
  std::memcpy(platform::mem_lock(block), wide.c_str(), (wide.size() + 1) * 2);
  platform::mem_unlock(block);
  ASSERT_TRUE(platform::clipboard_set_data(platform::kClipUnicodeText, block));
  platform::clipboard_close();
  t.view.PasteAttributeTable();
  EXPECT_STREQ(box->GetAttributeText("colour"), "green");
}

TEST_F(AttributeTables, HeaderIsTheFirstLineWithAnIdCell) {
  int column = -1;
  const char* text = "a,b\r\n\r\nname\t#ID\tw\n1\t2\t3\n";
  // The result is the offset where the header line starts: 5 bytes for "a,b" with its line end and
  // 2 for the blank line make 7. A bare line feed ends a line as well.
  EXPECT_EQ(t.view.ReadAttributeHeader(text, &column), 7);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(t.view.attribute_columns, (std::vector<std::string>{"name", "#ID", "w"}));
  column = -1;
  // "#idx" only begins like an id cell, so no line qualifies; the column index is then left
  // untouched.
  EXPECT_EQ(t.view.ReadAttributeHeader("#idx,a\r\nq,r,s", &column), -1);
  EXPECT_EQ(column, -1);
  EXPECT_EQ(t.view.attribute_columns, (std::vector<std::string>{"q", "r", "s"})) << "the last line stays";
}

TEST_F(AttributeTables, RowsSplitIntoAtMost256Cells) {
  std::vector<std::string> cells;
  // Commas and tabs both separate, an empty cell between two of them counts, and a separator at
  // the end opens no fifth cell.
  EXPECT_EQ(t.view.SplitAttributeRow("a,,b\tc\t", &cells), 4);
  EXPECT_EQ(cells, (std::vector<std::string>{"a", "", "b", "c"}));
  std::string wide;
  for (int i = 0; i < 300; ++i) wide += std::to_string(i) + ",";
  EXPECT_EQ(t.view.SplitAttributeRow(wide.c_str(), &cells), 256);
  EXPECT_EQ(cells.back(), "255");
}

TEST_F(AttributeTables, PasteWithoutIdPastesNothing) {
  ASSERT_TRUE(put_table_text("#name\tprice\r\nshelf\t99\r\n"));
  t.view.selection[0] = shelf->number;
  // The result is 1 although nothing was stored, so it cannot be used to tell whether any row
  // matched.
  EXPECT_EQ(t.view.PasteAttributeTable(), 1);
  EXPECT_STREQ(shelf->GetAttributeText("price"), "12");
}

TEST_F(AttributeTables, KeyedRowsUpdateMatchingTrunksBelowTheSelection) {
  // Rows above the header are rows too; extra cells are dropped.
  ASSERT_TRUE(put_table_text("box,green,x\r\n#name,colour,#id\r\nINSIDE,blue,999,extra\r\nrefer,grey,1\r\n"));
  t.view.selection[0] = -1;
  t.view.PasteAttributeTable();
  EXPECT_EQ(box->GetAttributeText("colour"), nullptr) << "no selection: rows are skipped";
  t.view.selection[0] = shelf->number;
  t.view.PasteAttributeTable();
  EXPECT_STREQ(box->GetAttributeText("colour"), "green");
  EXPECT_EQ(box->id, 13) << "the #id column is not set by key";
  EXPECT_EQ(inside->GetAttributeText("colour"), nullptr) << "not visited below a refer trunk";
  EXPECT_STREQ(refer->GetAttributeText("colour"), "grey");
  EXPECT_EQ(shelf->GetAttributeText("colour"), nullptr);
  EXPECT_EQ(shelf->modified, 1);
}

TEST_F(AttributeTables, ColumnsSortAfterTheFirstIndexIgnoringCase) {
  t.view.attribute_columns = {"#name", "#id", "beta", "Alpha", "gamma", "ALPHA2"};
  t.view.SortAttributeColumns(2);
  // The first two columns keep their places. By plain byte order "ALPHA2" would come before
  // "Alpha".
  EXPECT_EQ(t.view.attribute_columns, (std::vector<std::string>{"#name", "#id", "Alpha", "ALPHA2", "beta", "gamma"}));
}

TEST_F(AttributeTables, TrunksCollectedByUserAttributeNames) {
  // Sized for all trunks of the view, since the call is given no length for the array.
  std::vector<XTrunk*> out(static_cast<std::size_t>(t.view.TrunkCount()));
  int count = 0;
  const char* items[] = {"#name", "CODE", "missing"};
  t.view.CollectTrunksByAttributes(shelf, &count, items, 3, out.data());
  // "#name" is no user attribute and matches nothing, otherwise every trunk would be found. Unlike
  // in table rows, a refer trunk counts here.
  ASSERT_EQ(count, 2);
  EXPECT_EQ(out[0], refer);
  EXPECT_EQ(out[1], inside);
}

TEST_F(AttributeTables, SubtreeModesAndTheLinkedFolder) {
  CondList all;
  cond_list_init(&all);
  const char* every = "#sw.eq.0";
  // The condition holds for the trunks used here, so what differs below comes from the mode and
  // from visibility. Mode 0 sets or adds, 1 fills in missing or empty values, 2 changes existing
  // rows, 3 deletes.
  cond_parse(&all, every, 0, static_cast<int>(std::strlen(every)), -1, -1, -1);
  t.view.ApplyAttributeTree(shelf, &all, "price", "5", "", 1);
  EXPECT_STREQ(shelf->GetAttributeText("price"), "12") << "mode 1 fills empty values only";
  EXPECT_EQ(hidden->GetAttributeText("price"), nullptr) << "a hidden trunk is passed over";
  EXPECT_STREQ(box->GetAttributeText("price"), "5") << "its visible children are not";
  t.view.ApplyAttributeTree(shelf, &all, "price", "6", "", 2);
  EXPECT_STREQ(shelf->GetAttributeText("price"), "6");
  t.view.ApplyAttributeTree(shelf, &all, "fresh", "1", "", 2);
  EXPECT_EQ(inside->GetAttributeText("fresh"), nullptr) << "mode 2 never adds";
  t.view.ApplyAttributeTree(shelf, &all, "fresh", "1", "", 0);
  EXPECT_STREQ(inside->GetAttributeText("fresh"), "1");
  // Cleared so that the mark checked below can only come from the deletion.
  box->modified = 0;
  hidden->display = 1;
  EXPECT_EQ(t.view.SetSubtreeAttribute(box, &all, "absent", "", "", 3), 1);
  EXPECT_EQ(box->modified, 1) << "deleting marks the trunk even when nothing was there";
  cond_list_free(&all);

  std::snprintf(t.view.model_folder, sizeof t.view.model_folder, "%s", "D:\\models\\");
  // A trunk inside a reference takes the folder of the referenced file; the refer trunk itself
  // still belongs to the model's folder.
  for (const auto& [trunk, folder] : {std::pair{inside, "C:\\lib\\"}, std::pair{refer, "D:\\models\\"},
                                      std::pair{box, "D:\\models\\"}}) {
    char* text = t.view.PathAttributeFolder(trunk);
    EXPECT_STREQ(text, folder) << trunk->head_record().name;
    // The caller owns the returned text and must free it.
    free_null(text);
  }
}

}  // namespace

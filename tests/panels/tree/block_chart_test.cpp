// The block chart's items file and its layout, rows, totals and text.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "panels/tree/block_chart.h"
#include "panels/tree/print_items.h"
#include "scene/tree/xtrunk.h"
#include "tests/panels/panel_fixture.h"
#include "tests/support/blocking_pipe.h"
#include "tests/support/wait_deadline.h"

namespace {

using panels_test::sj;

// Binary mode keeps "\r\n" as two bytes, so the file's exact line ends can be compared. A file
// that can't be opened gives an empty string.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each search resumes after the whole match, so overlapping matches count once. The part must not
// be empty: an empty one would be found at the same place forever.
int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The charts here are built from trunk 0, and the cubes a test makes are found below it.
class BlockChartTest : public panels_test::PanelTest {
 protected:
  XTrunk* top() { return view.GetTrunk(0); }
};

TEST_F(BlockChartTest, ItemsFileHasEightLinesWhateverWasRead) {
  const auto file = temp.path() / "cfg" / "print-item.txt";
  tree::PrintItems items;
  // Nothing has written this file yet, so the read must leave the slots at their defaults, ticked
  // with an empty key.
  items.Read(file);
  for (int i = 0; i < tree::kPrintItemSlots; ++i) {
    EXPECT_EQ(items.items[i].flag, 1);
    EXPECT_EQ(items.items[i].key, "");
  }
  items.items[0] = {1, "price"};
  // The semicolon separates fields outside quotes, so this key only survives the round trip
  // because it is written in quotes.
  items.items[2] = {0, "a;b"};
  ASSERT_TRUE(items.Write(file));
  EXPECT_EQ(read_file(file),
            "\"price\",1\r\n\"\",1\r\n\"a;b\",0\r\n\"\",1\r\n\"\",1\r\n\"\",1\r\n\"\",1\r\n\"\",1\r\n");
  // A fresh object makes sure the values below come from the file and not from the items just
  // written.
  tree::PrintItems again;
  again.Read(file);
  EXPECT_EQ(again.lines_read, 8);
  EXPECT_EQ(again.items[0].key, "price");
  EXPECT_EQ(again.items[2].key, "a;b");
  EXPECT_EQ(again.items[2].flag, 0);
}

// A pipe, or a file past any items file, reads as no items.
TEST_F(BlockChartTest, ItemsFileThatIsAPipeOrHugeReadsAsEmpty) {
  const auto pipe = temp.path() / "pipe.txt";
  ASSERT_TRUE(test_support::make_pipe(pipe));
  // The huge file begins with a valid item line. If the read took the front of the file instead of
  // refusing the whole, lines_read would not be 0.
  const auto huge = temp.write("huge.txt", "\"price\",0\r\n" + std::string(70'000, ' '));
  for (const auto& file : {pipe, huge}) {
    SCOPED_TRACE(file);
    tree::PrintItems items;
    // Opening a pipe for reading can wait for a writer that never comes, so the read runs under a
    // deadline instead of hanging the test.
    EXPECT_TRUE(test_support::ends_within(test_support::kWaitDeadline, pipe, [&] { items.Read(file); }));
    EXPECT_EQ(items.lines_read, 0);
  }
}

TEST_F(BlockChartTest, ItemLinesAreCutOutsideQuotes) {
  // Comma and semicolon both separate, so price;0,1 gives the key price and the flag 0, and the
  // third field is dropped. A missing or empty flag reads as 1, blanks around a field are cut, and
  // a flag of 2 stays 2.
  struct Case {
    const char* line;
    const char* key;
    int flag;
  } cases[] = {
      {"\"a;b\",0", "a;b", 0},
      {"\"a,b\",0\r", "a,b", 0},
      {"price;0,1", "price", 0},
      {"\"price\",", "price", 1},
      {"\"price\"", "price", 1},
      {" \"w\" , 2 ", "w", 2},
  };
  for (const Case& c : cases) {
    // New items for each line, so a flag left over from the case before can't pass for the
    // default.
    tree::PrintItems items;
    items.ReadLine(0, c.line);
    EXPECT_EQ(items.items[0].key, c.key) << c.line;
    EXPECT_EQ(items.items[0].flag, c.flag) << c.line;
  }
}

TEST_F(BlockChartTest, TheReadPathPrefersTheConfigurationFolder) {
  const auto cfg = temp.path() / "cfg";
  const auto prog = temp.path() / "prog";
  // Neither folder holds the file at this point. The program folder is then the answer without a
  // check that its file exists.
  EXPECT_EQ(tree::print_items_read_path(cfg, prog), prog / "print-item.txt");
  std::filesystem::create_directories(cfg);
  std::ofstream(cfg / "print-item.txt") << "\"x\",1\r\n";
  EXPECT_EQ(tree::print_items_read_path(cfg, prog), cfg / "print-item.txt");
}

TEST_F(BlockChartTest, ColumnWidths) {
  // Ten edges bound the row number column, 20 to 35, and eight key columns. The keys share a width
  // of 155, which gives 155 / 8 = 19.375 each.
  const auto eight = tree::chart_column_edges({"a", "b", "c", "d", "e", "f", "g", "h"});
  ASSERT_EQ(eight.size(), 10u);
  EXPECT_DOUBLE_EQ(eight[0], 20);
  EXPECT_DOUBLE_EQ(eight[1], 35);
  EXPECT_DOUBLE_EQ(eight[2] - eight[1], 19.375);
  const auto one = tree::chart_column_edges({"price"});
  EXPECT_DOUBLE_EQ(one[2] - one[1], 50) << "155 is capped at 50";
  // The #ID column has a fixed width of 15. What is left for price is still far over the cap, so
  // price gets 50.
  const auto with_id = tree::chart_column_edges({"#ID", "price"});
  EXPECT_DOUBLE_EQ(with_id[2] - with_id[1], 15);
  EXPECT_DOUBLE_EQ(with_id[3] - with_id[2], 50);
}

TEST_F(BlockChartTest, SixtyRowsMakeOnePageAndSixtyOneTwo) {
  // Sixty rows fill one page exactly, the last count before a second page is needed.
  for (int i = 0; i < 60; ++i) cube(i * 200.0, 0, 0, 100, {{"price", "1"}});
  // The name of the trunk the chart starts from becomes the heading in square brackets on each
  // page.
  top()->SetAttribute("#name", "site", nullptr);
  tree::BlockChart one = tree::build_block_chart(view, *top(), {"price"});
  EXPECT_EQ(one.rows, 60);
  EXPECT_EQ(one.pages.size(), 1u);
  EXPECT_EQ(count_of(one.text, "[site]\r\n"), 1);
  EXPECT_EQ(count_of(one.text, sj("合計") + "\t60\t\r\n"), 1);

  cube(99999, 0, 0, 100, {{"price", "1"}});
  tree::BlockChart two = tree::build_block_chart(view, *top(), {"price"});
  ASSERT_EQ(two.pages.size(), 2u);
  // Heading and column titles are repeated for the second page, while the total comes once, after
  // the last row.
  const std::string header = sj("通し番号") + "\tprice\t\r\n";
  EXPECT_EQ(count_of(two.text, "[site]\r\n" + header), 2);
  EXPECT_EQ(count_of(two.text, sj("合計")), 1);
  // Row numbers run on across the page break: the lone row of page two is 61, not 1.
  const std::string tail = "61\t1\t\r\n" + sj("合計") + "\t61\t\r\n";
  EXPECT_TRUE(two.text.ends_with(tail)) << two.text.substr(two.text.size() - 40);
  // The second page: its lines end under its one row, the totals below.
  const tree::ChartPage& last = two.pages[1];
  double lowest = 0;
  // A line may be stored with either end lower, so both ends are looked at.
  for (const auto& line : last.lines) lowest = std::max({lowest, line.y1, line.y2});
  // The header and one row are 4 high each, so the table ends 8 below its top.
  EXPECT_DOUBLE_EQ(lowest, tree::kChartTop + 8);
  EXPECT_EQ(last.texts.back().text, "61");
  // The last row's number is also "61", so the text alone can't tell it from the total. The
  // position below the table does.
  EXPECT_DOUBLE_EQ(last.texts.back().y, tree::kChartTop + 10);
}

TEST_F(BlockChartTest, TotalsAndRowNumbers) {
  XTrunk* a = cube(0, 0, 0, 100, {{"w", "1.5"}, {"n", "3"}});
  // This cube has none of the charted keys, so it gets no row and no number, although it lies
  // between two that do.
  XTrunk* skipped = cube(200, 0, 0, 100, {{"other", "x"}});
  XTrunk* b = cube(400, 0, 0, 100, {{"w", "2"}, {"n", "4"}, {"#name", "bee"}});
  tree::BlockChart chart = tree::build_block_chart(view, *top(), {"w", "#name", "n", ""});
  EXPECT_EQ(chart.rows, 2);
  // Each key column gets a total: 1.5 + 2 = 3.5 for w and 3 + 4 = 7 for n. The text in #name and
  // the column with no key add up to 0.
  EXPECT_NE(chart.text.find(sj("合計") + "\t3.5\t0\t7\t0\t\r\n"), std::string::npos) << chart.text;
  // The first 2 is the row number and the second the value of w. The column with no key still puts
  // out its tab, so the columns stay in line.
  EXPECT_NE(chart.text.find("2\t2\tbee\t4\t\t\r\n"), std::string::npos) << chart.text;
  EXPECT_STREQ(a->GetAttributeText(tree::kRowNumberKey), "1");
  EXPECT_STREQ(b->GetAttributeText(tree::kRowNumberKey), "2");
  EXPECT_EQ(skipped->GetAttributeText(tree::kRowNumberKey), nullptr);
  // A second chart numbers afresh in walk order.
  a->RemoveAttribute("w");
  a->RemoveAttribute("n");
  // Without w the first cube no longer qualifies, so the other one moves up and its stored 2 is
  // replaced by 1.
  tree::build_block_chart(view, *top(), {"w"});
  EXPECT_STREQ(b->GetAttributeText(tree::kRowNumberKey), "1");
}

TEST_F(BlockChartTest, SystemKeysQualifyNoTrunk) {
  // The cube does carry #name, but a key starting with # can't earn a row by itself, and price is
  // not among the keys asked for.
  cube(0, 0, 0, 100, {{"#name", "n"}, {"price", "2"}});
  tree::BlockChart chart = tree::build_block_chart(view, *top(), {"#name", "#id"});
  EXPECT_EQ(chart.rows, 0);
  EXPECT_TRUE(chart.pages.empty());
  EXPECT_TRUE(chart.text.empty());
}

TEST_F(BlockChartTest, TicksChooseTheColumnsInItemOrder) {
  tree::PrintItems items;
  items.items[0] = {1, "a"};
  items.items[1] = {0, "b"};
  items.items[2] = {1, ""};
  // The array has room beyond the eight slots of the form; a ticked item there must not become a
  // column.
  items.items[8] = {1, "past the form"};
  // Slot 1 is not ticked and drops out, which leaves seven of the eight. Ticked slots without a
  // key stay as empty columns: slot 2 and the untouched slots 3 to 7.
  EXPECT_EQ(tree::ticked_keys(items), (std::vector<std::string>{"a", "", "", "", "", "", ""}));
}

}  // namespace

/*
 * Checks how a folder's goods files become rows: which names pass the filter, what text a row
 * gives for its size, type, date and attributes, and how rows are ordered. The plain tests call
 * the helpers on literal values, while the folder tests write real files to a temporary directory
 * and list them. Listed rows are sorted before they are compared, since a directory has no order
 * of its own to rely on. Row names and texts are CP932, so expected Japanese text is converted
 * from the UTF-8 of the source.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text_codec.h"
#include "shell/goods/goods_rows.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const std::vector<GoodsRow>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.name);
  return out;
}

// Only the text after the last dot counts, and it must equal a whole filter entry: "e.fig.bak" is
// tried as "bak", and "a.fi" does not pass as the start of "fig". A name without a dot fails a
// filled filter. "x." has an empty extension, which passes only because "fig;" ends in an empty
// entry.
TEST(GoodsRows, FilterTakesTheLastExtensionWithoutCase) {
  const struct {
    const char* name;
    const char* filter;
    bool passes;
  } cases[] = {
      {"a.fig", "fig;figa", true},   {"b.FIG", "fig;figa", true},      {"c.figa", "fig;figa", true},
      {"d.txt", "fig;figa", false},  {"e.fig.bak", "fig;figa", false}, {"fig", "fig;figa", false},
      {"x.", "fig;figa", false},     {"x.", "fig;", true},             {"anything", "", true},
      {"a.FiGa", "figa", true},      {"a.fi", "fig;figa", false},
  };
  for (const auto& c : cases) EXPECT_EQ(PassesFilter(c.name, c.filter), c.passes) << c.name << " / " << c.filter;
}

// A size other than zero gives size / 1024 rounded down, plus one, so an exact 1024 already reads
// 2KB. 5000000000 / 1024 is 4882812.5, which gives 4882813.
TEST(GoodsRows, SizeTextCountsStartedKilobytes) {
  const struct {
    std::uint64_t size;
    const char* text;
  } cases[] = {{0, "0KB"}, {1, "1KB"}, {1023, "1KB"}, {1024, "2KB"}, {5000000000ULL, "4882813KB"}};
  for (const auto& c : cases) EXPECT_EQ(SizeText(c.size), c.text) << c.size;
}

TEST(GoodsRows, TypeTextIsTheExtensionInCapitals) {
  GoodsRow row;
  row.name = "desk.figa";
  EXPECT_EQ(row.TypeText(), platform::utf8_to_cp932("FIGA ファイル"));
  GoodsRow folder;
  folder.name = "desks";
  folder.is_folder = true;
  EXPECT_EQ(folder.TypeText(), platform::utf8_to_cp932("ファイル フォルダー"));  // CP932 like every row text
}

class GoodsFolder : public ::testing::Test {
 protected:
  test_support::TempDir dir;
};

TEST_F(GoodsFolder, ListsGoodsFilesOnlyAndLeavesHiddenAndUnwritableNamesOut) {
  // The last name is an emoji, which CP932 cannot express, so no row can carry it.
  for (const char* name : {"a.fig", "b.FIG", "c.figa", "d.txt", "e.fig.bak", ".hidden.fig", "\xF0\x9F\x98\x80.fig"})
    dir.write(name, "x");
  dir.write(platform::cp932_to_utf8(platform::utf8_to_cp932("机.fig")), "x");
  auto rows = ListGoodsFolder(dir.path(), kGoodsFilter);
  // A fresh sort state orders by name, ascending.
  GoodsSortState().Sort(rows);
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"a.fig", "b.FIG", "c.figa", platform::utf8_to_cp932("机.fig")}));
}

TEST_F(GoodsFolder, RowsCarrySizeAndReadOnlyMark) {
  dir.write("empty.fig", "");
  dir.write("k.fig", std::string(1024, 'x'));
  const fs::path locked = dir.write("locked.fig", "x");
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto rows = ListGoodsFolder(dir.path(), kGoodsFilter);
  GoodsSortState().Sort(rows);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].SizeText(), "0KB");
  EXPECT_EQ(rows[1].SizeText(), "2KB");
  EXPECT_EQ(rows[0].AttributeText(), "");
  EXPECT_EQ(rows[2].AttributeText(), "R");
  EXPECT_FALSE(rows[2].DateText().empty());
}

TEST_F(GoodsFolder, AMissingFolderListsNothing) {
  EXPECT_TRUE(ListGoodsFolder(dir.path() / "none", kGoodsFilter).empty());
}

GoodsRow Row(const char* name, std::uint64_t size, bool folder = false) {
  GoodsRow r;
  r.name = name;
  r.size = size;
  r.is_folder = folder;
  // The date follows the size, so one number sets the order for both columns.
  r.modified = static_cast<std::time_t>(size);
  return r;
}

TEST(GoodsSort, ClicksSortAscendingThenDescendingWithFoldersFirst) {
  std::vector<GoodsRow> rows{Row("b.fig", 30), Row("A.fig", 20), Row("dir.fig", 0, true), Row("c.fig", 10)};
  GoodsSortState state;
  state.Sort(rows);
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"dir.fig", "A.fig", "b.fig", "c.fig"}));
  state.Click(static_cast<int>(GoodsColumn::Size));
  state.Sort(rows);
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"dir.fig", "c.fig", "A.fig", "b.fig"}));
  // A second click on the same column turns the whole order round, so the folder moves from first
  // to last.
  state.Click(static_cast<int>(GoodsColumn::Size));
  state.Sort(rows);
  EXPECT_TRUE(state.descending());
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"b.fig", "A.fig", "c.fig", "dir.fig"}));
  // Another folder keeps the order shown.
  std::vector<GoodsRow> other{Row("x.fig", 1), Row("y.fig", 2)};
  state.Sort(other);
  EXPECT_EQ(Names(other), (std::vector<std::string>{"y.fig", "x.fig"}));
  // A click on a different column starts ascending again, even after a descending one.
  state.Click(static_cast<int>(GoodsColumn::Name));
  state.Sort(rows);
  EXPECT_FALSE(state.descending());
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"dir.fig", "A.fig", "b.fig", "c.fig"}));
}

TEST(GoodsSort, ColumnsCompareTheirOwnValues) {
  GoodsRow early = Row("b.figa", 5), late = Row("a.fig", 9);
  late.read_only = true;
  EXPECT_LT(CompareGoodsRows(early, late, static_cast<int>(GoodsColumn::Date), false), 0);
  EXPECT_LT(CompareGoodsRows(early, late, static_cast<int>(GoodsColumn::Attributes), false), 0);
  EXPECT_GT(CompareGoodsRows(early, late, static_cast<int>(GoodsColumn::Type), false), 0);  // "FIGA" after "FIG"
  EXPECT_GT(CompareGoodsRows(early, late, static_cast<int>(GoodsColumn::Name), false), 0);
  // A row equals itself in descending order too; turning the direction must not make a tie
  // unequal.
  EXPECT_EQ(CompareGoodsRows(early, early, static_cast<int>(GoodsColumn::Size), true), 0);
}

}  // namespace

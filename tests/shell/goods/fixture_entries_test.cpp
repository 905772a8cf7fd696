/*
 * Checks the list of fixture files, in which names are sorted and header rows are put between
 * groups of ten. Names come in either straight through SetFiles or from disk through Refresh,
 * which reads the BIHIN folder below a base folder; both replace what the list held. The tests
 * then read the rows back through entries(), headers and files together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/goods/fixture_entries.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<std::string> Texts(const FixtureEntries& list) {
  std::vector<std::string> out;
  for (const auto& e : list.entries()) out.push_back(e.text);
  return out;
}

using Names = std::vector<std::string>;

// The leading number is cut down to its ten: 12 and 15 fall under 10, 31 under 30, and a name
// without a number under 0. A header appears where the group differs from the one before, counting
// from 0, so "05lamp.fig" at the top gets none while "box.fig" after 30 does.
TEST(FixtureEntries, SortsWithoutCaseAndGroupsByTens) {
  // Order goes by characters, not by value: "100a" precedes "10b" because '0' sorts before 'b'.
  // The twenty nines are held at the largest 64-bit value, 9223372036854775807, and cut down to
  // ...800.
  const struct {
    Names files;
    Names listed;
  } cases[] = {
      {{"box.fig", "31shelf.fig", "15chair.fig", "05lamp.fig", "12desk.fig"},
       {"05lamp.fig", "-----10-----", "12desk.fig", "15chair.fig", "-----30-----", "31shelf.fig", "-----0-----",
        "box.fig"}},
      {{"10b.fig", "100a.fig"}, {"-----100-----", "100a.fig", "-----10-----", "10b.fig"}},
      {{"B.fig", "a.fig"}, {"a.fig", "B.fig"}},
      {{}, {}},
      // A run of digits too long for an int still makes one group.
      {{"99999999999999999999x.fig", "99999999999999999999y.fig"},
       {"-----9223372036854775800-----", "99999999999999999999x.fig", "99999999999999999999y.fig"}},
  };
  for (const auto& c : cases) {
    FixtureEntries list;
    list.SetFiles(c.files);
    EXPECT_EQ(Texts(list), c.listed);
  }
}

TEST(FixtureEntries, HeadersAreMarkedAsSuch) {
  FixtureEntries list;
  list.SetFiles({"21a.fig", "x.fig"});
  // Two files in groups 20 and 0 give two headers as well; the stop protects the indexing below.
  ASSERT_EQ(list.entries().size(), 4u);
  EXPECT_EQ(list.entries()[0].kind, FixtureEntryKind::GroupHeader);
  EXPECT_EQ(list.entries()[1].kind, FixtureEntryKind::File);
  EXPECT_EQ(list.entries()[2].kind, FixtureEntryKind::GroupHeader);
  EXPECT_EQ(list.entries()[3].kind, FixtureEntryKind::File);
}

// The parts are simply joined, so the base must already end in its separator.
TEST(FixtureEntries, PathsHangBelowTheBaseFoldersFixtureFolder) {
  EXPECT_EQ(FixtureEntries::FolderOf("C:\\data\\"), "C:\\data\\BIHIN\\");
  EXPECT_EQ(FixtureEntries::PathOf("C:\\data\\", "box.fig"), "C:\\data\\BIHIN\\box.fig");
}

TEST(FixtureEntries, RefreshListsTheFixtureFolderAndSeesNewFiles) {
  test_support::TempDir dir;
  // The extension matches in either case; the text file and the model outside BIHIN must stay out.
  dir.write("BIHIN/12desk.fig", "");
  dir.write("BIHIN/05lamp.FIG", "");
  dir.write("BIHIN/notes.txt", "");
  dir.write("other.fig", "");
  const std::string base = dir.path().string() + "/";
  FixtureEntries list;
  list.Refresh(base);
  EXPECT_EQ(Texts(list), (Names{"05lamp.FIG", "-----10-----", "12desk.fig"}));
  dir.write("BIHIN/box.fig", "");
  EXPECT_EQ(Texts(list).size(), 3u);  // nothing changes before the next refresh
  list.Refresh(base);
  EXPECT_EQ(Texts(list), (Names{"05lamp.FIG", "-----10-----", "12desk.fig", "-----0-----", "box.fig"}));
}

TEST(FixtureEntries, AMissingFolderListsNothing) {
  test_support::TempDir dir;
  FixtureEntries list;
  // Filled first, so that an empty result proves Refresh drops the old rows.
  list.SetFiles({"a.fig"});
  list.Refresh(dir.path().string() + "/");
  EXPECT_TRUE(list.entries().empty());
}

TEST(FixtureEntries, ListingStopsJustPastTheLimit) {
  test_support::TempDir dir;
  // These names start with a letter and so get no header: every row counted is a file, one more
  // than the limit.
  for (int i = 0; i < FixtureEntries::kListLimit + 5; ++i) dir.write("BIHIN/n" + std::to_string(i) + ".fig", "");
  FixtureEntries list;
  list.Refresh(dir.path().string() + "/");
  EXPECT_EQ(list.entries().size(), static_cast<std::size_t>(FixtureEntries::kListLimit + 1));
}

}  // namespace

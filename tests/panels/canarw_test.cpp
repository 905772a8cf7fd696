/*
 * Drives Canarw through its public calls: text parsed by ReadText, cells stored by SetText and
 * SetNumber, and files read and written back by name. The checks look cells up by table, key and
 * column, or compare the whole of WrittenText where a stray row or column must show. Parsing comes
 * first, then the rules for storing, then the file name that a Read leaves behind for Write. Tests
 * build their own Canarw objects, so no table passes from one test to the next.
 */
#include "panels/tables/canarw.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/program_paths.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::TempDir;

// The drive is mapped on each call, so a test can name a file with no set-up of its own.
std::string stored(const std::filesystem::path& host) {
  map_host_drive();
  return stored_path(host);
}

std::string cell(Canarw& tables, std::string_view table, std::string_view key, int column) {
  std::string out;
  tables.GetText(table, key, column, out, "<none>");
  return out;
}

TEST(CanarwRead, FieldsAreCutAtTabsElseAtCommasOutsideQuotes) {
  // The keys are the fields expected after the item word. In the last case three spellings of one
  // word make a single key, and the first spelling is kept.
  struct Case {
    const char* item_line;
    std::vector<std::string> keys;
  } cases[] = {
      {"item\ta,b\tc", {"a,b", "c"}},
      {"item,a,b", {"a", "b"}},
      {"item\t\"x, y\"", {"x, y"}},
      {"item,\"x, y\"", {"x, y"}},
      {"item\t  k  \t", {"k"}},
      {"ITEM\tabc\tABC\tAbc", {"abc"}},
  };
  for (const Case& c : cases) {
    Canarw tables;
    tables.ReadText(std::string("fig\tt\r\n") + c.item_line + "\r\n");
    for (std::size_t n = 0; n < c.keys.size(); ++n)
      EXPECT_EQ(cell(tables, "t", c.keys[n], 0), c.keys[n]) << c.item_line;
    // One more key than expected would take a column-1 value of its own.
    std::string contents = "contents";
    // The bound is <=, so one value too many is offered: for the keys a and b the line carries v0,
    // v1 and v2, and v2 must not be written.
    for (std::size_t n = 0; n <= c.keys.size(); ++n) contents += "\tv" + std::to_string(n);
    tables.ReadText(std::string("fig\tt\r\n") + c.item_line + "\r\n" + contents + "\r\n");
    const std::string written = tables.WrittenText();
    EXPECT_EQ(written.find("v" + std::to_string(c.keys.size())), std::string::npos) << c.item_line;
  }
}

TEST(CanarwRead, TrailBytesAreNeitherSeparatorsNorQuotesNorCaseFolded) {
  // "ソ" is 0x83 0x5C, "\x83\x41" and "\x83\x61" are two katakana that an
  // ASCII fold of their trail bytes would confuse; 0x94 0x22 is no quote.
  Canarw tables;
  // The tabs cut this line, so the comma stays inside the third key. The values 1, 2 and 3 show
  // that the three keys were kept apart.
  tables.ReadText("fig\tt\nitem\t\x83\x41\t\x83\x61\t\x94\x22x,y\ncontents\t1\t2\t3\n");
  EXPECT_EQ(cell(tables, "t", "\x83\x41", 1), "1");
  EXPECT_EQ(cell(tables, "t", "\x83\x61", 1), "2");
  EXPECT_EQ(cell(tables, "t", "\x94\x22x,y", 1), "3");
}

TEST(CanarwRead, LineKindsAndLineEnds) {
  Canarw tables;
  // The contents line before the first fig has no table to fill. CR, LF and mixtures of them end a
  // line, and blank lines do not count. The values 3 and 4 have no key to go to, and the second
  // contents line fills column 2 for a alone.
  tables.ReadText(
      "contents\tignored\n"
      "Fig\tT\r\r\n\nitem\ta\tb\n\rcontents\t1\t2\t3\t4\rcontents\t5\nsection\nendsection\n"
      "fig\tother\nitem\tz\n");
  EXPECT_EQ(cell(tables, "t", "A", 1), "1");
  EXPECT_EQ(cell(tables, "t", "b", 1), "2");
  EXPECT_EQ(cell(tables, "t", "a", 2), "5");
  EXPECT_EQ(cell(tables, "t", "b", 2), "<none>");  // never stored: the default
  EXPECT_EQ(cell(tables, "t", "a", 3), "<none>");  // no such column
  EXPECT_EQ(tables.table_count(), 2u);

  // A second "fig" of the same table empties it.
  tables.ReadText("fig\tt\nitem\ta\ncontents\t1\nfig\tT\nitem\tb\n");
  std::string out;
  // The return value is 1 for a cell found and 0 otherwise. The key b is there in column 0, but no
  // contents line gave it a column 1.
  EXPECT_EQ(tables.GetText("t", "a", 0, out), 0);
  EXPECT_EQ(tables.GetText("t", "b", 1, out), 0);
  EXPECT_EQ(tables.GetText("t", "b", 0, out), 1);
}

TEST(CanarwRead, CutOffFilesKeepTheTablesTheyHold) {
  const std::string whole = "fig\tt\r\nitem\ta\t\x95\xfb\r\ncontents\t1\t2\r\n";
  for (std::size_t size = 0; size <= whole.size(); ++size) {
    // A heap copy of exactly the cut bytes, so a read past them is caught.
    const std::string cut = whole.substr(0, size);
    Canarw tables;
    tables.ReadText(cut);
    // From this length on, the cut holds the key a and the tab that ends it, so a must be found.
    // Shorter cuts only have to be read through.
    if (size >= whole.find("\x95") + 1) {
      EXPECT_EQ(cell(tables, "t", "a", 0), "a") << size;
    }
  }
  Canarw tables;
  // The text ends on a lead byte without its trail byte, which stays part of the key.
  tables.ReadText("fig\tt\nitem\ta\tb\x95");
  EXPECT_EQ(cell(tables, "t", "b\x95", 0), "b\x95");
}

TEST(CanarwStore, ColumnsGrowOneAtATime) {
  Canarw tables;
  EXPECT_EQ(tables.SetText("t", "", 1, "x"), 0);
  EXPECT_EQ(tables.SetText("t", "k", 1, "one"), 1);
  EXPECT_EQ(tables.SetText("t", "k", 5, "two"), 1);  // count 2: goes to column 2
  EXPECT_EQ(cell(tables, "t", "k", 2), "two");
  // The empty name means the current table, t, and -1 the column used last, which is 2 after the
  // store above.
  EXPECT_EQ(tables.SetText("", "other", -1, "same column"), 1);
  EXPECT_EQ(cell(tables, "", "OTHER", 2), "same column");
  EXPECT_EQ(cell(tables, "t", "k", 0), "k");
  EXPECT_EQ(tables.SelectTable(""), "t");
  EXPECT_EQ(tables.SetNumber("t", "n", 1, 2.5), 1);
  EXPECT_EQ(tables.SetNumber("t", "m", 1, -3), 1);
  EXPECT_EQ(cell(tables, "t", "n", 1), "2.5");
  EXPECT_EQ(cell(tables, "t", "m", 1), "-3");
  EXPECT_EQ(tables.GetInt("t", "n", 1, 7), 2);
  EXPECT_EQ(tables.GetInt("t", "m", 1, 7), -3);
  // The default is for cells that do not exist; this one exists and holds "k", so it gives 0 and
  // not 7.
  EXPECT_EQ(tables.GetInt("t", "k", 0, 7), 0);         // no digits
  EXPECT_EQ(tables.GetInt("t", "missing", 1, 7), 7);   // the default
  EXPECT_EQ(tables.GetInt("none", "k", 1, -4), -4);
}

// A line end in a table name, key or cell would end its line in the file
// and start lines (and tables) of its own: the store refuses it.
TEST(CanarwStore, TextsHoldingALineEndAreRefusedAndTheStoreStays) {
  for (const char end : {'\r', '\n', '\0'}) {
    SCOPED_TRACE(static_cast<int>(end));
    // Built from a count and a character, because a C string would end at the NUL case.
    const std::string injected = std::string(1, end) + "fig\tother";
    Canarw tables;
    ASSERT_EQ(tables.SetText("t", "k", 1, "kept"), 1);
    const std::string before = tables.WrittenText();
    EXPECT_EQ(tables.SetText("t" + injected, "k", 1, "v"), 0);
    EXPECT_EQ(tables.SetText("t", "k" + injected, 1, "v"), 0);
    EXPECT_EQ(tables.SetText("t", "k", 1, "v" + injected), 0);
    EXPECT_EQ(tables.SetText("t", "k", 2, "v" + injected), 0) << "no column is added either";
    EXPECT_EQ(tables.WrittenText(), before);
    EXPECT_EQ(cell(tables, "t", "k", 1), "kept");
  }
}

TEST(CanarwFile, MissingFileKeepsTheNameAndWriteCreatesIt) {
  TempDir dir;
  const std::string name = stored(dir.path() / "new.ksd");
  Canarw tables;
  // Loaded first to show that a Read that fails still empties the tables.
  tables.ReadText("fig\told\nitem\ta\n");
  EXPECT_EQ(tables.Read(name), 0);
  EXPECT_EQ(tables.table_count(), 0u);
  tables.SetText("t", "k", 1, "v");
  // Write takes no name: it uses the one from the Read above, although that Read returned 0.
  ASSERT_EQ(tables.Write(), 1);
  Canarw again;
  ASSERT_EQ(again.Read(name), 1);
  EXPECT_EQ(cell(again, "t", "k", 1), "v");

  Canarw unnamed;
  EXPECT_EQ(unnamed.Read(""), 0);
  EXPECT_EQ(unnamed.Write(), 0);
}

TEST(CanarwFile, EndfigForgetsTheFileName) {
  TempDir dir;
  const std::filesystem::path host = dir.write("end.ksd", "fig\tt\nitem\ta\nendfig\n");
  Canarw tables;
  ASSERT_EQ(tables.Read(stored(host)), 1);
  EXPECT_EQ(tables.Write(), 0);
  EXPECT_EQ(tables.Read(""), 0);
}

TEST(CanarwFile, EmptyOversizedAndDirectoryFilesAreRefused) {
  TempDir dir;
  const std::filesystem::path empty = dir.write("empty.ksd", "");
  const std::filesystem::path big = dir.path() / "big.ksd";
  {
    std::ofstream out(big, std::ios::binary);
    out << "fig\tt\nitem\ta\n";
    // One byte written at offset kMaxFileBytes makes the file kMaxFileBytes + 1 long, just over
    // the limit.
    out.seekp(static_cast<std::streamoff>(Canarw::kMaxFileBytes));
    out << '\n';
  }
  for (const std::filesystem::path& host : {empty, big, dir.path()}) {
    Canarw tables;
    tables.SetText("t", "k", 1, "v");
    EXPECT_EQ(tables.Read(stored(host)), 0) << host;
    EXPECT_EQ(tables.table_count(), 0u);
  }
  Canarw tables;
  EXPECT_EQ(tables.Read(std::string(Canarw::kMaxFileName + 1, 'a')), 0);
}

}  // namespace
